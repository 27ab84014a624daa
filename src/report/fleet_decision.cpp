#include "report/fleet_decision.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace {

// The rows in error or with a usage error, sorted by outcome and message
// (each message's in the rows' order), then cut into groups: a map of groups
// would cost a node and a vector of its own for every message, and a hostile
// fleet can give every machine a message of its own.
std::vector<MessageGroup> GroupedByMessage(const std::vector<MachineRow>& rows) {
  // With --expect, the machines it names come first in their group (and
  // without it, every machine counts as expected).
  struct Grouped {
    log_format::RunOutcome outcome;
    std::string_view message;
    bool unexpected;
    std::string_view name;
  };
  std::vector<Grouped> grouped;
  for (const MachineRow& row : rows) {
    if (row.seen && (row.outcome == log_format::RunOutcome::Error ||
                     row.outcome == log_format::RunOutcome::UsageError)) {
      grouped.push_back(
          {row.outcome, FieldOf(row, log_format::MessageField), row.not_expected, row.name});
    }
  }
  std::stable_sort(grouped.begin(), grouped.end(), [](const Grouped& a, const Grouped& b) {
    return std::tie(a.outcome, a.message, a.unexpected) <
           std::tie(b.outcome, b.message, b.unexpected);
  });
  const auto other_group = [](const Grouped& a, const Grouped& b) {
    return a.outcome != b.outcome || a.message != b.message;
  };
  std::vector<MessageGroup> ordered;
  std::size_t count = grouped.empty() ? 0 : 1;
  for (std::size_t i = 1; i < grouped.size(); ++i) {
    if (other_group(grouped[i - 1], grouped[i])) ++count;
  }
  ordered.reserve(count);
  for (auto first = grouped.begin(); first != grouped.end();) {
    const auto last = std::find_if(
        first, grouped.end(), [&](const Grouped& entry) { return other_group(*first, entry); });
    MessageGroup& group = ordered.emplace_back();
    group.outcome = first->outcome;
    group.message = first->message;
    group.holds_expected = !first->unexpected;  // the expected sort first
    group.names.reserve(static_cast<std::size_t>(last - first));
    for (; first != last; ++first) group.names.push_back(first->name);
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
    row.machine = &machine;
    row.seen = true;
    row.name = FieldOf(machine, log_format::ComputerField);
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
