#include "report/history_chart.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "report/history_columns.h"
#include "report/html_report.h"
#include "report/outcome_colors.h"
#include "report/wording.h"

namespace {

// The chart's geometry, in CSS pixels. Above the plot, a row for each mark's
// label; left of it the count scale; under it the dates.
constexpr double MarkRowHeight = 16;
constexpr double PlotTop = 2 * MarkRowHeight + 8;
constexpr double PlotHeight = 200;
constexpr double PlotBottom = PlotTop + PlotHeight;
constexpr double ChartHeight = PlotBottom + 24;
constexpr double PlotLeft = 56;
constexpr double RightMargin = 40;  // half a date under the last column
constexpr double WidestPlot = 900;
// A column of a short history is no wider than this: one day is a bar, not
// the page's width.
constexpr double WidestPitch = 64;
// Room for the marks' labels however few the columns.
constexpr double NarrowestChart = 460;
// The room a date under the axis takes.
constexpr double DateLabelPitch = 84;

// One outcome's slice of a column, in the bar's order.
struct Slice {
  std::string_view word;
  std::uint32_t count;
  std::string_view color;
};

std::vector<Slice> SlicesOf(const DayCounts& counts, bool expect_given) {
  std::vector<Slice> slices;
  for (const log_format::RunOutcome outcome : CountedOutcomes) {
    slices.push_back({log_format::OutcomeWord(outcome),
                      counts.outcomes[static_cast<std::size_t>(outcome)], ColorOf(outcome)});
  }
  if (expect_given) slices.push_back({UnseenWord, counts.unseen, UnseenColor});
  return slices;
}

std::uint64_t TotalOf(const std::vector<Slice>& slices) {
  std::uint64_t total = 0;
  for (const Slice& slice : slices) total += slice.count;
  return total;
}

// The step of the count scale: 1, 2 or 5 times a power of ten, at most four
// steps to the largest column.
std::uint64_t ScaleStep(std::uint64_t largest) {
  for (std::uint64_t power = 1;; power *= 10) {
    for (const std::uint64_t step : {power, 2 * power, 5 * power}) {
      if (step * 4 >= largest) return step;
    }
  }
}

// A coordinate with at most one decimal.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string number = text;
  if (number.ends_with(".0")) number.resize(number.size() - 2);
  return number;
}

void AppendAttribute(std::string& out, std::string_view name, double value) {
  out += ' ';
  out += name;
  out += "=\"" + Number(value) + "\"";
}

void AppendText(std::string& out, std::string_view text_class, double x, double y,
                std::string_view anchor, std::string_view text) {
  out += "<text";
  if (!text_class.empty()) out += " class=\"" + std::string(text_class) + "\"";
  AppendAttribute(out, "x", x);
  AppendAttribute(out, "y", y);
  out += " text-anchor=\"";
  out += anchor;
  out += "\">";
  AppendHtmlText(out, text);
  out += "</text>";
}

void AppendLine(std::string& out, std::string_view line_class, double x1, double y1, double x2,
                double y2) {
  out += "<line class=\"";
  out += line_class;
  out += "\"";
  AppendAttribute(out, "x1", x1);
  AppendAttribute(out, "y1", y1);
  AppendAttribute(out, "x2", x2);
  AppendAttribute(out, "y2", y2);
  out += "/>";
}

// The column's tooltip: its days, then each count, a line each.
void AppendColumnTitle(std::string& out, const ChartLayout& layout, const ChartColumn& column,
                       const std::vector<Slice>& slices) {
  out += "<title>";
  AppendHtmlText(out, ColumnDays(layout, column));
  for (const Slice& slice : slices) {
    out += '\n';
    AppendHtmlText(out, slice.word);
    out += ": " + std::to_string(slice.count);
  }
  out += "</title>";
}

// Where the chart draws its columns.
struct Plot {
  double pitch = 0;  // from one column to the next
  double bar = 0;    // a column's width
  double width = 0;  // the whole chart's
  double count_height = 0;

  double Center(std::size_t column) const {
    return PlotLeft + (static_cast<double>(column) + 0.5) * pitch;
  }
};

// A mark above a column: a label in its row, a line down to the column's top.
struct Mark {
  std::string_view mark_class;
  std::size_t column = 0;
  std::string label;
};

