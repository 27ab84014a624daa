#include "restore/log_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "test_case_name.h"

namespace {

CHAR service_pack_1[128] = "Service Pack 1";

// A local time one hour east of UTC.
LogTime Time(int year, int month, int day, int hour, int minute, int second) {
  return LogTime{year, month, day, hour, minute, second, true, 60};
}

RunFacts Facts(RunOutcome outcome, LPCSTR message) {
  return RunFacts{.platform_known = true,
                  .platform_id = 2,
                  .major_version = 5,
                  .minor_version = 0,
                  .service_pack = service_pack_1,
                  .outcome = outcome,
                  .message = message};
}

std::string Compose(RunFacts facts, const LogTime& time, LPCSTR computer) {
  facts.time = time;
  facts.computer = computer;
  CHAR line[LogLineCapacity];
  std::memset(line, 'Z', sizeof line);
  const int length = ComposeLogLine(facts, line);
  EXPECT_EQ(length, static_cast<int>(std::strlen(line))) << "the length returned is the line's";
  return line;
}

struct LineCase {
  const char* name;
  RunFacts facts;
  const char* computer;
  std::string line;
};
void PrintTo(const LineCase& c, std::ostream* out) {
  *out << c.name;
}

class LogLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LogLineTest, EightTabSeparatedFieldsAndALineBreak) {
  const LineCase& c = GetParam();
  const std::string line = Compose(c.facts, Time(2026, 12, 3, 7, 5, 9), c.computer);
  EXPECT_EQ(line, c.line);
  EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 7) << line;
  EXPECT_EQ(line.find_first_of("\r\n"), line.size() - 2) << "one line break, at the end";
}

CHAR service_pack_with_controls[128] = "Service\tPack\r\n2\r\n";
CHAR service_pack_win98[128] = " A ";
CHAR service_pack_full[128];  // 128 letters, no NUL: set up below

INSTANTIATE_TEST_SUITE_P(
    Table, LogLineTest,
    ::testing::Values(
        LineCase{
            .name = "created",
            .facts = Facts(RunOutcome::Created, ""),
            .computer = "PC01",
            .line = "2026-12-03T07:05:09+01:00\tPC01\t2\t5.0\tService Pack 1\tcreated\t0\t\r\n"},
        LineCase{
            .name = "present",
            .facts = Facts(RunOutcome::Present, ""),
            .computer = "PC01",
            .line = "2026-12-03T07:05:09+01:00\tPC01\t2\t5.0\tService Pack 1\tpresent\t0\t\r\n"},
        LineCase{.name = "completed",
                 .facts = Facts(RunOutcome::Completed, "partial catalog of 8192 bytes completed"),
                 .computer = "PC01",
                 .line = "2026-12-03T07:05:09+01:00\tPC01\t2\t5.0\tService Pack 1\tcompleted\t0\t"
                         "partial catalog of 8192 bytes completed\r\n"},
        LineCase{.name = "usage_asked",
                 .facts = RunFacts{.platform_known = false,
                                   .platform_id = 0,
                                   .major_version = 0,
                                   .minor_version = 0,
                                   .service_pack = service_pack_1,
                                   .outcome = RunOutcome::UsageAsked,
                                   .message = ""},
                 .computer = "PC03",
                 .line = "2026-12-03T07:05:09+01:00\tPC03\t\t\t\tusage\t0\t\r\n"},
        LineCase{.name = "error_text_line_breaks_as_blanks",
                 .facts = Facts(RunOutcome::Error,
                                "CreateFile: The system cannot find\r\nthe path specified.\r\n"),
                 .computer = "PC02",
                 .line = "2026-12-03T07:05:09+01:00\tPC02\t2\t5.0\tService Pack 1\terror\t1\t"
                         "CreateFile: The system cannot find the path specified.\r\n"},
        LineCase{
            .name = "not_target_keeps_blanks_of_the_text",
            .facts = RunFacts{.platform_known = true,
                              .platform_id = 1,
                              .major_version = 4,
                              .minor_version = 10,
                              .service_pack = service_pack_win98,
                              .outcome = RunOutcome::NotTarget,
                              .message = "PlatformId = 1\r\nVersion = 4.10\r\nszCSDVersion =  A "},
            .computer = "W98",
            .line = "2026-12-03T07:05:09+01:00\tW98\t1\t4.10\t A \tnot-target\t1\t"
                    "PlatformId = 1 Version = 4.10 szCSDVersion =  A \r\n"},
        LineCase{
            .name = "controls_inside_a_field",
            .facts = RunFacts{.platform_known = true,
                              .platform_id = 2,
                              .major_version = 5,
                              .minor_version = 0,
                              .service_pack = service_pack_with_controls,
                              .outcome = RunOutcome::NotTarget,
                              .message = ""},
            .computer = "A\tB",
            .line = "2026-12-03T07:05:09+01:00\tA B\t2\t5.0\tService Pack 2\tnot-target\t1\t\r\n"},
        LineCase{.name = "platform_not_learnt",
                 .facts = RunFacts{.platform_known = false,
                                   .platform_id = 7,
                                   .major_version = 7,
                                   .minor_version = 7,
                                   .service_pack = service_pack_1,
                                   .outcome = RunOutcome::Usage,
                                   .message = "Not understood: /x"},
                 .computer = "PC03",
                 .line = "2026-12-03T07:05:09+01:00\tPC03\t\t\t\tusage\t1\tNot understood: /x\r\n"},
        LineCase{
            .name = "no_computer_name_no_message",
            .facts = RunFacts{.platform_known = true,
                              .platform_id = 0xFFFFFFFF,
                              .major_version = 0xFFFFFFFF,
                              .minor_version = 0,
                              .service_pack = service_pack_1,
                              .outcome = RunOutcome::Error,
                              .message = nullptr},
            .computer = "",
            .line =
                "2026-12-03T07:05:09+01:00\t\t4294967295\t4294967295.0\tService Pack 1\terror\t1\t"
                "\r\n"}),
    CaseName());

