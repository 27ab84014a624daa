#include "report/exit_policy.h"

#include <algorithm>

bool NeedsAttention(const MachineRow& row) {
  return !row.seen || row.stale || row.clock_ahead || OutcomeOf(row.outcome).needs_attention;
}

int FleetExitStatus(const FleetReport& report) {
  return CountRows(report.rows).seen == 0 || report.tally.lines_in_wrong_file != 0 ||
                 std::any_of(report.rows.begin(), report.rows.end(), NeedsAttention)
             ? 1
             : 0;
}