// The label reads away from the chart's middle, ending or starting at the
// line. Of two marks, the one farther from the middle takes the upper row, so
// that the other's label cannot cross its line.
void AppendMarks(std::string& out, const Plot& plot, std::vector<Mark> marks,
                 const std::vector<double>& column_tops) {
  const double middle = plot.width / 2;
  const auto from_middle = [&plot, middle](const Mark& mark) {
    const double x = plot.Center(mark.column);
    return x < middle ? middle - x : x - middle;
  };
  std::stable_sort(marks.begin(), marks.end(), [&from_middle](const Mark& a, const Mark& b) {
    return from_middle(a) > from_middle(b);
  });
  double label_y = MarkRowHeight - 4;
  for (const Mark& mark : marks) {
    const double x = plot.Center(mark.column);
    const bool left_half = x < middle;
    AppendText(out, mark.mark_class, left_half ? x - 3 : x + 3, label_y,
               left_half ? "start" : "end", mark.label);
    const double tip = column_tops[mark.column] - 2;
    AppendLine(out, mark.mark_class, x, label_y + 4, x, tip - 5);
    out += "<polygon class=\"";
    out += mark.mark_class;
    out += "\" points=\"" + Number(x - 4) + "," + Number(tip - 6) + " " + Number(x + 4) + "," +
           Number(tip - 6) + " " + Number(x) + "," + Number(tip) + "\"/>";
    label_y += MarkRowHeight;
  }
}

void AppendChart(std::string& out, const FleetHistory& history, const ChartLayout& layout,
                 const HistoryMarks& marks) {
  const std::size_t columns = layout.columns.size();
  std::vector<std::vector<Slice>> slices;
  std::uint64_t largest = 1;
  for (const ChartColumn& column : layout.columns) {
    slices.push_back(SlicesOf(CountsAt(history, column.last_day), history.expect_given));
    largest = std::max(largest, TotalOf(slices.back()));
  }
  const std::uint64_t step = ScaleStep(largest);
  const std::uint64_t top = (largest + step - 1) / step * step;

  Plot plot;
  plot.pitch = std::min(WidestPitch, WidestPlot / static_cast<double>(columns));
  // A gap between columns while they are wide enough to spare one.
  plot.bar = plot.pitch >= 6 ? plot.pitch * 0.8 : plot.pitch >= 3 ? plot.pitch - 1 : plot.pitch;
  plot.width =
      std::max(NarrowestChart, PlotLeft + plot.pitch * static_cast<double>(columns) + RightMargin);
  plot.count_height = PlotHeight / static_cast<double>(top);
  const double plot_right = PlotLeft + plot.pitch * static_cast<double>(columns);

  out += "<svg class=\"history\"";
  AppendAttribute(out, "width", plot.width);
  AppendAttribute(out, "height", ChartHeight);
  out += " viewBox=\"0 0 " + Number(plot.width) + " " + Number(ChartHeight) +
         "\" role=\"img\" aria-label=\"";
  AppendHtmlText(out, HistoryHeading);
  out += "\">\n";
  // The count scale.
  for (std::uint64_t count = 0; count <= top; count += step) {
    const double y = PlotBottom - static_cast<double>(count) * plot.count_height;
    AppendLine(out, count == 0 ? "axis" : "grid", PlotLeft, y, plot_right, y);
    AppendText(out, {}, PlotLeft - 6, y + 4, "end", std::to_string(count));
  }
  out += "\n";
  // The columns, each slice at least a pixel high so that one machine shows.
  std::vector<double> column_tops(columns, PlotBottom);
  for (std::size_t at = 0; at < columns; ++at) {
    out += "<g>";
    AppendColumnTitle(out, layout, layout.columns[at], slices[at]);
    out += "<rect class=\"hit\"";
    AppendAttribute(out, "x", PlotLeft + static_cast<double>(at) * plot.pitch);
    AppendAttribute(out, "y", PlotTop);
    AppendAttribute(out, "width", plot.pitch);
    AppendAttribute(out, "height", PlotHeight);
    out += "/>";
    double y = PlotBottom;
    for (const Slice& slice : slices[at]) {
      if (slice.count == 0) continue;
      const double height = std::max(1.0, static_cast<double>(slice.count) * plot.count_height);
      y -= height;
      out += "<rect";
      AppendAttribute(out, "x", plot.Center(at) - plot.bar / 2);
      AppendAttribute(out, "y", y);
      AppendAttribute(out, "width", plot.bar);
      AppendAttribute(out, "height", height);
      out += " fill=\"";
      out += slice.color;
      out += "\"/>";
    }
    column_tops[at] = y;
    out += "</g>\n";
  }
  // A few dates, counted back from the last column so that the last day
  // always has its own.
  const auto label_step =
      std::max<std::size_t>(1, static_cast<std::size_t>(DateLabelPitch / plot.pitch + 0.999));
  for (std::size_t at = columns; at-- > 0;) {
    if ((columns - 1 - at) % label_step != 0) continue;
    const double x = plot.Center(at);
    AppendLine(out, "axis", x, PlotBottom, x, PlotBottom + 4);
    AppendText(out, {}, x, PlotBottom + 16, "middle", AxisLabel(layout, layout.columns[at]));
  }
  out += "\n";
  std::vector<Mark> shown;
  if (marks.most_repairs_day) {
    shown.push_back(
        {"repairs", ColumnOfDay(layout, *marks.most_repairs_day), MostRepairsMark(marks)});
  }
  // The last day shown needs no mark: the sentence under the chart says that
  // the fleet still needs attention.
  if (marks.last_attention_day && *marks.last_attention_day != history.last_day) {
    shown.push_back(
        {"attention", ColumnOfDay(layout, *marks.last_attention_day), LastAttentionMark(marks)});
  }
  AppendMarks(out, plot, std::move(shown), column_tops);
  out += "</svg>\n";
}

