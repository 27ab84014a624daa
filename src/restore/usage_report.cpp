#include "restore/usage_report.h"

#include "restore/copy_text.h"
#include "restore/tool_texts.h"

// The usage text's exit statuses are those of the run log's outcomes.
static_assert(log_format::ExitStatusOf(RunOutcome::Created) == 0 &&
              log_format::ExitStatusOf(RunOutcome::Present) == 0 &&
              log_format::ExitStatusOf(RunOutcome::UsageAsked) == 0);
static_assert(log_format::ExitStatusOf(RunOutcome::NotTarget) == 1 &&
              log_format::ExitStatusOf(RunOutcome::Error) == 1 &&
              log_format::ExitStatusOf(RunOutcome::UsageError) == 1);
static_assert(log_format::RepairDueStatus == 2);

namespace {

// Each problem's format, in the order of CommandLineProblem from its first
// problem on.
constexpr CommandLineProblem FirstProblem = CommandLineProblem::UnknownWord;
constexpr const char* ProblemFormats[] = {
    TextOf(ToolText::NotUnderstood), TextOf(ToolText::NoFileName), TextOf(ToolText::NameTooLong),
    TextOf(ToolText::SecondLog)};
static_assert(static_cast<int>(CommandLineProblem::LogTwice) - static_cast<int>(FirstProblem) + 1 ==
              sizeof ProblemFormats / sizeof ProblemFormats[0]);

// A problem's message with the longest word that the command line keeps.
constexpr int LongestProblemMessage() {
  int longest = 0;
  for (const char* format : ProblemFormats) {
    const int length = log_format::TextLength(format) - 2 + ProblemWordCapacity - 1;
    if (length > longest) longest = length;
  }
  return longest;
}
// The box of a problem: the message, "Nothing changed." and the usage, with
// their line ends, and its NUL.
static_assert(LongestProblemMessage() + 2 +
                      log_format::TextLength(TextOf(ToolText::NothingChanged)) + 4 +
                      log_format::TextLength(UsageText) + 1 <=
                  BoxTextCapacity,
              "the box of a usage problem fits its buffer");

LPCSTR ProblemFormat(CommandLineProblem problem) {
  return ProblemFormats[static_cast<int>(problem) - static_cast<int>(FirstProblem)];
}

}  // namespace

RunOutcome UsageReport(const CommandLineOptions& options, RunReport& report) {
  const LPCSTR usage = TextOf(ToolText::Usage);
  const LPCSTR caption = TextOf(ToolText::UsageCaption);
  if (options.problem == CommandLineProblem::None) {
    CopyText(usage, report.box_text, BoxTextCapacity);
    SetBox(report, caption, MB_ICONINFORMATION);
    return RunOutcome::UsageAsked;
  }
  wsprintfA(report.message, ProblemFormat(options.problem), options.problem_word);
  wsprintfA(report.box_text, "%s\r\n%s\r\n\r\n%s", report.message, TextOf(ToolText::NothingChanged),
            usage);
  SetBox(report, caption, MB_ICONERROR);
  return RunOutcome::UsageError;
}
