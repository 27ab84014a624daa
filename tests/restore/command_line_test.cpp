/*
 * Table-driven tests of ParseCommandLine, which reads a command-line tail into a
 * CommandLineOptions record: the quiet, help and verify flags, the log file name, and the first
 * problem found together with the word that caused it. Each row gives the tail and only the fields
 * expected to differ from the defaults. Options match in any case, with / or -. A problem does not
 * stop the reading, so later options still take effect.
 */
#include "restore/command_line.h"

#include <gtest/gtest.h>

#include <string>

#include "test_case_name.h"

namespace {

using Problem = CommandLineProblem;

// A row names what it expects to differ from no option and no problem.
struct ParseCase {
  const char* name;
  std::string tail;
  bool quiet = false;
  bool help = false;
  bool verify = false;
  std::string log_file{};
  // Problem::None with an empty word is what a tail without faults must produce.
  Problem problem = Problem::None;
  std::string problem_word{};
};
void PrintTo(const ParseCase& c, std::ostream* out) {
  *out << c.name;
}

// A word too long for its record is expected as ProblemWordCapacity - 4 characters plus "...",
// which with the NUL fills ProblemWordCapacity exactly. For a capacity of 20, that is 16
// characters, "..." and the NUL.
std::string Cut(std::string word) {
  return word.substr(0, ProblemWordCapacity - 4) + "...";
}

// "C:\\" plus MAX_PATH - 4 letters makes MAX_PATH - 1 characters, 259 when MAX_PATH is 260: the
// longest name that fits with its NUL. One more letter gives log_name_too_long.
const std::string LongestName = "C:\\" + std::string(MAX_PATH - 1 - 3, 'a');
// A 101-character option whose row expects it reported through Cut.
const std::string LongUnknown = "/" + std::string(100, 'x');

class ParseCommandLineTest : public ::testing::TestWithParam<ParseCase> {};

// When several problems arise, only the first is kept. log_twice keeps a.log as the log file and
// reports the second /log, and /bogus wins over /x.
TEST_P(ParseCommandLineTest, ReadsOptionsAndTheFirstProblem) {
  const ParseCase& c = GetParam();
  CommandLineOptions options;
  // Whatever was in the record before, every field is set.
  options.quiet = options.help = options.verify = true;
  options.problem = Problem::LogTwice;
  // The 'Z' fill leaves no NUL, so the std::string reads below depend on the parser ending both
  // strings itself, even when they are empty.
  for (CHAR& ch : options.log_file) ch = 'Z';
  for (CHAR& ch : options.problem_word) ch = 'Z';

  // Only the record it fills is checked.
  ParseCommandLine(c.tail.c_str(), options);
  EXPECT_EQ(options.quiet, c.quiet);
  EXPECT_EQ(options.help, c.help);
  EXPECT_EQ(options.verify, c.verify);
  EXPECT_EQ(std::string(options.log_file), c.log_file);
  EXPECT_EQ(options.problem, c.problem);
  // Every row checks the word, so an empty word is expected wherever a row names none. This
  // includes empty_quoted_word, whose quoted word is itself empty.
  EXPECT_EQ(std::string(options.problem_word), c.problem_word);
}

// The name after /log may follow a colon or come as the next word, quoted or not, and a quote left
// open runs to the end. An empty name, a following option, or nothing at all gives LogWithoutName,
// whose word is the option as typed, with its colon but without the quotes.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseCommandLineTest,
    ::testing::Values(
        ParseCase{.name = "empty", .tail = ""}, ParseCase{.name = "blanks_only", .tail = " \t  "},
        ParseCase{.name = "quiet", .tail = "/quiet", .quiet = true},
        ParseCase{.name = "quiet_short_dash_upper", .tail = "-Q", .quiet = true},
        ParseCase{.name = "quiet_mixed_case", .tail = "/QuIeT", .quiet = true},
        ParseCase{.name = "quiet_repeated", .tail = "/quiet  /q -QUIET", .quiet = true},
        ParseCase{.name = "help_question_mark", .tail = "/?", .help = true},
        ParseCase{.name = "help_word", .tail = "-Help", .help = true},
        ParseCase{.name = "help_h", .tail = "-h", .help = true},
        ParseCase{.name = "verify", .tail = "/verify", .verify = true},
        ParseCase{.name = "verify_dash_upper_with_quiet_and_log",
                  .tail = "-VERIFY /q /log:C:\\logs\\",
                  .quiet = true,
                  .verify = true,
                  .log_file = "C:\\logs\\"},
        ParseCase{.name = "verify_cut_short",
                  .tail = "/verif",
                  .problem = Problem::UnknownWord,
                  .problem_word = "/verif"},
        ParseCase{.name = "verify_with_a_value",
                  .tail = "/verify:yes",
                  .problem = Problem::UnknownWord,
                  .problem_word = "/verify:yes"},
        ParseCase{
            .name = "log_colon", .tail = "/log:C:\\logs\\r.log", .log_file = "C:\\logs\\r.log"},
        ParseCase{.name = "log_upper", .tail = "/LOG:x.log", .log_file = "x.log"},
        ParseCase{.name = "log_separate_word",
                  .tail = "/log\tC:\\logs\\r.log",
                  .log_file = "C:\\logs\\r.log"},
        ParseCase{.name = "log_unc",
                  .tail = "/log:\\\\server\\share\\catalog.log",
                  .log_file = "\\\\server\\share\\catalog.log"},
        ParseCase{.name = "log_quoted_name_with_spaces",
                  .tail = "/q /log:\"C:\\My Logs\\r.log\"",
                  .quiet = true,
                  .log_file = "C:\\My Logs\\r.log"},
        ParseCase{.name = "log_whole_word_quoted",
                  .tail = "\"/log:C:\\My Logs\\r.log\" /q",
                  .quiet = true,
                  .log_file = "C:\\My Logs\\r.log"},
        ParseCase{.name = "log_quoted_separate_word",
                  .tail = "/log \"C:\\My Logs\\r.log\" -quiet",
                  .quiet = true,
                  .log_file = "C:\\My Logs\\r.log"},
        ParseCase{.name = "log_quote_left_open",
                  .tail = "/log:\"C:\\My Logs\\r.log",
                  .log_file = "C:\\My Logs\\r.log"},
        ParseCase{.name = "all_options_any_order",
                  .tail = "/log x.log /? /quiet",
                  .quiet = true,
                  .help = true,
                  .log_file = "x.log"},
        ParseCase{
            .name = "log_longest_name", .tail = "/log:" + LongestName, .log_file = LongestName},

        ParseCase{.name = "log_at_the_end",
                  .tail = "/quiet /log",
                  .quiet = true,
                  .problem = Problem::LogWithoutName,
                  .problem_word = "/log"},
        ParseCase{.name = "log_colon_without_name",
                  .tail = "/Log: /q",
                  .quiet = true,
                  .problem = Problem::LogWithoutName,
                  .problem_word = "/Log:"},
        ParseCase{.name = "log_empty_quoted_name",
                  .tail = "/log \"\" /q",
                  .quiet = true,
                  .problem = Problem::LogWithoutName,
                  .problem_word = "/log"},
        ParseCase{.name = "log_followed_by_an_option",
                  .tail = "-log /quiet",
                  .quiet = true,
                  .problem = Problem::LogWithoutName,
                  .problem_word = "-log"},
        ParseCase{.name = "log_name_too_long",
                  .tail = "/log:" + LongestName + "b",
                  .problem = Problem::LogNameTooLong,
                  .problem_word = Cut("/log:" + LongestName)},
        ParseCase{.name = "log_twice",
                  .tail = "/log:a.log /q /log b.log",
                  .quiet = true,
                  .log_file = "a.log",
                  .problem = Problem::LogTwice,
                  .problem_word = "/log"},
        ParseCase{.name = "unknown_option",
                  .tail = "/force",
                  .problem = Problem::UnknownWord,
                  .problem_word = "/force"},
        ParseCase{.name = "option_name_prefix_is_not_the_option",
                  .tail = "/quietly",
                  .problem = Problem::UnknownWord,
                  .problem_word = "/quietly"},
        ParseCase{.name = "plain_word",
                  .tail = "C:\\x.log",
                  .problem = Problem::UnknownWord,
                  .problem_word = "C:\\x.log"},
        ParseCase{.name = "empty_quoted_word", .tail = "\"\"", .problem = Problem::UnknownWord},
        ParseCase{.name = "unknown_word_long",
                  .tail = LongUnknown,
                  .problem = Problem::UnknownWord,
                  .problem_word = Cut(LongUnknown)},
        // Options around a problem still hold, so that it can be
        // reported quietly to the log.
        ParseCase{.name = "first_problem_wins_options_still_read",
                  .tail = "/bogus /quiet /x /log:r.log",
                  .quiet = true,
                  .log_file = "r.log",
                  .problem = Problem::UnknownWord,
                  .problem_word = "/bogus"},
        ParseCase{.name = "help_with_unknown",
                  .tail = "/? /nope",
                  .help = true,
                  .problem = Problem::UnknownWord,
                  .problem_word = "/nope"}),
    CaseName());

}  // namespace