void AppendLegend(std::string& out, const FleetHistory& history) {
  out += "<ul class=\"legend\">";
  for (const Slice& slice : SlicesOf(DayCounts{}, history.expect_given)) {
    out += "<li><i style=\"background:";
    out += slice.color;
    out += "\"></i>";
    AppendHtmlText(out, slice.word);
    out += "</li>";
  }
  out += "</ul>\n";
}

void AppendSentence(std::string& out, const std::string& sentence) {
  out += "<p class=\"chart\">";
  AppendHtmlText(out, sentence);
  out += "</p>\n";
}

void AppendCountsTable(std::string& out, const FleetHistory& history, const ChartLayout& layout) {
  out += "<details><summary>";
  AppendHtmlText(out, HistoryTableSummary(layout));
  out += "</summary>\n<table class=\"history\">\n<tr><th>";
  out += layout.grouping == ChartGrouping::Day ? "date" : "days";
  out += "</th>";
  for (const Slice& slice : SlicesOf(DayCounts{}, history.expect_given)) {
    out += "<th>";
    AppendHtmlText(out, slice.word);
    out += "</th>";
  }
  out += "</tr>\n";
  for (const ChartColumn& column : layout.columns) {
    out += "<tr><td>";
    AppendHtmlText(out, ColumnDays(layout, column));
    out += "</td>";
    for (const Slice& slice : SlicesOf(CountsAt(history, column.last_day), history.expect_given)) {
      out += "<td class=\"n\">" + std::to_string(slice.count) + "</td>";
    }
    out += "</tr>\n";
  }
  out += "</table>\n</details>\n";
}

}  // namespace

void AppendHistoryChart(std::string& out, const FleetHistory& history) {
  out += "<h2>";
  AppendHtmlText(out, HistoryHeading);
  out += "</h2>\n";
  if (history.empty) {
    AppendSentence(out, std::string(NoHistorySentence));
    return;
  }
  const ChartLayout layout = ChartLayoutOf(history);
  const HistoryMarks marks = HistoryMarksOf(history);
  AppendChart(out, history, layout, marks);
  AppendLegend(out, history);
  AppendSentence(out, ChartColumnsSentence(layout, history));
  AppendSentence(out, MostRepairsDueSentence(marks));
  AppendSentence(out, LastAttentionSentence(marks, history.last_day));
  if (history.machines_before_first_day != 0) {
    AppendSentence(out, BeforeFirstDaySentence(history.machines_before_first_day));
  }
  AppendCountsTable(out, history, layout);
}
