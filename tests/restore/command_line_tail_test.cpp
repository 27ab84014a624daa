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
  std::string command_line = GetParam().command_line;
  EXPECT_STREQ(CommandLineTail(command_line.data()), GetParam().tail);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CommandLineTailTest,
    ::testing::Values(
        TailCase{"name_alone", "catalog-restore.exe", ""},
        TailCase{"arguments", "catalog-restore.exe /x y", "/x y"},
        TailCase{"blanks_and_tabs_after_name", "catalog-restore.exe   \t  a  b ", "a  b "},
        TailCase{"quoted_name", "\"C:\\Program Files\\catalog-restore.exe\" a", "a"},
        TailCase{"quoted_name_alone", "\"C:\\Program Files\\catalog-restore.exe\"", ""},
        TailCase{"argument_right_after_quote", "\"C:\\tool.exe\"arg", "arg"},
        TailCase{"no_closing_quote", "\"C:\\no closing quote a b", ""},
        TailCase{"high_byte_in_name", "C:\\Pr\xE9sent\\tool.exe a", "a"}, TailCase{"empty", "", ""},
        TailCase{"leading_blanks", "   leading", "leading"}),
    CaseName());

}  // namespace
