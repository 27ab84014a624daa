#include "report/wording.h"

std::string_view RowOutcomeWord(const MachineRow& row) {
  return row.seen ? OutcomeWord(row.outcome) : "unseen";
}

std::string Counted(std::size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

std::string ReadFacts(const FleetReport& report) {
  std::string facts = Counted(report.rows.size() - report.unseen, "machine") + " seen in " +
                      Counted(report.tally.lines_understood, "line") + " of " +
                      Counted(report.tally.files, "file");
  if (report.expect_given) facts += ", " + std::to_string(report.unseen) + " expected but unseen";
  return facts;
}
