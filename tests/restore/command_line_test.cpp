#include "restore/command_line.h"

#include <gtest/gtest.h>

#include <string>

#include "test_case_name.h"

namespace {

using Problem = CommandLineProblem;

struct ParseCase {
  const char* name;
  std::string tail;
  bool quiet;
  bool help;
  std::string log_file;
  Problem problem;
  std::string problem_word;
};
void PrintTo(const ParseCase& c, std::ostream* out) {
  *out << c.name;
}

std::string Cut(std::string word) {
  return word.substr(0, ProblemWordCapacity - 4) + "...";
}

const std::string LongestName = "C:\\" + std::string(MAX_PATH - 1 - 3, 'a');
const std::string LongUnknown = "/" + std::string(100, 'x');

class ParseCommandLineTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLineTest, ReadsOptionsAndTheFirstProblem) {
  const ParseCase& c = GetParam();
  CommandLineOptions options;
  // Whatever was in the record before, every field is set.
  options.quiet = options.help = true;
  options.problem = Problem::LogTwice;
  for (CHAR& ch : options.log_file) ch = 'Z';
  for (CHAR& ch : options.problem_word) ch = 'Z';

  ParseCommandLine(c.tail.c_str(), options);
  EXPECT_EQ(options.quiet, c.quiet);
  EXPECT_EQ(options.help, c.help);
  EXPECT_EQ(std::string(options.log_file), c.log_file);
  EXPECT_EQ(options.problem, c.problem);
  EXPECT_EQ(std::string(options.problem_word), c.problem_word);
}

constexpr Problem None = Problem::None;

INSTANTIATE_TEST_SUITE_P(
    Table, ParseCommandLineTest,
    ::testing::Values(
        ParseCase{"empty", "", false, false, "", None, ""},
        ParseCase{"blanks_only", " \t  ", false, false, "", None, ""},
        ParseCase{"quiet", "/quiet", true, false, "", None, ""},
        ParseCase{"quiet_short_dash_upper", "-Q", true, false, "", None, ""},
        ParseCase{"quiet_mixed_case", "/QuIeT", true, false, "", None, ""},
        ParseCase{"quiet_repeated", "/quiet  /q -QUIET", true, false, "", None, ""},
        ParseCase{"help_question_mark", "/?", false, true, "", None, ""},
        ParseCase{"help_word", "-Help", false, true, "", None, ""},
        ParseCase{"help_h", "-h", false, true, "", None, ""},
        ParseCase{"log_colon", "/log:C:\\logs\\r.log", false, false, "C:\\logs\\r.log", None, ""},
        ParseCase{"log_upper", "/LOG:x.log", false, false, "x.log", None, ""},
        ParseCase{"log_separate_word", "/log\tC:\\logs\\r.log", false, false, "C:\\logs\\r.log",
                  None, ""},
        ParseCase{"log_unc", "/log:\\\\server\\share\\catalog.log", false, false,
                  "\\\\server\\share\\catalog.log", None, ""},
        ParseCase{"log_quoted_name_with_spaces", "/q /log:\"C:\\My Logs\\r.log\"", true, false,
                  "C:\\My Logs\\r.log", None, ""},
        ParseCase{"log_whole_word_quoted", "\"/log:C:\\My Logs\\r.log\" /q", true, false,
                  "C:\\My Logs\\r.log", None, ""},
        ParseCase{"log_quoted_separate_word", "/log \"C:\\My Logs\\r.log\" -quiet", true, false,
                  "C:\\My Logs\\r.log", None, ""},
        ParseCase{"log_quote_left_open", "/log:\"C:\\My Logs\\r.log", false, false,
                  "C:\\My Logs\\r.log", None, ""},
        ParseCase{"all_options_any_order", "/log x.log /? /quiet", true, true, "x.log", None, ""},
        ParseCase{"log_longest_name", "/log:" + LongestName, false, false, LongestName, None, ""},

        ParseCase{"log_at_the_end", "/quiet /log", true, false, "", Problem::LogWithoutName,
                  "/log"},
        ParseCase{"log_colon_without_name", "/Log: /q", true, false, "", Problem::LogWithoutName,
                  "/Log:"},
        ParseCase{"log_empty_quoted_name", "/log \"\" /q", true, false, "", Problem::LogWithoutName,
                  "/log"},
        ParseCase{"log_followed_by_an_option", "-log /quiet", true, false, "",
                  Problem::LogWithoutName, "-log"},
        ParseCase{"log_name_too_long", "/log:" + LongestName + "b", false, false, "",
                  Problem::LogNameTooLong, Cut("/log:" + LongestName)},
        ParseCase{"log_twice", "/log:a.log /q /log b.log", true, false, "a.log", Problem::LogTwice,
                  "/log"},
        ParseCase{"unknown_option", "/force", false, false, "", Problem::UnknownWord, "/force"},
        ParseCase{"option_name_prefix_is_not_the_option", "/quietly", false, false, "",
                  Problem::UnknownWord, "/quietly"},
        ParseCase{"plain_word", "C:\\x.log", false, false, "", Problem::UnknownWord, "C:\\x.log"},
        ParseCase{"empty_quoted_word", "\"\"", false, false, "", Problem::UnknownWord, ""},
        ParseCase{"unknown_word_long", LongUnknown, false, false, "", Problem::UnknownWord,
                  Cut(LongUnknown)},
        // Options around a problem still hold, so that it can be reported
        // quietly to the log.
        ParseCase{"first_problem_wins_options_still_read", "/bogus /quiet /x /log:r.log", true,
                  false, "r.log", Problem::UnknownWord, "/bogus"},
        ParseCase{"help_with_unknown", "/? /nope", false, true, "", Problem::UnknownWord, "/nope"}),
    CaseName());

}  // namespace
