#pragma once

// The fleet's history: the counts of the latest-outcome table at the end of
// each day, from the first day a run took effect to the day of the report's
// moment, as if the report had been run at the end of each day on the lines
// that had taken effect by then.
//
// When a line takes effect: in each file, the gathered lines in file order
// form a chain. A line takes effect at its own moment, unless that moment is
// before the moment at which the line before it in the file took effect, or
// after the report's moment: then it takes effect at the moment of the line
// before it (a file's first line: at the report's moment). So within a file
// effects never go back: a clock reset to 1980 holds its machine at its last
// good moment rather than rewriting its past, and a line dated in 2099 is
// counted, not left out. The lines of a file that took effect by a moment are
// a first part of the file.
//
// Days are calendar days in one fixed offset, that of the report's moment: a
// day runs from 00:00 to 24:00 there, whatever the offset of each line.
//
// Each machine keeps, for each day on which its latest run changed, the run
// that was latest at the end of that day: its moment (to weigh it against
// another file's run of the same machine, as the gathering does) and its
// outcome. A record is one 32-bit word when the run's moment falls on the
// record's day and the day is at most 1023 days after the record before it
// (a machine that runs daily costs four bytes a day), and four words
// otherwise. Memory grows with the machines and the days they ran, not with
// the lines.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "log_format/log_line.h"

// Days since 1970-01-01 in the offset, and the moment a day starts.
std::int64_t DayOf(std::int64_t moment, int offset_minutes);
std::int64_t DayStart(std::int64_t day, int offset_minutes);

// The report's moment and the offset whose days the history counts.
struct HistoryClock {
  std::int64_t now = 0;
  int offset_minutes = 0;
};

// The first day the history shows: none of the tool's runs can be older, so
// an earlier day is a clock that was wrong. Runs that took effect before it
// are counted from it on.
inline constexpr std::int64_t FirstDayShown = 10957;  // 2000-01-01

// The day before the first day shown, or before the report's day when that
// is earlier: the runs that took effect on it or before are kept as one day's,
// so that no clock can make a machine keep a record for each day since 1601.
constexpr std::int64_t EarliestDayKept(std::int64_t report_day) {
  return (report_day < FirstDayShown ? report_day : FirstDayShown) - 1;
}

// A file's chain of effects: the moment at which its last gathered line took
// effect.
struct EffectChain {
  std::int64_t last = 0;
  bool started = false;
};

// The moment at which a line of that moment takes effect after the chain's
// lines; the chain is not moved (a line that is not gathered takes no part).
constexpr std::int64_t EffectOf(const EffectChain& chain, std::int64_t moment, std::int64_t now) {
  if (!chain.started) return moment <= now ? moment : now;
  return chain.last <= moment && moment <= now ? moment : chain.last;
}

// Whether a run replaces the machine's kept one: one that tells the state
// beats one that does not (a /? run only stands for a machine with no
// other); between runs alike, `later` decides.
constexpr bool ReplacesRun(log_format::RunOutcome run, log_format::RunOutcome kept, bool later) {
  const bool tells = log_format::EntryOf(run).tells_state;
  const bool kept_tells = log_format::EntryOf(kept).tells_state;
  return tells != kept_tells ? tells : later;
}

// A machine's latest run at the end of a day on which it changed.
struct HistoryRecord {
  std::int64_t day = 0;
  std::int64_t moment = 0;
  log_format::RunOutcome outcome = log_format::RunOutcome::Created;
  bool operator==(const HistoryRecord&) const = default;
};

// A machine's records, oldest first.
struct MachineHistory {
  std::vector<std::uint32_t> words;
  std::int64_t last_day = 0;  // the day of the last record
  std::int64_t base_day = 0;  // the day the last record counts from: the one before it
  std::uint32_t last_at = 0;  // where the last record starts
};

// Takes a run that became the machine's latest at the end of its day: it
// replaces the last record when that is of the same day (a later run of the
// day), and follows it otherwise. Days come in order.
void RecordLatestRun(MachineHistory& history, const HistoryRecord& run, int offset_minutes);

// Each record in order.
void ForEachRecord(const MachineHistory& history, int offset_minutes,
                   const std::function<void(const HistoryRecord&)>& take);

// Adds to `kept` (the machine's history from the files read before) the
// history of another file read after them: at the end of each day the
// machine's latest run is the one the gathering would keep of the two
// (ReplacesRun, the later moment, on equal moments the file read later).
// Empties `file`.
void MergeHistory(MachineHistory& kept, MachineHistory& file, int offset_minutes);

constexpr int CountedOutcomeCount() {
  int count = 0;
  for (const log_format::OutcomeEntry& entry : log_format::OutcomeTable) {
    if (log_format::FirstOutcomeWithSameWord(entry.outcome) == entry.outcome) ++count;
  }
  return count;
}

// The outcomes that the latest-outcome table counts, in its order: the first
// of each word.
inline constexpr auto CountedOutcomes = [] {
  std::array<log_format::RunOutcome, CountedOutcomeCount()> outcomes{};
  std::size_t at = 0;
  for (const log_format::OutcomeEntry& entry : log_format::OutcomeTable) {
    if (log_format::FirstOutcomeWithSameWord(entry.outcome) == entry.outcome) {
      outcomes[at++] = entry.outcome;
    }
  }
  return outcomes;
}();

// The counts of the latest-outcome table at the end of a day: by the first
// outcome of each word (log_format::FirstOutcomeWithSameWord), and the
// expected machines not seen yet.
struct DayCounts {
  std::array<std::uint32_t, log_format::OutcomeCount> outcomes{};
  std::uint32_t unseen = 0;
  bool operator==(const DayCounts&) const = default;
};

// The machines whose latest outcome on the day needs attention (an error, a
// usage error or a /? run alone, a repair due) and the expected machines not
// seen: the day's column of "anything needing attention". Stale and clock
// ahead are judged at the report's moment only.
std::uint32_t NeedingAttention(const DayCounts& counts);

// The machines whose latest run found a repair due.
std::uint32_t RepairsDue(const DayCounts& counts);

struct FleetHistory {
  HistoryClock clock;
  bool expect_given = false;
  // No run took effect: no day to show.
  bool empty = true;
  std::int64_t first_day = 0;  // the first day shown
  std::int64_t last_day = 0;   // the day of the report's moment
  // The counts at the end of each day from first_day on, up to the last day
  // on which any changed: the days after it hold the last counts.
  std::vector<DayCounts> ends;
  // The machines whose first run took effect before FirstDayShown.
  std::size_t machines_before_first_day = 0;
};

struct FleetState;

// The history of the gathered fleet. `listed` tells, by the index of
// fleet.machines, which machines the --expect list names (ListedMachines);
// `never_seen` is the number of expected machines that no log speaks for.
FleetHistory HistoryOfFleet(const FleetState& fleet, const std::vector<bool>& listed,
                            std::size_t never_seen, bool expect_given);

// The counts at the end of a day from first_day to last_day.
const DayCounts& CountsAt(const FleetHistory& history, std::int64_t day);

// The days shown: from first_day to last_day; 0 when empty.
std::int64_t DaysShown(const FleetHistory& history);

// The year, month and day of a day: 2026-12-13.
struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
};
CalendarDate DateOfDay(std::int64_t day);
