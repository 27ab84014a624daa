#include "report/fleet_decision.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

std::vector<MessageGroup> GroupedByMessage(const std::vector<MachineRow>& rows) {
  // The names of the machines that --expect names (or of all, without it),
  // and of the others.
  struct Members {
    std::vector<std::string_view> expected;
    std::vector<std::string_view> others;
  };
  std::map<std::pair<log_format::RunOutcome, std::string_view>, Members> groups;
  for (const MachineRow& row : rows) {
    if (row.seen && (row.outcome == log_format::RunOutcome::Error ||
                     row.outcome == log_format::RunOutcome::UsageError)) {
      Members& members = groups[{row.outcome, row.fields[log_format::MessageField]}];
      (row.not_expected ? members.others : members.expected).push_back(row.name);
    }
  }
  std::vector<MessageGroup> ordered;
  ordered.reserve(groups.size());
  for (auto& [key, members] : groups) {
    MessageGroup& group = ordered.emplace_back();
    group.outcome = key.first;
    group.message = key.second;
    group.holds_expected = !members.expected.empty();
    group.names = std::move(members.expected);
    group.names.insert(group.names.end(), members.others.begin(), members.others.end());
  }
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
    if (a.holds_expected != b.holds_expected) return a.holds_expected;
    return a.names.size() > b.names.size();
  });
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
    if (row.not_expected) ++counts.not_expected;
    if (row.state_unknown) ++counts.state_unknown;
  }
  return counts;
}

}  // namespace

FleetDecision DecideFleet(const FleetState& fleet, const std::vector<UnseenMachine>& unseen,
                          bool expect_given, const std::optional<StaleRule>& stale_rule,
                          std::int64_t now, const ReadTally& tally,
                          const std::vector<bool>& listed) {
  FleetDecision decision;
  decision.now = now;
  decision.stale_rule = stale_rule;
  decision.expect_given = expect_given;
  decision.tally = tally;
  // The machines whose own file ends in a line not understood, by name in
  // lower case: a few at most, one a file.
  std::set<std::string> unread_latest;
  for (const UnreadLatestLine& unread : tally.unread_latest) {
    unread_latest.insert(LowerCaseName(unread.machine));
  }
  std::vector<MachineRow>& rows = decision.rows;
  rows.reserve(fleet.machines.size() + unseen.size());
  for (std::size_t i = 0; i < fleet.machines.size(); ++i) {
    const MachineState& machine = fleet.machines[i];
    MachineRow row;
    row.key = machine.key;
    row.seen = true;
    row.fields = FieldsOf(machine);
    row.name = row.fields[log_format::ComputerField];
    row.outcome = machine.outcome;
    row.runs = machine.runs;
    row.stale = stale_rule && machine.moment < stale_rule->now - stale_rule->days * 86400;
    row.clock_ahead = machine.moment > now + ClockSkewAllowed;
    row.not_expected = expect_given && i < listed.size() && !listed[i];
    row.state_unknown = !log_format::EntryOf(row.outcome).tells_state;
    row.latest_unread = unread_latest.contains(machine.key);
    row.needs_attention = row.stale || row.clock_ahead || row.not_expected || row.state_unknown ||
                          row.latest_unread || log_format::EntryOf(row.outcome).needs_attention;
    rows.push_back(row);
  }
  for (const UnseenMachine& machine : unseen) {
    MachineRow& row = rows.emplace_back();
    row.key = machine.key;
    row.name = machine.name;
    row.latest_unread = unread_latest.contains(machine.key);
    row.needs_attention = true;
  }
  std::sort(rows.begin(), rows.end(),
            [](const MachineRow& a, const MachineRow& b) { return a.key < b.key; });
  decision.counts = CountRows(rows);
  decision.message_groups = GroupedByMessage(rows);
  decision.exit_status =
      decision.counts.seen == 0 || tally.lines_in_wrong_file != 0 || !tally.unread_latest.empty() ||
              !tally.files_of_other_machines.empty() || !tally.names_in_doubt.empty() ||
              decision.counts.needing_attention != 0
          ? FleetNeedsAttention
          : FleetInOrder;
  return decision;
}
