// The parse table (parse_cases.h): each line understood, with what it
// contributes, or refused with the reason the report names.

#include <gtest/gtest.h>

#include <string>

#include "log_format/log_line_parser.h"
#include "log_format/parse_cases.h"
#include "test_case_name.h"

namespace log_format {
namespace {

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, UnderstoodOrWhyNot) {
  const ParseCase& c = GetParam();
  LogRecord record;
  const std::string why = ParseLogLine(c.line, record);
  EXPECT_EQ(why, c.why);
  if (why.empty()) {
    EXPECT_EQ(record.time.seconds, c.moment);
    EXPECT_EQ(record.outcome, c.outcome);
    EXPECT_EQ(record.fields[ComputerField], c.computer);
    EXPECT_EQ(record.fields[MessageField], c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, ParseTable, ::testing::ValuesIn(ParseCases()), CaseName{});

}  // namespace
}  // namespace log_format
