#pragma once

// The fleet's history (fleet_history.h) laid out as the page's chart: its
// columns, and the two days it marks.
//
// A column is a day while the days shown fit MostChartColumns; past that a
// week (Monday to Sunday), then a calendar month, then a calendar year, then
// as many years as keep the columns within the bound, however long the span
// (a clock set to 9999 makes one of eight thousand years). A column shows the
// counts at the end of its last day shown: the first and the last column may
// hold fewer days than the others.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "report/fleet_history.h"

// The most columns the chart draws and its table lists.
inline constexpr std::int64_t MostChartColumns = 120;

enum class ChartGrouping { Day, Week, Month, Years };

// The days a column stands for; it shows the counts at the end of last_day.
struct ChartColumn {
  std::int64_t first_day = 0;
  std::int64_t last_day = 0;
};

struct ChartLayout {
  ChartGrouping grouping = ChartGrouping::Day;
  std::int64_t years_per_column = 1;  // of ChartGrouping::Years
  std::vector<ChartColumn> columns;   // oldest first; none when the history is empty
};

ChartLayout ChartLayoutOf(const FleetHistory& history);

// The column that holds a day shown.
std::size_t ColumnOfDay(const ChartLayout& layout, std::int64_t day);

// The days the chart marks.
struct HistoryMarks {
  // The first day at whose end the most machines had a repair due (RepairsDue);
  // none when no day had one.
  std::optional<std::int64_t> most_repairs_day;
  std::uint32_t most_repairs = 0;
  // The last day at whose end some machine needed attention
  // (NeedingAttention), and how many; none when no day had one. The last day
  // shown when the fleet still needs attention.
  std::optional<std::int64_t> last_attention_day;
  std::uint32_t last_attention = 0;
};

HistoryMarks HistoryMarksOf(const FleetHistory& history);

// The day that a date names, the inverse of DateOfDay.
std::int64_t DayOfDate(const CalendarDate& date);
