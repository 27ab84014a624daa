#include "report/fleet_history.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "report/fleet_gathering.h"

namespace {

// A record's first word:
//   bit 31       1: an extended record, three more words follow: the day
//                (int32), and the moment (int64, low word first)
//   bits 27-30   the outcome
//   bits 17-26   (compact) days after the record before it, 0 to 1023
//   bits 0-16    (compact) the moment's seconds after the day's start
constexpr std::uint32_t ExtendedBit = 1u << 31;
constexpr int OutcomeShift = 27;
constexpr int DaysShift = 17;
constexpr std::int64_t MostDaysAfter = (1 << (OutcomeShift - DaysShift)) - 1;
constexpr std::uint32_t SecondsMask = (1u << DaysShift) - 1;
static_assert(86400 <= SecondsMask + 1, "a day's seconds fit a compact record");
static_assert(log_format::OutcomeCount <= (1 << (31 - OutcomeShift)), "an outcome fits its bits");

std::int64_t FloorDivide(std::int64_t value, std::int64_t by) {
  return value / by - (value % by != 0 && (value < 0) != (by < 0) ? 1 : 0);
}

void AppendRecord(std::vector<std::uint32_t>& words, std::int64_t base_day,
                  const HistoryRecord& record, int offset_minutes) {
  const auto outcome = static_cast<std::uint32_t>(record.outcome) << OutcomeShift;
  const std::int64_t after = record.day - base_day;
  const std::int64_t seconds = record.moment - DayStart(record.day, offset_minutes);
  if (words.size() + 4 > words.capacity()) {
    // Grown by half, not doubled: a year of daily runs keeps at most a third
    // more room than it fills.
    words.reserve(words.capacity() + words.capacity() / 2 + 4);
  }
  if (after >= 0 && after <= MostDaysAfter && seconds >= 0 && seconds < 86400) {
    words.push_back(outcome | static_cast<std::uint32_t>(after) << DaysShift |
                    static_cast<std::uint32_t>(seconds));
    return;
  }
  const auto moment = static_cast<std::uint64_t>(record.moment);
  words.push_back(ExtendedBit | outcome);
  words.push_back(static_cast<std::uint32_t>(static_cast<std::int32_t>(record.day)));
  words.push_back(static_cast<std::uint32_t>(moment));
  words.push_back(static_cast<std::uint32_t>(moment >> 32));
}

// Reads the records one by one.
struct RecordCursor {
  const std::vector<std::uint32_t>& words;
  int offset_minutes;
  std::size_t at = 0;
  HistoryRecord record = {};

  bool Next() {
    if (at == words.size()) return false;
    const std::uint32_t first = words[at++];
    record.outcome = static_cast<log_format::RunOutcome>((first & ~ExtendedBit) >> OutcomeShift);
    if ((first & ExtendedBit) != 0) {
      record.day = static_cast<std::int32_t>(words[at]);
      record.moment = static_cast<std::int64_t>(std::uint64_t{words[at + 1]} |
                                                std::uint64_t{words[at + 2]} << 32);
      at += 3;
      return true;
    }
    record.day += (first >> DaysShift) & static_cast<std::uint32_t>(MostDaysAfter);
    record.moment = DayStart(record.day, offset_minutes) + (first & SecondsMask);
    return true;
  }
};

// Of a machine's run kept from the files read before and a later file's run,
// the one the gathering keeps: one that tells the state, then the later
// moment, the later file's on equal moments.
const HistoryRecord& LatestOf(const HistoryRecord& older, const HistoryRecord& newer) {
  return ReplacesRun(newer.outcome, older.outcome, newer.moment >= older.moment) ? newer : older;
}

}  // namespace

std::int64_t DayOf(std::int64_t moment, int offset_minutes) {
  return FloorDivide(moment + std::int64_t{offset_minutes} * 60, 86400);
}

