#include "report/fleet_report.h"

#include <algorithm>
#include <unordered_set>

FleetReport BuildFleetReport(const FleetState& fleet, const std::vector<std::string>& expected,
                             bool expect_given, const std::optional<StaleRule>& stale_rule,
                             std::int64_t now, const ReadTally& tally) {
  FleetReport report;
  report.now = now;
  report.stale_rule = stale_rule;
  report.expect_given = expect_given;
  report.tally = tally;
  // Rows with their keys in lower case, sorted by key.
  std::vector<std::pair<std::string_view, MachineRow>> keyed;
  keyed.reserve(fleet.machines.size() + expected.size());
  for (const MachineState& machine : fleet.machines) {
    MachineRow row;
    row.seen = true;
    SplitLogFields(machine.line, row.fields);
    row.name = row.fields[ComputerField];
    row.outcome = machine.outcome;
    row.runs = machine.runs;
    row.stale = stale_rule && machine.moment < stale_rule->now - stale_rule->days * 86400;
    ++report.outcome_counts[static_cast<std::size_t>(OutcomeOfWord(row.outcome))];
    if (row.stale) ++report.stale;
    row.clock_ahead = machine.moment > now + ClockSkewAllowed;
    if (row.clock_ahead) ++report.clock_ahead;
    keyed.emplace_back(machine.key, row);
  }
  std::vector<std::string> unseen_keys;
  unseen_keys.reserve(expected.size());  // no reallocation: the views stay valid
  std::unordered_set<std::string_view> listed;
  for (const std::string& name : expected) {
    if (FindMachine(fleet, name) != nullptr) continue;
    unseen_keys.push_back(LowerCaseName(name));
    if (!listed.insert(unseen_keys.back()).second) continue;
    MachineRow row;
    row.name = name;
    ++report.unseen;
    keyed.emplace_back(unseen_keys.back(), row);
  }
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  report.rows.reserve(keyed.size());
  for (const auto& entry : keyed) report.rows.push_back(entry.second);
  return report;
}
