/*
 * Builds the fleet report from the gathered machines and the --expect names. Each seen machine
 * becomes a row from its latest line, and each expected name with no machine becomes an unseen
 * row. The rows are sorted by lower-case key, and the error and usage-error rows are grouped by
 * message. CountRows sums any span of rows.
 */
#include "report/fleet_report.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "report/letter_case.h"

namespace {

// The map yields groups ordered by outcome, then message. The stable sort by size descending keeps
// that order among groups of equal size. So groups of 3, 1 and 3 names come out as both 3s in map
// order, then the 1.
std::vector<MessageGroup> GroupedByMessage(const std::vector<MachineRow>& rows) {
  std::map<std::pair<log_format::RunOutcome, std::string_view>, std::vector<std::string_view>>
      groups;
  for (const MachineRow& row : rows) {
    if (row.seen && (row.outcome == log_format::RunOutcome::Error ||
                     row.outcome == log_format::RunOutcome::UsageError)) {
      groups[{row.outcome, row.fields[log_format::MessageField]}].push_back(row.name);
    }
  }
  std::vector<MessageGroup> ordered;
  ordered.reserve(groups.size());
  for (auto& [key, names] : groups) ordered.push_back({key.first, key.second, std::move(names)});
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a.names.size() > b.names.size(); });
  return ordered;
}

}  // namespace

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
    log_format::SplitLogFields(machine.line, row.fields);  // kept whole until now: fleet_state.h
    row.name = row.fields[log_format::ComputerField];
    row.outcome = machine.outcome;
    row.runs = machine.runs;
    // A run is stale when it is older than the rule's moment less its days. With days 7, that
    // means more than 604,800 seconds before.
    row.stale = stale_rule && machine.moment < stale_rule->now - stale_rule->days * 86400;
    row.clock_ahead = machine.moment > now + ClockSkewAllowed;
    keyed.emplace_back(machine.key, row);
  }
  std::vector<std::string> unseen_keys;
  unseen_keys.reserve(expected.size());  // no reallocation: the views stay valid
  std::unordered_set<std::string_view> listed;
  // The keys come out distinct: a name whose machine was seen is skipped, and a name repeated in
  // another letter case lowers to a key already in the set. So the sort below has no ties.
  for (const std::string& name : expected) {
    if (FindMachine(fleet, name) != nullptr) continue;
    unseen_keys.push_back(LowerCaseName(name));
    if (!listed.insert(unseen_keys.back()).second) continue;
    MachineRow row;
    row.name = name;
    keyed.emplace_back(unseen_keys.back(), row);
  }
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  report.rows.reserve(keyed.size());
  for (const auto& entry : keyed) report.rows.push_back(entry.second);
  report.message_groups = GroupedByMessage(report.rows);
  return report;
}

RowCounts CountRows(std::span<const MachineRow> rows) {
  RowCounts counts;
  for (const MachineRow& row : rows) {
    // An unseen row adds only to unseen. A seen row is counted under the first outcome sharing its
    // word.
    if (!row.seen) {
      ++counts.unseen;
      continue;
    }
    ++counts.seen;
    ++counts.outcomes[static_cast<std::size_t>(log_format::FirstOutcomeWithSameWord(row.outcome))];
    if (row.stale) ++counts.stale;
    if (row.clock_ahead) ++counts.clock_ahead;
  }
  return counts;
}