std::int64_t DayStart(std::int64_t day, int offset_minutes) {
  return day * 86400 - std::int64_t{offset_minutes} * 60;
}

void RecordLatestRun(MachineHistory& history, const HistoryRecord& run, int offset_minutes) {
  if (!history.words.empty() && run.day == history.last_day) {
    history.words.resize(history.last_at);
  } else {
    history.base_day = history.last_day;
    history.last_day = run.day;
    history.last_at = static_cast<std::uint32_t>(history.words.size());
  }
  AppendRecord(history.words, history.base_day, run, offset_minutes);
}

void ForEachRecord(const MachineHistory& history, int offset_minutes,
                   const std::function<void(const HistoryRecord&)>& take) {
  RecordCursor cursor{history.words, offset_minutes};
  while (cursor.Next()) take(cursor.record);
}

void MergeHistory(MachineHistory& kept, MachineHistory& file, int offset_minutes) {
  if (file.words.empty()) return;
  if (kept.words.empty()) {
    kept = std::move(file);
    kept.words.shrink_to_fit();
    file = MachineHistory{};
    return;
  }
  RecordCursor newer{file.words, offset_minutes};
  newer.Next();
  if (newer.record.day > kept.last_day) {
    // The usual case, one log after another: every run of the file comes
    // after the kept ones, so each is weighed against the kept's last run,
    // and the records are added in place.
    RecordCursor last{kept.words, offset_minutes, kept.last_at, {kept.base_day}};
    last.Next();
    HistoryRecord written = last.record;
    // Room for the file's records as they are, and for the few words a
    // record may take more.
    kept.words.reserve(kept.words.size() + file.words.size() + 3);
    do {
      HistoryRecord latest = LatestOf(last.record, newer.record);
      if (latest.moment == written.moment && latest.outcome == written.outcome) continue;
      latest.day = newer.record.day;
      RecordLatestRun(kept, latest, offset_minutes);
      written = latest;
    } while (newer.Next());
    file = MachineHistory{};
    return;
  }
  MachineHistory merged;
  merged.words.reserve(kept.words.size() + file.words.size());
  RecordCursor older{kept.words, offset_minutes};
  bool older_left = older.Next();
  bool newer_left = true;  // at the file's first record
  // Each side's latest run by the end of the day, once it has one.
  std::optional<HistoryRecord> older_run;
  std::optional<HistoryRecord> newer_run;
  std::optional<HistoryRecord> written;
  while (older_left || newer_left) {
    const std::int64_t day = !newer_left   ? older.record.day
                             : !older_left ? newer.record.day
                                           : std::min(older.record.day, newer.record.day);
    if (older_left && older.record.day == day) {
      older_run = older.record;
      older_left = older.Next();
    }
    if (newer_left && newer.record.day == day) {
      newer_run = newer.record;
      newer_left = newer.Next();
    }
    HistoryRecord latest = !older_run   ? *newer_run
                           : !newer_run ? *older_run
                                        : LatestOf(*older_run, *newer_run);
    if (written && written->moment == latest.moment && written->outcome == latest.outcome) continue;
    latest.day = day;
    RecordLatestRun(merged, latest, offset_minutes);
    written = latest;
  }
  merged.words.shrink_to_fit();
  kept = std::move(merged);
  file = MachineHistory{};
}

std::uint32_t NeedingAttention(const DayCounts& counts) {
  std::uint32_t machines = counts.unseen;
  for (const log_format::OutcomeEntry& entry : log_format::OutcomeTable) {
    if (entry.needs_attention || !entry.tells_state) {
      machines += counts.outcomes[static_cast<std::size_t>(entry.outcome)];
    }
  }
  return machines;
}

std::uint32_t RepairsDue(const DayCounts& counts) {
  std::uint32_t machines = 0;
  for (const log_format::OutcomeEntry& entry : log_format::OutcomeTable) {
    if (log_format::IsRepairDue(entry.outcome)) {
      machines += counts.outcomes[static_cast<std::size_t>(entry.outcome)];
    }
  }
  return machines;
}

