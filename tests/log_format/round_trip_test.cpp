// The line the tool writes is the line the report reads: every outcome, in
// time zones east and west with and without daylight time and with a failed
// time-zone query, with messages that hold what a text loses to a blank and
// what other media would take as markup. The tool's log on the simulated
// Windows writes the lines; the report's parser reads them back.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "log_format/log_line_parser.h"
#include "report/log_reading.h"
#include "restore/run_log.h"
#include "simulated_run.h"
#include "test_case_name.h"

namespace log_format {
namespace {

struct ZoneCase {
  const char* name;
  LONG bias;  // UTC minus local time, in minutes
  LONG standard_bias;
  LONG daylight_bias;
  DWORD zone_id;      // which bias holds, or TIME_ZONE_ID_INVALID: the query fails
  const char* time;   // the time field written
  bool offset_known;  // the line says its offset
  int utc_minus_local_minutes;
};
void PrintTo(const ZoneCase& c, std::ostream* out) {
  *out << c.name;
}

// The local time of every run: 2026-12-13 18:20:48.
constexpr SYSTEMTIME LocalTime{2026, 12, 0, 13, 18, 20, 48, 500};

const ZoneCase Zones[] = {
    {"east_standard", -60, 0, -60, TIME_ZONE_ID_STANDARD, "2026-12-13T18:20:48+01:00", true, -60},
    {"east_daylight", -60, 0, -60, TIME_ZONE_ID_DAYLIGHT, "2026-12-13T18:20:48+02:00", true, -120},
    {"west_standard", 300, 0, -60, TIME_ZONE_ID_STANDARD, "2026-12-13T18:20:48-05:00", true, 300},
    {"west_daylight", 300, 0, -60, TIME_ZONE_ID_DAYLIGHT, "2026-12-13T18:20:48-04:00", true, 240},
    {"half_hour_east", -330, 0, 0, TIME_ZONE_ID_UNKNOWN, "2026-12-13T18:20:48+05:30", true, -330},
    // No offset: the report takes the local time as UTC.
    {"query_failed", -60, 0, -60, TIME_ZONE_ID_INVALID, "2026-12-13T18:20:48", false, 0},
};

struct MessageCase {
  const char* written;  // the message the run gives its log
  const char* read;     // the message field read back
};

const MessageCase Messages[] = {
    {"", ""},
    {"CreateFile: The system cannot find\r\nthe path specified.\r\n",
     "CreateFile: The system cannot find the path specified."},
    {"\ttab\t\tand \"quotes\", commas,\r\nand <b>markup</b> & =HYPERLINK(\"x\")\n",
     " tab and \"quotes\", commas, and <b>markup</b> & =HYPERLINK(\"x\")"},
    {"PlatformId = 1\r\nVersion = 4.10\r\nszCSDVersion =  A ",
     "PlatformId = 1 Version = 4.10 szCSDVersion =  A "},
};

CHAR service_pack_1[128] = "Service Pack 1";

// Logs the run that facts tell (all but the time and the computer name, which
// the log reads itself) as the tool's run does; the line must go in.
void LogFacts(LPCSTR log_name, const RunFacts& facts) {
  OSVERSIONINFOA version{};
  version.dwPlatformId = facts.platform_id;
  version.dwMajorVersion = facts.major_version;
  version.dwMinorVersion = facts.minor_version;
  for (std::size_t i = 0; i < sizeof version.szCSDVersion && facts.service_pack[i] != '\0'; ++i) {
    version.szCSDVersion[i] = facts.service_pack[i];
  }
  RunReport report;
  LogRun(log_name, facts.outcome, facts.platform_known ? &version : nullptr, facts.message, report);
  EXPECT_STREQ(report.caption, "") << report.box_text;
}

class RoundTrip : public SimulatedRun, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(RoundTrip, TheComposedLineParsesBackToTheSameRun) {
  const ZoneCase& zone = GetParam();
  std::filesystem::create_directories(sim::HostPath("C:\\logs"));
  sim::SetComputerName("PC-0042");
  sim::SetLocalTime(LocalTime);
  if (zone.zone_id == TIME_ZONE_ID_INVALID) {
    sim::FailEveryCallFrom(sim::Call::GetTimeZoneInformation, 1, ERROR_INVALID_FUNCTION);
  } else {
    sim::SetTimeZone(zone.bias, zone.standard_bias, zone.daylight_bias, zone.zone_id);
  }
  struct Written {
    RunFacts facts;
    const MessageCase* message;
  };
  std::vector<Written> runs;
  for (const OutcomeEntry& entry : OutcomeTable) {
    for (const MessageCase& message : Messages) {
      // Runs that end at the command line never learn the platform.
      const bool platform_known =
          entry.outcome != RunOutcome::UsageError && entry.outcome != RunOutcome::UsageAsked;
      RunFacts facts{platform_known, 2, 5, 0, service_pack_1, entry.outcome, message.written};
      LogFacts("C:\\logs\\", facts);
      runs.push_back({facts, &message});
    }
  }
  ASSERT_TRUE(sim::MessageBoxes().empty());