TEST(LogLine, TimeIsZeroPaddedIso8601) {
  EXPECT_EQ(Compose(Facts(RunOutcome::Present, ""), Time(987, 1, 2, 0, 0, 0), "X").substr(0, 26),
            "0987-01-02T00:00:00+01:00\t");
  EXPECT_EQ(
      Compose(Facts(RunOutcome::Present, ""), Time(2099, 12, 31, 23, 59, 59), "X").substr(0, 26),
      "2099-12-31T23:59:59+01:00\t");
}

TEST(LogLine, LongestFieldsFitAndAreCut) {
  std::fill(std::begin(service_pack_full), std::end(service_pack_full), 's');
  const std::string message(400, 'm');
  const std::string computer(100, 'c');
  const std::string line = Compose(RunFacts{.platform_known = true,
                                            .platform_id = 0xFFFFFFFF,
                                            .major_version = 0xFFFFFFFF,
                                            .minor_version = 0xFFFFFFFF,
                                            .service_pack = service_pack_full,
                                            .outcome = RunOutcome::NotTarget,
                                            .message = message.c_str()},
                                   Time(2026, 1, 1, 1, 1, 1), computer.c_str());
  EXPECT_EQ(line, "2026-01-01T01:01:01+01:00\t" + std::string(15, 'c') +
                      "\t4294967295\t4294967295.4294967295\t" + std::string(128, 's') +
                      "\tnot-target\t1\t" + std::string(259, 'm') + "\r\n");
}

// The offset as the time-zone query gives it: the bias (UTC minus local time,
// in minutes) and the standard or daylight bias in force.
struct OffsetCase {
  const char* name;
  LONG bias;
  LONG standard_bias;
  LONG daylight_bias;
  DWORD zone_id;
  const char* time;  // the time field, or without an offset
};
void PrintTo(const OffsetCase& c, std::ostream* out) {
  *out << c.name;
}

