/*
 * Checks CommandLineTail, which returns the part of a command line after the program name and the
 * blanks and tabs that follow it. An unquoted name ends at a blank. A name that starts with a
 * quote ends at the closing quote, even when no blank follows it.
 */
#include "restore/command_line_tail.h"

#include <gtest/gtest.h>

#include <string>

#include "test_case_name.h"

namespace {

struct TailCase {
  const char* name;
  const char* command_line;
  const char* tail;
};
void PrintTo(const TailCase& c, std::ostream* out) {
  *out << c.name;
}

class CommandLineTailTest : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandLineTailTest, SkipsTheProgramNameAndTheBlanksAfterIt) {
  // A writable copy, because the call is handed a non-const pointer into the line.
  std::string command_line = GetParam().command_line;
  EXPECT_STREQ(CommandLineTail(command_line.data()), GetParam().tail);
}

// An unclosed quote makes the whole rest of the line the name, so the tail is empty. Leading
// blanks give an empty name, so the tail starts right after them.
INSTANTIATE_TEST_SUITE_P(
    Rules, CommandLineTailTest,
    ::testing::Values(
        TailCase{.name = "name_alone", .command_line = "catalog-restore.exe", .tail = ""},
        TailCase{.name = "arguments", .command_line = "catalog-restore.exe /x y", .tail = "/x y"},
        TailCase{.name = "blanks_and_tabs_after_name",
                 .command_line = "catalog-restore.exe   \t  a  b ",
                 .tail = "a  b "},
        TailCase{.name = "quoted_name",
                 .command_line = "\"C:\\Program Files\\catalog-restore.exe\" a",
                 .tail = "a"},
        TailCase{.name = "quoted_name_alone",
                 .command_line = "\"C:\\Program Files\\catalog-restore.exe\"",
                 .tail = ""},
        TailCase{.name = "argument_right_after_quote",
                 .command_line = "\"C:\\tool.exe\"arg",
                 .tail = "arg"},
        TailCase{
            .name = "no_closing_quote", .command_line = "\"C:\\no closing quote a b", .tail = ""},
        TailCase{
            .name = "high_byte_in_name", .command_line = "C:\\Pr\xE9sent\\tool.exe a", .tail = "a"},
        TailCase{.name = "empty", .command_line = "", .tail = ""},
        TailCase{.name = "leading_blanks", .command_line = "   leading", .tail = "leading"}),
    CaseName());

}  // namespace