  std::tm utc{};
  utc.tm_year = LocalTime.wYear - 1900;
  utc.tm_mon = LocalTime.wMonth - 1;
  utc.tm_mday = LocalTime.wDay;
  utc.tm_hour = LocalTime.wHour;
  utc.tm_min = LocalTime.wMinute + zone.utc_minus_local_minutes;
  utc.tm_sec = LocalTime.wSecond;
  const std::int64_t moment = timegm(&utc);

  const std::string log = AsText(ReadHostFile(sim::HostPath("C:\\logs\\PC-0042.log")));
  std::size_t at = 0;
  for (const Written& run : runs) {
    const std::size_t end = log.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "a line for every run";
    const std::string line = log.substr(at, end - at);
    at = end + 2;
    SCOPED_TRACE(line);
    LogRecord record;
    ASSERT_EQ(ParseLogLine(line, record), "");
    EXPECT_EQ(record.outcome, run.facts.outcome);
    EXPECT_EQ(record.fields[StatusField], std::to_string(ExitStatusOf(run.facts.outcome)));
    EXPECT_EQ(record.fields[OutcomeField], OutcomeWord(run.facts.outcome));
    EXPECT_EQ(record.fields[TimeField], zone.time);
    EXPECT_EQ(record.time.seconds, moment);
    EXPECT_EQ(record.time.has_offset, zone.offset_known);
    EXPECT_EQ(record.fields[ComputerField], "PC-0042");
    const bool known = run.facts.platform_known;
    EXPECT_EQ(record.fields[PlatformField], known ? "2" : "");
    EXPECT_EQ(record.fields[VersionField], known ? "5.0" : "");
    EXPECT_EQ(record.fields[ServicePackField], known ? "Service Pack 1" : "");
    EXPECT_EQ(record.fields[MessageField], run.message->read);
  }
  EXPECT_EQ(at, log.size()) << "nothing after the last run's line";
}

INSTANTIATE_TEST_SUITE_P(Zones, RoundTrip, ::testing::ValuesIn(Zones), CaseName());

// Every field at its longest: the writer's longest line is one the reader
// takes whole; one character more is not understood.
TEST_F(SimulatedRun, TheLongestLineIsReadAndNoLongerOne) {
  std::filesystem::create_directories(sim::HostPath("C:\\logs"));
  sim::SetComputerName(std::string(LongestComputerName, 'c'));
  CHAR service_pack[128];
  std::fill(std::begin(service_pack), std::end(service_pack), 's');  // no NUL
  const std::string message(400, 'm');
  RunFacts facts{true,           0xFFFFFFFF,   0xFFFFFFFF,
                 0xFFFFFFFF,     service_pack, RunOutcome::NotTarget,
                 message.c_str()};
  LogFacts("C:\\logs\\catalog.log", facts);
  ASSERT_TRUE(sim::MessageBoxes().empty());
  const std::string log = AsText(ReadHostFile(sim::HostPath("C:\\logs\\catalog.log")));
  EXPECT_EQ(log.size(), static_cast<std::size_t>(LongestLogLine));
  const std::string line = log.substr(0, log.size() - 2);
  LogRecord record;
  EXPECT_EQ(ParseLogLine(line, record), "");
  EXPECT_EQ(record.fields[MessageField], std::string(LongestLogMessage, 'm'));

  const std::filesystem::path path = root / "read.log";
  WriteHostFile(path, log + line + "m\r\n");
  FleetState fleet;
  ReadTally tally;
  KnownOwners owners;
  Warnings err;
  ASSERT_TRUE(ReadLogFile(LogSource{path.string(), {}}, fleet, tally, owners, err));
  EXPECT_EQ(tally.lines_understood, 1u);
  EXPECT_EQ(tally.lines_not_understood, 1u);
  EXPECT_EQ(err.text,
            path.string() + ":2: line longer than " + std::to_string(LongestLogLine) + " bytes\n");
}

}  // namespace
}  // namespace log_format
