#include "report/wording.h"

std::string_view RowOutcomeWord(const MachineRow& row) {
  return row.seen ? OutcomeWord(row.outcome) : "unseen";
}

std::string Counted(std::size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

std::string SeenAndReadSentence(const FleetReport& report) {
  const RowCounts counts = CountRows(report.rows);
  std::string facts = Counted(counts.seen, "machine") + " seen in " +
                      Counted(report.tally.lines_understood, "line") + " of " +
                      Counted(report.tally.files, "file");
  if (report.expect_given) facts += ", " + std::to_string(counts.unseen) + " expected but unseen";
  return facts;
}

std::string StaleTitle(const StaleRule& rule) {
  return "stale: latest run more than " + Counted(static_cast<std::size_t>(rule.days), "day") +
         " before " + UtcText(rule.now);
}

std::string ClockAheadTitle(std::int64_t now) {
  return "clock ahead: latest run dated more than 5 minutes after " + UtcText(now);
}
