// Each machine's latest run: the latest moment (time minus offset, no offset
// taken as UTC), names without letter case, the line read later on equal
// moments.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log_format/tool_log_line.h"
#include "report/fleet_decision.h"
#include "report/fleet_gathering.h"
#include "test_case_name.h"

namespace {

using log_format::RunOutcome;

// The report's moment: 2100-01-01T00:00:00Z, after every run here.
constexpr std::int64_t Now = 4102444800;

// Reads the line as the only line of a file, into the fleet; false (and says
// why) when it is not understood.
bool AddInAFileOfItsOwn(FleetState& fleet, const std::string& line) {
  log_format::LogRecord record;
  const std::string why = log_format::ParseLogLine(line, record);
  EXPECT_EQ(why, "") << line;
  if (!why.empty()) return false;
  FleetState file;
  EXPECT_TRUE(GatherRun(file, "", record, line, DayOf(record.time.seconds, 0)));
  MergeFileRuns(fleet, file);
  return true;
}

// Each table's hash of names has a key of its own, drawn when the table is
// made: names that collide under one key do not under the next.
TEST(NameHashKey, EachTableDrawsItsOwn) {
  const FleetState fleet;
  const FleetState file;
  EXPECT_NE(fleet.key, file.key);
  EXPECT_NE(fleet.key, NameHashKey{});
}

struct LatestCase {
  const char* name;
  std::vector<std::string> times_and_names;  // "TIME NAME", in reading order
  const char* latest_time;                   // the time field of the latest run
  const char* shown_name;
  std::size_t runs;
};

void PrintTo(const LatestCase& c, std::ostream* out) {
  *out << c.name;
}

class LatestRun : public ::testing::TestWithParam<LatestCase> {};

TEST_P(LatestRun, OneRowWithTheLatestLine) {
  const LatestCase& c = GetParam();
  FleetState fleet;
  for (const std::string& entry : c.times_and_names) {
    const std::size_t blank = entry.find(' ');
    const std::string line = WithoutLineEnd(
        ToolLogLine(entry.substr(0, blank), entry.substr(blank + 1), RunOutcome::Created));
    // Each line in a file of its own: the moments decide.
    ASSERT_TRUE(AddInAFileOfItsOwn(fleet, line));
  }
  const FleetDecision decision = DecideFleet(fleet, {}, false, std::nullopt, Now, ReadTally{});
  ASSERT_EQ(decision.rows.size(), 1u);
  const MachineRow& row = decision.rows[0];
  EXPECT_EQ(FieldOf(row, log_format::TimeField), c.latest_time);
  EXPECT_EQ(row.name, c.shown_name);
  EXPECT_EQ(row.runs, c.runs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LatestRun,
    ::testing::Values(
        // 15:00Z read first, 11:00Z second: the local clocks say the reverse.
        LatestCase{"zones_reverse_the_local_clocks",
                   {"2026-12-13T10:00:00-05:00 PC-1", "2026-12-13T12:00:00+01:00 PC-1"},
                   "2026-12-13T10:00:00-05:00",
                   "PC-1",
                   2},
        LatestCase{"zones_reverse_the_local_clocks_read_the_other_way",
                   {"2026-12-13T12:00:00+01:00 PC-1", "2026-12-13T10:00:00-05:00 PC-1"},
                   "2026-12-13T10:00:00-05:00",
                   "PC-1",
                   2},
        LatestCase{"half_hour_zone_across_midnight",
                   {"2026-12-14T00:10:00+05:30 PC-1", "2026-12-13T19:00:00+00:00 PC-1"},
                   "2026-12-13T19:00:00+00:00",
                   "PC-1",
                   2},
        LatestCase{"two_letter_cases_one_machine_named_as_its_latest_line",
                   {"2026-12-13T12:00:00+00:00 PC-Seven", "2026-12-13T13:00:00+00:00 pc-seven",
                    "2026-12-13T11:00:00+00:00 PC-SEVEN"},
                   "2026-12-13T13:00:00+00:00",
                   "pc-seven",
                   3},
        // An old line without offset is UTC: 12:00Z beats 11:30Z.
        LatestCase{"old_line_without_offset_is_utc",
                   {"2026-12-13T12:00:00 PC-1", "2026-12-13T12:30:00+01:00 PC-1"},
                   "2026-12-13T12:00:00",
                   "PC-1",
                   2},
        LatestCase{"new_line_after_old_ones",
                   {"2026-12-13T12:00:00 PC-1", "2026-12-13T13:30:00+01:00 PC-1",
                    "2026-12-12T09:00:00 PC-1"},
                   "2026-12-13T13:30:00+01:00",
                   "PC-1",
                   3},
        LatestCase{"equal_moments_the_line_read_later_wins",
                   {"2026-12-13T12:00:00+01:00 PC-1", "2026-12-13T11:00:00 pc-1"},
                   "2026-12-13T11:00:00",
                   "pc-1",
                   2},
        LatestCase{"equal_moments_three_lines_the_last_wins",
                   {"2026-12-13T06:00:00-05:00 PC-1", "2026-12-13T11:00:00+00:00 PC-1",
                    "2026-12-13T16:30:00+05:30 Pc-1"},
                   "2026-12-13T16:30:00+05:30",
                   "Pc-1",
                   3},
        LatestCase{"an_earlier_line_read_later_does_not_win",
                   {"2026-12-13T12:00:00+00:00 PC-1", "2026-12-13T11:59:59+00:00 pc-1"},
                   "2026-12-13T12:00:00+00:00",
                   "PC-1",
                   2}),
    CaseName{});

// Within a file, lines are appended: a machine's last line there is its
// latest run there, whatever its clock says. Across files, the later moment
// wins, and on equal moments the file read later.
struct FileOrderCase {
  const char* name;
  std::vector<std::vector<std::string>> files;  // each file's times, in file order
  const char* latest_time;
};

void PrintTo(const FileOrderCase& c, std::ostream* out) {
  *out << c.name;
}

class FileOrder : public ::testing::TestWithParam<FileOrderCase> {};

TEST_P(FileOrder, TheLastLineOfAFileIsItsLatestRun) {
  const FileOrderCase& c = GetParam();
  FleetState fleet;
  for (const std::vector<std::string>& times : c.files) {
    FleetState file;
    for (const std::string& time : times) {
      const std::string line = WithoutLineEnd(ToolLogLine(time, "PC-1", RunOutcome::Present));
      log_format::LogRecord record;
      ASSERT_EQ(log_format::ParseLogLine(line, record), "") << line;
      ASSERT_TRUE(GatherRun(file, "", record, line, DayOf(record.time.seconds, 0)));
    }
    MergeFileRuns(fleet, file);
  }
  const FleetDecision decision = DecideFleet(fleet, {}, false, std::nullopt, Now, ReadTally{});
  ASSERT_EQ(decision.rows.size(), 1u);
  EXPECT_EQ(FieldOf(decision.rows[0], log_format::TimeField), c.latest_time);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileOrder,
    ::testing::Values(FileOrderCase{"a_clock_once_in_2099_hides_nothing_later",
                                    {{"2099-01-01T00:00:00+00:00", "2026-12-13T10:00:00+00:00"}},
                                    "2026-12-13T10:00:00+00:00"},
                      FileOrderCase{"a_clock_set_back_hides_nothing_later",
                                    {{"2026-12-13T10:00:00+00:00", "2026-12-01T10:00:00+00:00"}},
                                    "2026-12-01T10:00:00+00:00"},
                      FileOrderCase{"across_files_the_later_of_each_files_last",
                                    {{"2026-12-13T09:00:00+00:00"},
                                     {"2026-12-13T12:00:00+00:00", "2026-12-13T08:00:00+00:00"}},
                                    "2026-12-13T09:00:00+00:00"},
                      FileOrderCase{"equal_moments_the_file_read_later",
                                    {{"2026-12-13T10:00:00+01:00"}, {"2026-12-13T09:00:00+00:00"}},
                                    "2026-12-13T09:00:00+00:00"}),
    CaseName{});

// A run that only showed the usage (/?, status 0) tells nothing of the
// catalog: the machine keeps the state of its other runs, whatever their
// moments; with no other, its state is unknown and needs attention. A
// command line not understood (usage, status 1) is a state that needs
// attention.
struct UsageCase {
  const char* name;
  std::vector<RunOutcome> runs;  // an hour apart, in reading order
  RunOutcome latest;
  bool needs_attention;
};

void PrintTo(const UsageCase& c, std::ostream* out) {
  *out << c.name;
}

class UsageRun : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageRun, AskedForUsageKeepsTheMachinesState) {
  const UsageCase& c = GetParam();
  FleetState fleet;
  int hour = 10;
  for (const RunOutcome run : c.runs) {
    const std::string line = WithoutLineEnd(
        ToolLogLine("2026-12-13T" + std::to_string(hour++) + ":00:00+00:00", "PC-1", run));
    ASSERT_TRUE(AddInAFileOfItsOwn(fleet, line));
  }
  const FleetDecision decision = DecideFleet(fleet, {}, false, std::nullopt, Now, ReadTally{});
  ASSERT_EQ(decision.rows.size(), 1u);
  EXPECT_EQ(decision.rows[0].outcome, c.latest);
  EXPECT_EQ(decision.rows[0].runs, c.runs.size());
  EXPECT_EQ(decision.rows[0].needs_attention, c.needs_attention);
  EXPECT_EQ(decision.exit_status, c.needs_attention ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsageRun,
    ::testing::Values(
        UsageCase{"only_asked", {RunOutcome::UsageAsked}, RunOutcome::UsageAsked, true},
        UsageCase{"asked_after_an_error",
                  {RunOutcome::Error, RunOutcome::UsageAsked},
                  RunOutcome::Error,
                  true},
        UsageCase{"asked_after_created",
                  {RunOutcome::Created, RunOutcome::UsageAsked, RunOutcome::UsageAsked},
                  RunOutcome::Created,
                  false},
        UsageCase{"asked_before_present",
                  {RunOutcome::UsageAsked, RunOutcome::Present},
                  RunOutcome::Present,
                  false},
        UsageCase{"not_understood",
                  {RunOutcome::Created, RunOutcome::UsageError},
                  RunOutcome::UsageError,
                  true},
        UsageCase{"not_understood_then_asked",
                  {RunOutcome::UsageError, RunOutcome::UsageAsked},
                  RunOutcome::UsageError,
                  true},
        UsageCase{"error_then_created",
                  {RunOutcome::Error, RunOutcome::UsageAsked, RunOutcome::Created},
                  RunOutcome::Created,
                  false}),
    CaseName{});

}  // namespace