class OffsetTest : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(OffsetTest, TheTimeCarriesTheOffsetInForce) {
  const OffsetCase& c = GetParam();
  TIME_ZONE_INFORMATION zone{};
  zone.Bias = c.bias;
  zone.StandardBias = c.standard_bias;
  zone.DaylightBias = c.daylight_bias;
  const LogTime time = LogTimeOf(SYSTEMTIME{2026, 12, 0, 13, 18, 20, 48, 0}, zone, c.zone_id);
  const std::string line = Compose(Facts(RunOutcome::Present, ""), time, "PC");
  EXPECT_EQ(line.substr(0, line.find('\t')), c.time);
}

INSTANTIATE_TEST_SUITE_P(Zones, OffsetTest,
                         ::testing::Values(OffsetCase{.name = "utc",
                                                      .bias = 0,
                                                      .standard_bias = 0,
                                                      .daylight_bias = -60,
                                                      .zone_id = TIME_ZONE_ID_UNKNOWN,
                                                      .time = "2026-12-13T18:20:48+00:00"},
                                           OffsetCase{.name = "east_standard",
                                                      .bias = -60,
                                                      .standard_bias = 0,
                                                      .daylight_bias = -60,
                                                      .zone_id = TIME_ZONE_ID_STANDARD,
                                                      .time = "2026-12-13T18:20:48+01:00"},
                                           OffsetCase{.name = "east_daylight",
                                                      .bias = -60,
                                                      .standard_bias = 0,
                                                      .daylight_bias = -60,
                                                      .zone_id = TIME_ZONE_ID_DAYLIGHT,
                                                      .time = "2026-12-13T18:20:48+02:00"},
                                           OffsetCase{.name = "west_standard",
                                                      .bias = 300,
                                                      .standard_bias = 0,
                                                      .daylight_bias = -60,
                                                      .zone_id = TIME_ZONE_ID_STANDARD,
                                                      .time = "2026-12-13T18:20:48-05:00"},
                                           OffsetCase{.name = "west_daylight",
                                                      .bias = 300,
                                                      .standard_bias = 0,
                                                      .daylight_bias = -60,
                                                      .zone_id = TIME_ZONE_ID_DAYLIGHT,
                                                      .time = "2026-12-13T18:20:48-04:00"},
                                           OffsetCase{.name = "half_hour_east",
                                                      .bias = -330,
                                                      .standard_bias = 0,
                                                      .daylight_bias = 0,
                                                      .zone_id = TIME_ZONE_ID_UNKNOWN,
                                                      .time = "2026-12-13T18:20:48+05:30"},
                                           OffsetCase{.name = "half_hour_west_daylight",
                                                      .bias = 210,
                                                      .standard_bias = 0,
                                                      .daylight_bias = -60,
                                                      .zone_id = TIME_ZONE_ID_DAYLIGHT,
                                                      .time = "2026-12-13T18:20:48-02:30"},
                                           OffsetCase{.name = "far_east",
                                                      .bias = -840,
                                                      .standard_bias = 0,
                                                      .daylight_bias = 0,
                                                      .zone_id = TIME_ZONE_ID_UNKNOWN,
                                                      .time = "2026-12-13T18:20:48+14:00"},
                                           // No daylight saving here: the bias of the zone that is
                                           // not in force plays no part.
                                           OffsetCase{.name = "unknown_ignores_the_other_biases",
                                                      .bias = -60,
                                                      .standard_bias = -30,
                                                      .daylight_bias = -60,
                                                      .zone_id = TIME_ZONE_ID_UNKNOWN,
                                                      .time = "2026-12-13T18:20:48+01:00"},
                                           // A failed query, or a bias of a day or more: no offset
                                           // rather than a wrong one.
                                           OffsetCase{.name = "query_failed",
                                                      .bias = -60,
                                                      .standard_bias = 0,
                                                      .daylight_bias = -60,
                                                      .zone_id = TIME_ZONE_ID_INVALID,
                                                      .time = "2026-12-13T18:20:48"},
                                           OffsetCase{.name = "a_day_or_more",
                                                      .bias = -1440,
                                                      .standard_bias = 0,
                                                      .daylight_bias = 0,
                                                      .zone_id = TIME_ZONE_ID_UNKNOWN,
                                                      .time = "2026-12-13T18:20:48"}),
                         CaseName());

}  // namespace
