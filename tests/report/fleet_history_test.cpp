// The fleet's history: when a line takes effect, a machine's records as they
// are kept and merged across files, and the days' counts from a log.

#include "report/fleet_history.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "log_format/log_time.h"
#include "report/fleet_decision.h"
#include "report/history_csv.h"
#include "report/log_reading.h"

// A record as a failure shows it.
void PrintTo(const HistoryRecord& record, std::ostream* out) {
  *out << "{day " << record.day << ", moment " << record.moment << ", "
       << log_format::OutcomeWord(record.outcome) << "}";
}

namespace {

using log_format::RunOutcome;

constexpr std::int64_t Day = 86400;
// 2026-12-13T00:00:00Z
constexpr std::int64_t December13 = 1797120000;

TEST(EffectOf, NeverBeforeTheLineBeforeNorAfterNow) {
  struct Case {
    const char* name;
    EffectChain chain;
    std::int64_t moment;
    std::int64_t effect;
  };
  const std::int64_t now = December13;
  const Case cases[] = {
      {"a first line at its moment", {}, now - Day, now - Day},
      {"a first line after now at now", {}, now + Day, now},
      {"a later line at its moment", {now - 2 * Day, true}, now - Day, now - Day},
      {"a clock gone back held at the line before", {now - Day, true}, now - 9 * Day, now - Day},
      {"a line after now at the line before", {now - Day, true}, now + 1, now - Day},
      {"a line at the line before's moment", {now - Day, true}, now - Day, now - Day},
      {"a line at now", {now - Day, true}, now, now},
  };
  for (const Case& c : cases) EXPECT_EQ(EffectOf(c.chain, c.moment, now), c.effect) << c.name;
}

// Every date a line can hold, back from its days: the calendar both ways.
TEST(DateOfDay, TheDayOfEachDateTheLogCanHold) {
  for (const log_format::LogTime time :
       {log_format::LogTime{0, 1, 1}, log_format::LogTime{1600, 2, 29},
        log_format::LogTime{1969, 12, 31}, log_format::LogTime{1970, 1, 1},
        log_format::LogTime{2000, 2, 29}, log_format::LogTime{2100, 3, 1},
        log_format::LogTime{9999, 12, 31}}) {
    const std::int64_t day = DayOf(log_format::LogMomentSeconds(time), 0);
    const CalendarDate date = DateOfDay(day);
    EXPECT_EQ(date.year, time.year);
    EXPECT_EQ(date.month, time.month);
    EXPECT_EQ(date.day, time.day);
  }
  EXPECT_EQ(DayText(DayOf(December13, 0)), "2026-12-13");
  // 23:30 UTC is the next day at +01:00, and still the day at -05:00.
  EXPECT_EQ(DayText(DayOf(December13 + 23 * 3600 + 1800, 60)), "2026-12-14");
  EXPECT_EQ(DayText(DayOf(December13 + 3600, -300)), "2026-12-12");
}

std::vector<HistoryRecord> Records(const MachineHistory& history, int offset) {
  std::vector<HistoryRecord> records;
  ForEachRecord(history, offset, [&](const HistoryRecord& record) { records.push_back(record); });
  return records;
}

// Records read back as taken: compact ones, and those that need all their
// words (a moment off its day, a day long after the one before, days before
// 1970), a later run of the same day replacing the day's record.
TEST(MachineHistory, RecordsReadBackAsTaken) {
  const int offset = 60;
  const std::int64_t today = DayOf(December13, offset);
  const std::vector<HistoryRecord> taken = {
      {-4000, DayStart(-4000, offset) + 5, RunOutcome::Missing},
      {today - 2000, DayStart(today - 2000, offset), RunOutcome::Created},
      {today - 3, DayStart(today - 3, offset) + Day - 1, RunOutcome::Present},
      {today - 2, DayStart(today - 9, offset), RunOutcome::Error},
      {today - 1, DayStart(today - 1, offset) + 600, RunOutcome::UsageAsked},
      {today, DayStart(today + 1, offset), RunOutcome::NotTarget},
  };
  MachineHistory history;
  for (const HistoryRecord& record : taken) {
    // An earlier run of the day first, which the day's later run replaces.
    RecordLatestRun(history, {record.day, record.moment - 1, RunOutcome::Partial}, offset);
    RecordLatestRun(history, record, offset);
  }
  EXPECT_EQ(Records(history, offset), taken);
  // A machine that runs daily costs a word a day.
  MachineHistory daily;
  for (std::int64_t day = today - 364; day <= today; ++day) {
    RecordLatestRun(daily, {day, DayStart(day, offset) + 3600, RunOutcome::Present}, offset);
  }
  EXPECT_LE(daily.words.size(), 365u + 3);
}

MachineHistory HistoryOf(const std::vector<HistoryRecord>& records) {
  MachineHistory history;
  for (const HistoryRecord& record : records) RecordLatestRun(history, record, 0);
  return history;
}

// The kept history and a later file's, day by day as the gathering weighs
// two files' runs: the later moment, the later file on equal moments, a run
// that tells the state over a /? run; a day on which the latest run does not
// change keeps no record.
TEST(MergeHistory, EachDayTheRunTheGatheringWouldKeep) {
  const std::int64_t d = DayOf(December13, 0);
  const auto at = [](std::int64_t day, std::int64_t hour) { return day * Day + hour * 3600; };
  struct Case {
    const char* name;
    std::vector<HistoryRecord> kept;
    std::vector<HistoryRecord> file;
    std::vector<HistoryRecord> merged;
  };
  const Case cases[] = {
      {"interleaved days",
       {{d, at(d, 9), RunOutcome::Missing}, {d + 2, at(d + 2, 9), RunOutcome::Present}},
       {{d + 1, at(d + 1, 9), RunOutcome::Created}},
       {{d, at(d, 9), RunOutcome::Missing},
        {d + 1, at(d + 1, 9), RunOutcome::Created},
        {d + 2, at(d + 2, 9), RunOutcome::Present}}},
      {"an older run of the file loses, a later one wins",
       {{d + 1, at(d + 1, 9), RunOutcome::Present}},
       {{d + 1, at(d + 1, 8), RunOutcome::Error}, {d + 3, at(d + 3, 8), RunOutcome::Error}},
       {{d + 1, at(d + 1, 9), RunOutcome::Present}, {d + 3, at(d + 3, 8), RunOutcome::Error}}},
      {"equal moments: the file read later",
       {{d, at(d, 9), RunOutcome::Present}},
       {{d, at(d, 9), RunOutcome::Error}},
       {{d, at(d, 9), RunOutcome::Error}}},
      {"a /? run stands only for a machine with no other",
       {{d, at(d, 9), RunOutcome::Present}},
       {{d - 1, at(d - 1, 9), RunOutcome::UsageAsked},
        {d + 1, at(d + 1, 9), RunOutcome::UsageAsked}},
       {{d - 1, at(d - 1, 9), RunOutcome::UsageAsked}, {d, at(d, 9), RunOutcome::Present}}},
      {"a file's run held back by a clock: its day, its moment",
       {{d, at(d, 9), RunOutcome::Present}},
       {{d + 1, at(d - 5, 9), RunOutcome::Error}, {d + 2, at(d + 2, 9), RunOutcome::Created}},
       {{d, at(d, 9), RunOutcome::Present}, {d + 2, at(d + 2, 9), RunOutcome::Created}}},
  };
  for (const Case& c : cases) {
    MachineHistory kept = HistoryOf(c.kept);
    MachineHistory file = HistoryOf(c.file);
    MergeHistory(kept, file, 0);
    EXPECT_EQ(Records(kept, 0), c.merged) << c.name;
    EXPECT_TRUE(file.words.empty()) << c.name;
  }
}

// The days' counts from logs: the last day's are the latest-outcome table's,
// a machine first seen on a day leaves the unseen on that day, and a run
// dated before 2000 is counted from the first day shown.
TEST(HistoryOfFleet, TheDaysOfALogToTheReportsDay) {
  const std::string log =
      "1999-06-01T08:00:00\tPC-1\t2\t5.0\tService Pack 1\tmissing\t2\t\r\n"
      "2026-12-10T08:00:00\tPC-1\t2\t5.0\tService Pack 1\tcreated\t0\t\r\n"
      "2026-12-10T23:30:00\tPC-2\t2\t5.0\tService Pack 1\terror\t1\tAccess is denied.\r\n"
      "2026-12-12T08:00:00\tPC-1\t2\t5.0\tService Pack 1\tpresent\t0\t\r\n"
      "2026-12-01T08:00:00\tPC-2\t2\t5.0\tService Pack 1\tpresent\t0\t\r\n";
  FleetState fleet;
  fleet.clock = {December13 + 12 * 3600, 60};
  ReadTally tally;
  Warnings warnings;
  ReadLogBytes(LogSource{"shared.log", ""}, log, LogChunkSize, fleet, tally, warnings);
  ASSERT_EQ(tally.lines_understood, 5u) << warnings.text;
  const std::vector<std::string> expected = {"PC-2", "PC-3"};
  const std::vector<bool> listed = ListedMachines(fleet, expected);
  const std::vector<UnseenMachine> unseen = UnseenMachines(fleet, expected);
  const FleetHistory history = HistoryOfFleet(fleet, listed, unseen.size(), true);
  ASSERT_FALSE(history.empty);
  EXPECT_EQ(DayText(history.first_day), "2000-01-01");
  EXPECT_EQ(DayText(history.last_day), "2026-12-13");
  EXPECT_EQ(history.machines_before_first_day, 1u);
  const auto counts = [&](const char* date) {
    for (std::int64_t day = history.first_day; day <= history.last_day; ++day) {
      if (DayText(day) == date) return CountsAt(history, day);
    }
    ADD_FAILURE() << date;
    return DayCounts{};
  };
  const auto count = [](const DayCounts& day, RunOutcome outcome) {
    return day.outcomes[static_cast<std::size_t>(outcome)];
  };
  EXPECT_EQ(count(counts("2000-01-01"), RunOutcome::Missing), 1u);
  EXPECT_EQ(counts("2000-01-01").unseen, 2u);
  EXPECT_EQ(count(counts("2026-12-10"), RunOutcome::Created), 1u);
  // PC-2's error at 23:30 UTC on the 10th is the 11th at +01:00.
  EXPECT_EQ(counts("2026-12-10").unseen, 2u);
  EXPECT_EQ(count(counts("2026-12-11"), RunOutcome::Error), 1u);
  EXPECT_EQ(counts("2026-12-11").unseen, 1u);
  // Its run dated the 1st, after PC-1's of the 12th in the file, is held at
  // that moment: it replaces the error on the 12th, not on the 1st.
  EXPECT_EQ(count(counts("2026-12-01"), RunOutcome::Present), 0u);
  EXPECT_EQ(count(counts("2026-12-12"), RunOutcome::Present), 2u);
  EXPECT_EQ(count(counts("2026-12-12"), RunOutcome::Error), 0u);
  const DayCounts& last = counts("2026-12-13");
  EXPECT_EQ(count(last, RunOutcome::Present), 2u);
  EXPECT_EQ(last.unseen, 1u);
}

}  // namespace

