// The chart's layout of the fleet's history: its columns follow the calendar
// (days, then weeks from Monday, months, years) and stay within their bound
// however long the span; the days it marks are the first with the most
// repairs due and the last on which anything needed attention.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "report/history_columns.h"
#include "report/history_csv.h"
#include "report/wording.h"

namespace {

using log_format::RunOutcome;

// Day count of a calendar date; the last layout test pins 1970-01-01 to day 0 and 2000-01-01 to
// FirstDayShown.
std::int64_t Day(int year, int month, int day) {
  return DayOfDate({year, month, day});
}

// A history over first_day to last_day, marked non-empty, with ends holding one default DayCounts;
// the layout cases use only the span, while the marks cases replace ends with their own days.
FleetHistory Span(std::int64_t first_day, std::int64_t last_day) {
  FleetHistory history;
  history.empty = false;
  history.first_day = first_day;
  history.last_day = last_day;
  history.ends.resize(1);
  return history;
}

TEST(ChartLayout, ColumnsFollowTheCalendarAndStayWithinTheirBound) {
  struct Case {
    const char* span;
    std::int64_t first_day;
    std::int64_t last_day;
    ChartGrouping grouping;
    // In these cases this is above 1 only where one year per column would give more than
    // MostChartColumns columns.
    std::int64_t years_per_column;
    std::size_t columns;
    ChartColumn first_column;
    ChartColumn last_column;
  };
  // Worked bounds, taking the bound as 120 as the case names and the 9999 case show. 2026-08-17 to
  // 2026-12-14 is 15+30+31+30+14 = 120 days, so it still gets days, while one day earlier needs
  // weeks. 2000 to 9999 is 8000 years: 66 per column would need 122 columns, 67 needs 120, and the
  // last starts at 2000+119×67 = 9973. Years 1 to 1969 at 16 per column need 124 columns, at 17
  // they need 116, and the last starts at 1+115×17 = 1956.
  const Case cases[] = {
      {"one day",
       Day(2026, 12, 14),
       Day(2026, 12, 14),
       ChartGrouping::Day,
       1,
       1,
       {Day(2026, 12, 14), Day(2026, 12, 14)},
       {Day(2026, 12, 14), Day(2026, 12, 14)}},
      {"as many days as the bound",
       Day(2026, 8, 17),
       Day(2026, 12, 14),
       ChartGrouping::Day,
       1,
       120,
       {Day(2026, 8, 17), Day(2026, 8, 17)},
       {Day(2026, 12, 14), Day(2026, 12, 14)}},
      // From a Sunday: its week is that one day.
      {"a day past the bound",
       Day(2026, 8, 16),
       Day(2026, 12, 14),
       ChartGrouping::Week,
       1,
       19,
       {Day(2026, 8, 16), Day(2026, 8, 16)},
       {Day(2026, 12, 14), Day(2026, 12, 14)}},
      {"two years, Monday to Monday",
       Day(2024, 12, 16),
       Day(2026, 12, 14),
       ChartGrouping::Week,
       1,
       105,
       {Day(2024, 12, 16), Day(2024, 12, 22)},
       {Day(2026, 12, 14), Day(2026, 12, 14)}},
      {"three years",
       Day(2024, 1, 15),
       Day(2026, 12, 14),
       ChartGrouping::Month,
       1,
       36,
       {Day(2024, 1, 15), Day(2024, 1, 31)},
       {Day(2026, 12, 1), Day(2026, 12, 14)}},
      {"a leap February",
       Day(2021, 2, 10),
       Day(2028, 2, 29),
       ChartGrouping::Month,
       1,
       85,
       {Day(2021, 2, 10), Day(2021, 2, 28)},
       {Day(2028, 2, 1), Day(2028, 2, 29)}},
      {"from the first day shown",
       FirstDayShown,
       Day(2026, 12, 14),
       ChartGrouping::Years,
       1,
       27,
       {FirstDayShown, Day(2000, 12, 31)},
       {Day(2026, 1, 1), Day(2026, 12, 14)}},
      {"to a report dated 9999",
       FirstDayShown,
       Day(9999, 12, 31),
       ChartGrouping::Years,
       67,
       120,
       {FirstDayShown, Day(2066, 12, 31)},
       {Day(9973, 1, 1), Day(9999, 12, 31)}},
      {"before 1970",
       Day(1, 1, 1),
       Day(1969, 12, 31),
       ChartGrouping::Years,
       17,
       116,
       {Day(1, 1, 1), Day(17, 12, 31)},
       {Day(1956, 1, 1), Day(1969, 12, 31)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.span);
    const ChartLayout layout = ChartLayoutOf(Span(c.first_day, c.last_day));
    EXPECT_EQ(layout.grouping, c.grouping);
    EXPECT_EQ(layout.years_per_column, c.years_per_column);
    ASSERT_EQ(layout.columns.size(), c.columns);
    // Holds for every span, the 8000-year one included.
    ASSERT_LE(layout.columns.size(), static_cast<std::size_t>(MostChartColumns));
    // Only builds the failure message, both ranges as DayText, because columns are compared field
    // by field below.
    const auto same = [](const ChartColumn& got, const ChartColumn& want) {
      return DayText(got.first_day) + " to " + DayText(got.last_day) +
             " == " + DayText(want.first_day) + " to " + DayText(want.last_day);
    };
    EXPECT_TRUE(layout.columns.front().first_day == c.first_column.first_day &&
                layout.columns.front().last_day == c.first_column.last_day)
        << same(layout.columns.front(), c.first_column);
    EXPECT_TRUE(layout.columns.back().first_day == c.last_column.first_day &&
                layout.columns.back().last_day == c.last_column.last_day)
        << same(layout.columns.back(), c.last_column);
    // Every day in one column, in order.
    std::int64_t next = c.first_day;
    // Contiguity: each column must start the day after the previous one ended, so no day is
    // skipped or shown twice. ColumnOfDay must map both end days back to the column's index, taken
    // as the pointer difference from the vector's start.
    for (const ChartColumn& column : layout.columns) {
      ASSERT_EQ(column.first_day, next) << DayText(column.first_day);
      ASSERT_LE(column.first_day, column.last_day);
      EXPECT_EQ(ColumnOfDay(layout, column.first_day), &column - layout.columns.data());
      EXPECT_EQ(ColumnOfDay(layout, column.last_day), &column - layout.columns.data());
      next = column.last_day + 1;
    }
    // The last column ends exactly on the span's last day.
    EXPECT_EQ(next, c.last_day + 1);
  }
}

TEST(ChartLayout, NoColumnWithoutAHistory) {
  // A value-initialized FleetHistory gives no columns rather than one.
  EXPECT_TRUE(ChartLayoutOf(FleetHistory{}).columns.empty());
}

TEST(ChartLayout, ADateIsTheDayItNames) {
  EXPECT_EQ(DayOfDate({2000, 1, 1}), FirstDayShown);
  EXPECT_EQ(DayOfDate({1970, 1, 1}), 0);
  // Round-trips every 97th day from year 0 to 9999, so negative days before 1970 and days before
  // FirstDayShown are covered as well.
  for (std::int64_t day = DayOfDate({0, 1, 1}); day <= DayOfDate({9999, 12, 31}); day += 97) {
    ASSERT_EQ(DayOfDate(DateOfDay(day)), day) << DayText(day);
  }
}

// outcomes is indexed by the RunOutcome's numeric value; outcomes not listed keep DayCounts'
// defaults, and unseen is set apart from them.
DayCounts Counts(std::initializer_list<std::pair<RunOutcome, std::uint32_t>> outcomes,
                 std::uint32_t unseen = 0) {
  DayCounts counts;
  for (const auto& [outcome, machines] : outcomes) {
    counts.outcomes[static_cast<std::size_t>(outcome)] = machines;
  }
  counts.unseen = unseen;
  return counts;
}

TEST(HistoryMarks, TheFirstDayOfTheMostRepairsDueAndTheLastDayNeedingAttention) {
  // An arbitrary first day; only offsets from it matter.
  constexpr std::int64_t First = 20000;
  struct Case {
    const char* history;
    // One DayCounts per day from First. days_shown may run past the last entry, and as the second
    // case shows, that entry still counts on the days after it.
    std::vector<DayCounts> ends;
    std::int64_t days_shown;
    std::optional<std::int64_t> most_repairs_day;
    std::uint32_t most_repairs;
    std::optional<std::int64_t> last_attention_day;
    std::uint32_t last_attention;
  };
  // In the first case, days First+1 and First+2 each have two repairs due, one Missing and one
  // Partial, more than any other day, and the tie goes to the earlier day. First+3 has one Error
  // and is the last day needing attention, since First+4 and the five days after it hold only
  // Created and Completed.
  const Case cases[] = {
      {"repairs due held for days, the first of them marked; an error repaired after",
       {Counts({{RunOutcome::Missing, 1}, {RunOutcome::Present, 1}}),
        Counts({{RunOutcome::Missing, 1}, {RunOutcome::Partial, 1}}),
        Counts({{RunOutcome::Missing, 1}, {RunOutcome::Partial, 1}}),
        Counts({{RunOutcome::Created, 1}, {RunOutcome::Error, 1}}),
        Counts({{RunOutcome::Created, 1}, {RunOutcome::Completed, 1}})},
       10,
       First + 1,
       2,
       First + 3,
       1},
      {"unseen to the last day shown, past the last change",
       {Counts({{RunOutcome::Present, 2}}, 1)},
       30,
       std::nullopt,
       0,
       First + 29,
       1},
      {"a usage error and a /? run alone need attention; nothing since",
       {Counts({{RunOutcome::UsageError, 1}, {RunOutcome::UsageAsked, 1}}),
        Counts({{RunOutcome::Present, 2}})},
       2,
       std::nullopt,
       0,
       First,
       2},
      {"nothing ever needed attention",
       {Counts({{RunOutcome::Present, 2}, {RunOutcome::NotTarget, 1}})},
       5,
       std::nullopt,
       0,
       std::nullopt,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.history);
    // Days shown run from First to First+days_shown-1, so First+29 is the last of 30.
    FleetHistory history = Span(First, First + c.days_shown - 1);
    history.ends = c.ends;
    const HistoryMarks marks = HistoryMarksOf(history);
    EXPECT_EQ(marks.most_repairs_day, c.most_repairs_day);
    EXPECT_EQ(marks.most_repairs, c.most_repairs);
    EXPECT_EQ(marks.last_attention_day, c.last_attention_day);
    EXPECT_EQ(marks.last_attention, c.last_attention);
  }
}

TEST(HistoryWording, TheOffsetOfTheDays) {
  const std::pair<int, const char*> cases[] = {
      {0, "UTC"}, {60, "UTC+01:00"}, {-300, "UTC-05:00"}, {330, "UTC+05:30"}, {-570, "UTC-09:30"}};
  // Zero minutes gives bare UTC; any other offset gives a sign and two-digit hours and minutes, so
  // -570 becomes -09:30.
  for (const auto& [minutes, name] : cases) EXPECT_EQ(OffsetName(minutes), name) << minutes;
}

}  // namespace
