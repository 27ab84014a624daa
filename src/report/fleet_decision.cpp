#include "report/fleet_decision.h"

#include <algorithm>
#include <map>

namespace {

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

RowCounts CountRows(const std::vector<MachineRow>& rows) {
  RowCounts counts;
  for (const MachineRow& row : rows) {
    if (row.needs_attention) ++counts.needing_attention;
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

}  // namespace

FleetDecision DecideFleet(const FleetState& fleet, const std::vector<UnseenMachine>& unseen,
                          bool expect_given, const std::optional<StaleRule>& stale_rule,
                          std::int64_t now, const ReadTally& tally) {
  FleetDecision decision;
  decision.now = now;
  decision.stale_rule = stale_rule;
  decision.expect_given = expect_given;
  decision.tally = tally;
  std::vector<MachineRow>& rows = decision.rows;
  rows.reserve(fleet.machines.size() + unseen.size());
  for (const MachineState& machine : fleet.machines) {
    MachineRow row;
    row.key = machine.key;
    row.seen = true;
    row.fields = FieldsOf(machine);
    row.name = row.fields[log_format::ComputerField];
    row.outcome = machine.outcome;
    row.runs = machine.runs;
    row.stale = stale_rule && machine.moment < stale_rule->now - stale_rule->days * 86400;
    row.clock_ahead = machine.moment > now + ClockSkewAllowed;
    row.needs_attention =
        row.stale || row.clock_ahead || log_format::EntryOf(row.outcome).needs_attention;
    rows.push_back(row);
  }
  for (const UnseenMachine& machine : unseen) {
    MachineRow& row = rows.emplace_back();
    row.key = machine.key;
    row.name = machine.name;
    row.needs_attention = true;
  }
  std::sort(rows.begin(), rows.end(),
            [](const MachineRow& a, const MachineRow& b) { return a.key < b.key; });
  decision.counts = CountRows(rows);
  decision.message_groups = GroupedByMessage(rows);
  decision.exit_status = decision.counts.seen == 0 || tally.lines_in_wrong_file != 0 ||
                                 !tally.names_in_doubt.empty() ||
                                 decision.counts.needing_attention != 0
                             ? FleetNeedsAttention
                             : FleetInOrder;
  return decision;
}
