/*
 * Lays the fleet history out as the chart's columns and finds the two days the chart marks. Days
 * are whole days counted from 1970-01-01, and DayOfDate and DateOfDay convert between those counts
 * and dates. ChartLayoutOf tries the groupings from finest to coarsest and keeps the first whose
 * column count fits MostChartColumns, then walks from the first day to the last, cutting columns
 * with NextColumnStart. ColumnOfDay searches those contiguous, ordered columns. HistoryMarksOf
 * scans the kept day-end counts forwards for the most repairs due, then backwards for the last
 * attention.
 */
#include "report/history_columns.h"

#include <algorithm>

#include "log_format/log_time.h"

namespace {

// The Monday on or before a day: 1970-01-01 was a Thursday.
std::int64_t WeekStart(std::int64_t day) {
  // Day 0 is a Thursday, so day + 3 mod 7 counts the days since Monday (Thursday gives 3). The
  // extra + 7 and % 7 keep the result non-negative before 1970, where % gives a negative
  // remainder: day -5 gives -2, then 5, so the week starts on day -10.
  const std::int64_t since_monday = ((day + 3) % 7 + 7) % 7;
  return day - since_monday;
}

// Months counted from year 0, so two dates subtract to the months between them: 2024-12 and
// 2025-01 differ by 1.
std::int64_t MonthNumber(const CalendarDate& date) {
  return std::int64_t{date.year} * 12 + date.month - 1;
}

// The first day of the column after the one that starts on `day`; a column
// of years counts its years from `first_year`.
std::int64_t NextColumnStart(const ChartLayout& layout, std::int64_t day, int first_year) {
  const CalendarDate date = DateOfDay(day);
  switch (layout.grouping) {
    case ChartGrouping::Day:
      return day + 1;
    case ChartGrouping::Week:
      return WeekStart(day) + 7;
    case ChartGrouping::Month:
      return date.month == 12 ? DayOfDate({date.year + 1, 1, 1})
                              : DayOfDate({date.year, date.month + 1, 1});
    case ChartGrouping::Years:
      break;
  }
  const std::int64_t years = layout.years_per_column;
  // Year columns are aligned to first_year in steps of `years`: with first_year 2000 and 3 years a
  // column, 2005 gives (5 / 3 + 1) * 3 = 6, so the next column starts in 2006.
  const std::int64_t next_year = first_year + ((date.year - first_year) / years + 1) * years;
  return DayOfDate({static_cast<int>(next_year), 1, 1});
}

}  // namespace

std::int64_t DayOfDate(const CalendarDate& date) {
  // The moment of its midnight in UTC, a whole number of days.
  return log_format::LogMomentSeconds({date.year, date.month, date.day, 0, 0, 0, false, 0}) / 86400;
}

ChartLayout ChartLayoutOf(const FleetHistory& history) {
  ChartLayout layout;
  if (history.empty) return layout;
  const std::int64_t first = history.first_day;
  const std::int64_t last = history.last_day;
  const CalendarDate first_date = DateOfDay(first);
  const CalendarDate last_date = DateOfDay(last);
  // Partial weeks and months at either end count as whole columns: a Wednesday to the next Tuesday
  // is 7 days but 2 weeks.
  if (DaysShown(history) <= MostChartColumns) {
    layout.grouping = ChartGrouping::Day;
  } else if ((WeekStart(last) - WeekStart(first)) / 7 + 1 <= MostChartColumns) {
    layout.grouping = ChartGrouping::Week;
  } else if (MonthNumber(last_date) - MonthNumber(first_date) + 1 <= MostChartColumns) {
    layout.grouping = ChartGrouping::Month;
  } else {
    layout.grouping = ChartGrouping::Years;
    const std::int64_t years = std::int64_t{last_date.year} - first_date.year + 1;
    // Rounds up so the years fit the bound: 250 years give (250 + 119) / 120 = 3 years a column,
    // at most 84 columns.
    layout.years_per_column = (years + MostChartColumns - 1) / MostChartColumns;
  }
  // Each column runs to the day before the next column's start, clipped to the last day, so the
  // columns cover first..last with no gap or overlap.
  for (std::int64_t start = first; start <= last;) {
    const std::int64_t end = std::min(NextColumnStart(layout, start, first_date.year) - 1, last);
    layout.columns.push_back({start, end});
    start = end + 1;
  }
  return layout;
}

std::size_t ColumnOfDay(const ChartLayout& layout, std::int64_t day) {
  // Finds the first column whose last day is not before `day`; because the columns are contiguous,
  // that column holds it. A day after the last column gives columns.size().
  const auto holding = std::lower_bound(
      layout.columns.begin(), layout.columns.end(), day,
      [](const ChartColumn& column, std::int64_t wanted) { return column.last_day < wanted; });
  return static_cast<std::size_t>(holding - layout.columns.begin());
}

HistoryMarks HistoryMarksOf(const FleetHistory& history) {
  HistoryMarks marks;
  if (history.empty) return marks;
  // The days past the counts kept hold the last counts: they add no new
  // most, and need attention as the last day shown does.
  const std::size_t kept =
      std::min(history.ends.size(), static_cast<std::size_t>(DaysShown(history)));
  for (std::size_t at = 0; at < kept; ++at) {
    const std::uint32_t due = RepairsDue(history.ends[at]);
    // The strict > keeps the earliest day of a tie, and a day with no repair due never sets the
    // mark, which then stays empty.
    if (due > marks.most_repairs) {
      marks.most_repairs = due;
      marks.most_repairs_day = history.first_day + static_cast<std::int64_t>(at);
    }
  }
  // Checked first so that a fleet still needing attention marks the last day shown, even past the
  // kept counts.
  const std::uint32_t at_the_end = NeedingAttention(CountsAt(history, history.last_day));
  if (at_the_end != 0) {
    marks.last_attention_day = history.last_day;
    marks.last_attention = at_the_end;
    return marks;
  }
  // Counts down from kept - 1 to 0 on an unsigned index. The first day with attention found from
  // the end is the last such day. None leaves the mark empty.
  for (std::size_t at = kept; at-- > 0;) {
    const std::uint32_t needing = NeedingAttention(history.ends[at]);
    if (needing != 0) {
      marks.last_attention_day = history.first_day + static_cast<std::int64_t>(at);
      marks.last_attention = needing;
      break;
    }
  }
  return marks;
}