namespace {

// A clock that walks through the years before the days shown, a day a line,
// leaves its machine one record of them all; the day it comes back is
// counted as any.
TEST(HistoryOfFleet, DaysBeforeTheFirstShownAreKeptAsOne) {
  std::string log;
  for (int year = 1601; year < 2000; ++year) {
    for (int month = 1; month <= 12; ++month) {
      char time[32];
      std::snprintf(time, sizeof time, "%04d-%02d-15T08:00:00", year, month);
      log += std::string(time) + "\tPC-1\t2\t5.0\tService Pack 1\tmissing\t2\t\r\n";
    }
  }
  log += "2026-12-12T08:00:00\tPC-1\t2\t5.0\tService Pack 1\tcreated\t0\t\r\n";
  FleetState fleet;
  fleet.clock = {December13, 0};
  ReadTally tally;
  Warnings warnings;
  ReadLogBytes(LogSource{"PC-1.log", "PC-1"}, log, LogChunkSize, fleet, tally, warnings);
  ASSERT_EQ(fleet.machines.size(), 1u) << warnings.text;
  EXPECT_LE(fleet.machines[0].history.words.size(), 8u);
  const FleetHistory history = HistoryOfFleet(fleet, {}, 0, false);
  EXPECT_EQ(DayText(history.first_day), "2000-01-01");
  EXPECT_EQ(history.machines_before_first_day, 1u);
  const auto missing = [&](const char* date) {
    for (std::int64_t day = history.first_day; day <= history.last_day; ++day) {
      if (DayText(day) == date) {
        return CountsAt(history, day).outcomes[static_cast<std::size_t>(RunOutcome::Missing)];
      }
    }
    return std::uint32_t{99};
  };
  EXPECT_EQ(missing("2000-01-01"), 1u);
  EXPECT_EQ(missing("2026-12-11"), 1u);
  EXPECT_EQ(missing("2026-12-12"), 0u);
}

}  // namespace
