// The run's time as its log line writes it, from the system's local time and
// what the time-zone query reported.

#include "restore/log_time_of.h"

#include <gtest/gtest.h>

#include <string>

#include "test_case_name.h"

namespace {

// The offset as the time-zone query gives it: the bias (UTC minus local time,
// in minutes) and the standard or daylight bias in force.
struct OffsetCase {
  const char* name;
  LONG bias;
  const char* offset;  // after the time; empty: none
  DWORD zone_id = TIME_ZONE_ID_UNKNOWN;
  LONG standard_bias = 0;
  LONG daylight_bias = -60;
};
void PrintTo(const OffsetCase& c, std::ostream* out) {
  *out << c.name;
}

class OffsetTest : public ::testing::TestWithParam<OffsetCase> {};

constexpr DWORD Standard = TIME_ZONE_ID_STANDARD;
constexpr DWORD Daylight = TIME_ZONE_ID_DAYLIGHT;
constexpr DWORD QueryFailed = TIME_ZONE_ID_INVALID;

TEST_P(OffsetTest, TheTimeCarriesTheOffsetInForce) {
  const OffsetCase& c = GetParam();
  TIME_ZONE_INFORMATION zone{};
  zone.Bias = c.bias;
  zone.StandardBias = c.standard_bias;
  zone.DaylightBias = c.daylight_bias;
  const log_format::LogTime time =
      LogTimeOf(SYSTEMTIME{2026, 12, 0, 13, 18, 20, 48, 0}, zone, c.zone_id);
  char text[log_format::LongestLogTime];
  EXPECT_EQ(std::string(text, static_cast<std::size_t>(log_format::ComposeLogTime(time, text))),
            std::string("2026-12-13T18:20:48") + c.offset);
}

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
