#include "restore/usage_report.h"

#include "restore/run_report.h"

namespace {

constexpr char UsageText[] =
    "catalog-restore [/verify] [/quiet] [/log:FILE]\r\n"
    "/verify\tonly look; status 2 if a repair is due\r\n"
    "/quiet\tshow no box\r\n"
    "/log:FILE\tappend a line for this run to FILE\r\n"
    "/log:FOLDER\\\tappend it to FOLDER\\<computer name>.log";

LPCSTR ProblemFormat(CommandLineProblem problem) {
  switch (problem) {
    case CommandLineProblem::LogWithoutName:
      return "No file name: %s";
    case CommandLineProblem::LogNameTooLong:
      return "Name too long: %s";
    case CommandLineProblem::LogTwice:
      return "Second log: %s";
    default:
      return "Not understood: \"%s\"";
  }
}

}  // namespace

RunOutcome UsageReport(const CommandLineOptions& options, Message& message) {
  message[0] = '\0';
  if (options.problem == CommandLineProblem::None) {
    ShowReport(UsageText, "Usage", MB_ICONINFORMATION);
    return RunOutcome::UsageAsked;
  }
  CHAR problem[128];
  wsprintfA(problem, ProblemFormat(options.problem), options.problem_word);
  CHAR text[512];
  wsprintfA(text, "%s\r\nNothing changed.\r\n\r\n%s", problem, UsageText);
  ShowReport(text, "Usage", MB_ICONERROR);
  KeepMessage(problem, message);
  return RunOutcome::Usage;
}
