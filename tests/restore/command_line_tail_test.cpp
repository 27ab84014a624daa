#include "restore/command_line_tail.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TailCase {
  const char* commandLine;
  const char* tail;
};

class CommandLineTailTest : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandLineTailTest, SkipsTheProgramNameAndTheBlanksAfterIt) {
  std::string commandLine = GetParam().commandLine;
  EXPECT_STREQ(CommandLineTail(commandLine.data()), GetParam().tail);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CommandLineTailTest,
    ::testing::Values(TailCase{"catalog-restore.exe", ""},
                      TailCase{"catalog-restore.exe /x y", "/x y"},
                      TailCase{"catalog-restore.exe   \t  a  b ", "a  b "},
                      TailCase{"\"C:\\Program Files\\catalog-restore.exe\" a", "a"},
                      TailCase{"\"C:\\Program Files\\catalog-restore.exe\"", ""},
                      TailCase{"\"C:\\tool.exe\"arg", "arg"},
                      TailCase{"\"C:\\no closing quote a b", ""},
                      TailCase{"C:\\Pr\xE9sent\\tool.exe a", "a"}, TailCase{"", ""},
                      TailCase{"   leading", "leading"}));

}  // namespace
