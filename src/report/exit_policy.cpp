#include "report/exit_policy.h"

#include <algorithm>
#include <vector>

#include "report/wording.h"

bool NeedsAttention(const MachineRow& row) {
  return !row.seen || row.stale || row.clock_ahead ||
         log_format::EntryOf(row.outcome).needs_attention;
}

int FleetExitStatus(const FleetReport& report) {
  return CountRows(report.rows).seen == 0 || report.tally.lines_in_wrong_file != 0 ||
                 std::any_of(report.rows.begin(), report.rows.end(), NeedsAttention)
             ? 1
             : 0;
}

namespace {

// The outcome's word, and its status where another outcome has the same word.
std::string OutcomeName(const log_format::OutcomeEntry& entry) {
  std::string name = entry.word;
  for (const log_format::OutcomeEntry& other : log_format::OutcomeTable) {
    if (&other != &entry && std::string_view(other.word) == entry.word) {
      return name + " with status " + std::to_string(entry.status);
    }
  }
  return name;
}

// "a", "a or b", "a, b or c"
std::string Alternatives(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i != 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text;
}

}  // namespace

// In step with FleetExitStatus and NeedsAttention above, and with the 2 that
// RunCatalogReport returns when it could not read or write all it was given.
std::string ExitStatusRule(std::size_t width) {
  std::vector<std::string> outcomes;
  for (const log_format::OutcomeEntry& entry : log_format::OutcomeTable) {
    if (entry.needs_attention) outcomes.push_back(OutcomeName(entry));
  }
  return Wrapped(
      "Exit status: 0 when some machine is seen and none needs attention; 1 when no "
      "machine is seen, a line is in the wrong file, or a machine is expected but "
      "unseen, stale, has its clock ahead, or its latest outcome is " +
          Alternatives(outcomes) +
          "; 2 when the command line is bad, a PATH cannot be read, or a *.log is not a "
          "regular file (the rest is still reported).",
      width);
}
