/*
 * Writes the history CSV into output.pending: a header, then one row for each day from first_day
 * through DaysShown days, each read through CountsAt. The unseen column appears in both header and
 * rows only when expect_given is set. Each row is drained before the next.
 */
#include "report/history_csv.h"

#include <cstdio>

#include "report/csv_report.h"
#include "report/wording.h"

std::string DayText(std::int64_t day) {
  const CalendarDate date = DateOfDay(day);
  char text[16];
  // A four-digit year gives 10 characters plus the terminator. snprintf cuts a longer text at the
  // buffer's end.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

void WriteHistoryCsv(const FleetHistory& history, ReportOutput& output) {
  std::string& out = output.pending;
  out += "date";
  for (const log_format::RunOutcome outcome : CountedOutcomes) {
    out += ',';
    AppendCsvField(out, log_format::OutcomeWord(outcome));
  }
  if (history.expect_given) {
    out += ',';
    out += UnseenWord;
  }
  out += "\r\n";
  for (std::int64_t day = history.first_day; day < history.first_day + DaysShown(history); ++day) {
    const DayCounts& counts = CountsAt(history, day);
    out += DayText(day);
    for (const log_format::RunOutcome outcome : CountedOutcomes) {
      out += ',';
      out += std::to_string(counts.outcomes[static_cast<std::size_t>(outcome)]);
    }
    if (history.expect_given) {
      out += ',';
      out += std::to_string(counts.unseen);
    }
    out += "\r\n";
    Drain(output);
  }
}