const DayCounts& CountsAt(const FleetHistory& history, std::int64_t day) {
  const auto at = static_cast<std::size_t>(day - history.first_day);
  return at < history.ends.size() ? history.ends[at] : history.ends.back();
}

std::int64_t DaysShown(const FleetHistory& history) {
  return history.empty ? 0 : history.last_day - history.first_day + 1;
}

CalendarDate DateOfDay(std::int64_t day) {
  // Days since 1970-01-01 to the proleptic Gregorian calendar.
  const std::int64_t shifted = day + 719468;
  const std::int64_t era = FloorDivide(shifted, 146097);
  const std::int64_t day_of_era = shifted - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t month_index = (5 * day_of_year + 2) / 153;
  CalendarDate date;
  date.day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
  date.month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
  date.year = static_cast<int>(year_of_era + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

FleetHistory HistoryOfFleet(const FleetState& fleet, const std::vector<bool>& listed,
                            std::size_t never_seen, bool expect_given) {
  FleetHistory history;
  history.clock = fleet.clock;
  history.expect_given = expect_given;
  const int offset = fleet.clock.offset_minutes;
  history.last_day = DayOf(fleet.clock.now, offset);
  // The span of the days on which some machine's latest run changed.
  std::int64_t first_change = history.last_day;
  std::int64_t last_change = std::numeric_limits<std::int64_t>::min();
  for (const MachineState& machine : fleet.machines) {
    RecordCursor cursor{machine.history.words, offset};
    if (!cursor.Next()) continue;
    first_change = std::min(first_change, cursor.record.day);
    last_change = std::max(last_change, machine.history.last_day);
    if (cursor.record.day < FirstDayShown) ++history.machines_before_first_day;
  }
  if (last_change == std::numeric_limits<std::int64_t>::min()) return history;
  history.empty = false;
  history.first_day = std::max(first_change, std::min(FirstDayShown, history.last_day));
  // What changed on each day, then the counts at each day's end.
  constexpr std::size_t UnseenColumn = log_format::OutcomeCount;
  std::vector<std::array<std::int32_t, UnseenColumn + 1>> changes(
      static_cast<std::size_t>(std::max(last_change, history.first_day) - history.first_day + 1));
  std::int64_t expected = static_cast<std::int64_t>(never_seen);
  for (std::size_t i = 0; i < fleet.machines.size(); ++i) {
    const bool is_listed = i < listed.size() && listed[i];
    if (is_listed) ++expected;
    RecordCursor cursor{fleet.machines[i].history.words, offset};
    bool first = true;
    std::size_t counted = 0;
    while (cursor.Next()) {
      const auto column =
          static_cast<std::size_t>(log_format::FirstOutcomeWithSameWord(cursor.record.outcome));
      if (!first && column == counted) continue;
      auto& change = changes[static_cast<std::size_t>(
          std::max(cursor.record.day, history.first_day) - history.first_day)];
      if (first) {
        if (is_listed) --change[UnseenColumn];
      } else {
        --change[counted];
      }
      ++change[column];
      counted = column;
      first = false;
    }
  }
  history.ends.resize(changes.size());
  std::array<std::int64_t, UnseenColumn + 1> running{};
  running[UnseenColumn] = expect_given ? expected : 0;
  for (std::size_t day = 0; day < changes.size(); ++day) {
    for (std::size_t column = 0; column <= UnseenColumn; ++column) {
      running[column] += changes[day][column];
    }
    DayCounts& ends = history.ends[day];
    for (std::size_t column = 0; column < UnseenColumn; ++column) {
      ends.outcomes[column] = static_cast<std::uint32_t>(running[column]);
    }
    ends.unseen = static_cast<std::uint32_t>(running[UnseenColumn]);
  }
  return history;
}
