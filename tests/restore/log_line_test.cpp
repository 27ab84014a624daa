/*
 * Checks how ComposeLogLine turns a run's facts into one tab-separated line and ends it with CR
 * LF. The fields are: local time with its UTC offset, computer name, platform id, major.minor
 * version, service pack, outcome word, status digit and message. A table of LineCase rows drives a
 * parameterized test that compares each line exactly, then counts its seven tabs and its single
 * trailing line break. Separate tests cover zero padding of the time, the cutting of overlong
 * fields, and the offset that LogTimeOf derives from the time-zone query's biases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "restore/log_time_of.h"
#include "test_case_name.h"

namespace {

// 128 characters, the size of szCSDVersion in OSVERSIONINFO; non-const because RunFacts and the
// rows hold a plain pointer to it.
CHAR service_pack_1[128] = "Service Pack 1";

// A local time one hour east of UTC.
LogTime Time(int year, int month, int day, int hour, int minute, int second) {
  // Offset known, 60 minutes east, so every line composed with this time starts "...+01:00".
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

// Runs the composer on a copy of the facts with the time and computer filled in, and returns the
// text up to its NUL.
std::string Compose(RunFacts facts, const LogTime& time, LPCSTR computer) {
  facts.time = time;
  facts.computer = computer;
  CHAR line[LogLineCapacity];
  // Any byte the composer leaves unwritten shows as 'Z' in the result, so the length check below
  // catches a line shorter or longer than the returned count.
  std::memset(line, 'Z', sizeof line);
  const int length = ComposeLogLine(facts, line);
  EXPECT_EQ(length, static_cast<int>(std::strlen(line))) << "the length returned is the line's";
  return line;
}

// Tabs and CR LF pairs inside a field become single blanks and a trailing line break is dropped,
// so this reads "Service Pack 2".
CHAR service_pack_with_controls[128] = "Service\tPack\r\n2\r\n";
// Blanks at either end are kept in the field as they are.
CHAR service_pack_win98[128] = " A ";
// Filled with 128 's' at the start of LongestFieldsFitAndAreCut; with no NUL, the composer must
// stop at the array's end and print all 128.
CHAR service_pack_full[128];  // 128 letters, no NUL: set up below

// A run's facts and the line they make after its time: Windows 2000 SP1 on
// PC01 unless a row says otherwise.
struct LineCase {
  const char* name;
  RunOutcome outcome;
  std::string line;  // after the time and its tab
  const char* message = "";
  const char* computer = "PC01";
  bool platform_known = true;
  DWORD platform_id = 2;
  DWORD major = 5;
  DWORD minor = 0;
  // Points at one of the fixed arrays above, never at a temporary, because RunFacts keeps only the
  // pointer.
  const CHAR* service_pack = service_pack_1;
};
// Lets gtest show a failing row by its name.
void PrintTo(const LineCase& c, std::ostream* out) {
  *out << c.name;
}

class LogLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LogLineTest, EightTabSeparatedFieldsAndALineBreak) {
  const LineCase& c = GetParam();
  const RunFacts facts{.platform_known = c.platform_known,
                       .platform_id = c.platform_id,
                       .major_version = c.major,
                       .minor_version = c.minor,
                       .service_pack = c.service_pack,
                       .outcome = c.outcome,
                       .message = c.message};
  const std::string line = Compose(facts, Time(2026, 12, 3, 7, 5, 9), c.computer);
  EXPECT_EQ(line, "2026-12-03T07:05:09+01:00\t" + c.line);
  // Seven tabs mean eight fields; this holds only because tabs inside the computer name, service
  // pack or message are turned into blanks.
  EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 7) << line;
  // The first CR or LF must sit two places before the end, so no line break survives inside a
  // field.
  EXPECT_EQ(line.find_first_of("\r\n"), line.size() - 2) << "one line break, at the end";
}

// Rows with platform_known false print three empty platform fields whatever the id and version
// hold, as platform_not_learnt shows with its 7s. A null message prints as an empty last field.
const LineCase LineCases[] = {
    {.name = "created",
     .outcome = RunOutcome::Created,
     .line = "PC01\t2\t5.0\tService Pack 1\tcreated\t0\t\r\n"},
    {.name = "present",
     .outcome = RunOutcome::Present,
     .line = "PC01\t2\t5.0\tService Pack 1\tpresent\t0\t\r\n"},
    {.name = "completed",
     .outcome = RunOutcome::Completed,
     .line = "PC01\t2\t5.0\tService Pack 1\tcompleted\t0\tpartial catalog of 8192 "
             "bytes completed\r\n",
     .message = "partial catalog of 8192 bytes completed"},
    {.name = "usage_asked",
     .outcome = RunOutcome::UsageAsked,
     .line = "PC03\t\t\t\tusage\t0\t\r\n",
     .computer = "PC03",
     .platform_known = false},
    {.name = "error_text_line_breaks_as_blanks",
     .outcome = RunOutcome::Error,
     .line = "PC02\t2\t5.0\tService Pack 1\terror\t1\tCreateFile: The system cannot "
             "find the path specified.\r\n",
     .message = "CreateFile: The system cannot find\r\nthe path specified.\r\n",
     .computer = "PC02"},
    {.name = "not_target_keeps_blanks_of_the_text",
     .outcome = RunOutcome::NotTarget,
     .line = "W98\t1\t4.10\t A \tnot-target\t1\tPlatformId = 1 Version = 4.10 "
             "szCSDVersion =  A \r\n",
     .message = "PlatformId = 1\r\nVersion = 4.10\r\nszCSDVersion =  A ",
     .computer = "W98",
     .platform_id = 1,
     .major = 4,
     .minor = 10,
     .service_pack = service_pack_win98},
    {.name = "controls_inside_a_field",
     .outcome = RunOutcome::NotTarget,
     .line = "A B\t2\t5.0\tService Pack 2\tnot-target\t1\t\r\n",
     .computer = "A\tB",
     .service_pack = service_pack_with_controls},
    {.name = "platform_not_learnt",
     .outcome = RunOutcome::Usage,
     .line = "PC03\t\t\t\tusage\t1\tNot understood: /x\r\n",
     .message = "Not understood: /x",
     .computer = "PC03",
     .platform_known = false,
     .platform_id = 7,
     .major = 7,
     .minor = 7},
    {.name = "no_computer_name_no_message",
     .outcome = RunOutcome::Error,
     .line = "\t4294967295\t4294967295.0\tService Pack 1\terror\t1\t\r\n",
     .message = nullptr,
     .computer = "",
     .platform_id = 0xFFFFFFFF,
     .major = 0xFFFFFFFF},
};

INSTANTIATE_TEST_SUITE_P(Table, LogLineTest, ::testing::ValuesIn(LineCases), CaseName());

// 26 characters: the 25 of the time and offset, then the tab; the year 987 is padded to four
// digits as "0987".
TEST(LogLine, TimeIsZeroPaddedIso8601) {
  EXPECT_EQ(Compose(Facts(RunOutcome::Present, ""), Time(987, 1, 2, 0, 0, 0), "X").substr(0, 26),
            "0987-01-02T00:00:00+01:00\t");
  EXPECT_EQ(
      Compose(Facts(RunOutcome::Present, ""), Time(2099, 12, 31, 23, 59, 59), "X").substr(0, 26),
      "2099-12-31T23:59:59+01:00\t");
}

// The computer name is cut to 15 characters (MAX_COMPUTERNAME_LENGTH) and the message to 259. The
// full 128-character service pack and both 4294967295 version numbers stay whole. That makes
// 26+15+1+10+1+21+1+128+1+10+1+1+1+259+2 = 478 characters before the NUL.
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
  const char* offset;  // after the time; empty: none
  // Unknown means no daylight saving, so the offset comes from Bias alone.
  DWORD zone_id = TIME_ZONE_ID_UNKNOWN;
  LONG standard_bias = 0;
  // Applies only with TIME_ZONE_ID_DAYLIGHT; rows that set 0 here show the unknown-zone path does
  // not add it.
  LONG daylight_bias = -60;
};
void PrintTo(const OffsetCase& c, std::ostream* out) {
  *out << c.name;
}

class OffsetTest : public ::testing::TestWithParam<OffsetCase> {};

// Short names so the table's rows fit on one line each.
constexpr DWORD Standard = TIME_ZONE_ID_STANDARD;
constexpr DWORD Daylight = TIME_ZONE_ID_DAYLIGHT;
constexpr DWORD QueryFailed = TIME_ZONE_ID_INVALID;

// The offset printed is minus the sum of Bias and the bias in force. For west_daylight, 300 +
// (-60) = 240 minutes behind UTC, printed as "-04:00"; for east_daylight, -60 + (-60) = -120,
// printed as "+02:00".
TEST_P(OffsetTest, TheTimeCarriesTheOffsetInForce) {
  const OffsetCase& c = GetParam();
  TIME_ZONE_INFORMATION zone{};
  zone.Bias = c.bias;
  zone.StandardBias = c.standard_bias;
  zone.DaylightBias = c.daylight_bias;
  // SYSTEMTIME fields in order: year, month, day of week, day, hour, minute, second, milliseconds.
  const LogTime time = LogTimeOf(SYSTEMTIME{2026, 12, 0, 13, 18, 20, 48, 0}, zone, c.zone_id);
  const std::string line = Compose(Facts(RunOutcome::Present, ""), time, "PC");
  // The time field alone, up to the first tab.
  EXPECT_EQ(line.substr(0, line.find('\t')), std::string("2026-12-13T18:20:48") + c.offset);
}

// half_hour_west_daylight: 210 + (-60) = 150 minutes, printed "-02:30"; a_day_or_more: -1440 is a
// whole day east, so no offset is printed.
const OffsetCase Offsets[] = {
    {.name = "utc", .bias = 0, .offset = "+00:00"},
    {.name = "east_standard", .bias = -60, .offset = "+01:00", .zone_id = Standard},
    {.name = "east_daylight", .bias = -60, .offset = "+02:00", .zone_id = Daylight},
    {.name = "west_standard", .bias = 300, .offset = "-05:00", .zone_id = Standard},
    {.name = "west_daylight", .bias = 300, .offset = "-04:00", .zone_id = Daylight},
    {.name = "half_hour_east", .bias = -330, .offset = "+05:30", .daylight_bias = 0},
    {.name = "half_hour_west_daylight", .bias = 210, .offset = "-02:30", .zone_id = Daylight},
    {.name = "far_east", .bias = -840, .offset = "+14:00", .daylight_bias = 0},
    // No daylight saving here: the bias of the zone that is not in force
    // plays no part.
    {.name = "unknown_ignores_the_other_biases",
     .bias = -60,
     .offset = "+01:00",
     .standard_bias = -30},
    // A failed query, or a bias of a day or more: no offset rather than a
    // wrong one.
    {.name = "query_failed", .bias = -60, .offset = "", .zone_id = QueryFailed},
    {.name = "a_day_or_more", .bias = -1440, .offset = "", .daylight_bias = 0},
};

INSTANTIATE_TEST_SUITE_P(Zones, OffsetTest, ::testing::ValuesIn(Offsets), CaseName());

}  // namespace
