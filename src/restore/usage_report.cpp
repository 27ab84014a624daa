#include "restore/usage_report.h"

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

RunOutcome UsageReport(const CommandLineOptions& options, RunReport& report) {
  if (options.problem == CommandLineProblem::None) {
    report.message[0] = '\0';
    CopyText(UsageText, report.box_text, BoxTextCapacity);
    SetBox(report, "Usage", MB_ICONINFORMATION);
    return RunOutcome::UsageAsked;
  }
  wsprintfA(report.message, ProblemFormat(options.problem), options.problem_word);
  wsprintfA(report.box_text, "%s\r\nNothing changed.\r\n\r\n%s", report.message, UsageText);
  SetBox(report, "Usage", MB_ICONERROR);
  return RunOutcome::Usage;
}
