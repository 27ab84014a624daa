#pragma once

// Deciding: what the gathered fleet comes to. One row per machine, seen or
// expected, sorted by name without letter case, each judged (stale, clock
// ahead, not expected, state unknown, latest line not understood, needs
// attention); the counts of the rows, computed once; the seen machines in
// error or with a usage error grouped by message; and the exit status that a
// script acts on. The report vouches only for what it knows: a machine whose
// only runs asked for the usage, or whose own file ends in a line not
// understood, is of unknown state and needs attention. The renderers put it in words
// (wording.h) and show it; they compute nothing of it again.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log_format/log_line_parser.h"
#include "report/fleet_gathering.h"
#include "report/fleet_history.h"
#include "report/log_reading.h"

// How far after the report's moment a run may be dated before its machine's
// clock counts as ahead: the skew that Kerberos tolerates in a Windows domain.
inline constexpr std::int64_t ClockSkewAllowed = 5 * 60;  // seconds

// The report's exit statuses: some machine seen and none needing attention;
// some machine needs attention (or none is seen); not all that was named
// could be read or written, or the command line is bad.
inline constexpr int FleetInOrder = 0;
inline constexpr int FleetNeedsAttention = 1;
inline constexpr int NotAllReadOrWritten = 2;

struct StaleRule {
  std::int64_t days = 0;
  std::int64_t now = 0;  // the moment, seconds since 1970 UTC
};

// A row is 56 bytes (on a 64-bit build): the latest line's fields are read from the machine's
// state when shown (FieldOf), since views of all eight kept in the row would
// add 128 bytes a machine, 256 MB for an --expect list of 2,000,000 names.
struct MachineRow {
  std::string_view key;                   // the name in lower case: the rows' order
  std::string_view name;                  // as the latest line wrote it, or as expected
  const MachineState* machine = nullptr;  // its latest line; null when unseen
  std::size_t runs = 0;
  log_format::RunOutcome outcome = log_format::RunOutcome::Created;  // when seen
  // The judgement, a bit each, so that the row stays within its size.
  bool seen : 1 = false;
  bool stale : 1 = false;
  bool clock_ahead : 1 = false;    // the latest run is dated after the report's moment
  bool not_expected : 1 = false;   // seen, and --expect given without naming it
  bool state_unknown : 1 = false;  // seen, its only runs asked for the usage (/?)
  bool latest_unread : 1 = false;  // its own file ends in a line not understood
  // Unseen, stale, with its clock ahead, not expected, of unknown state, its
  // latest line not understood, or a latest outcome that needs attention
  // (error, usage, a repair due).
  bool needs_attention : 1 = false;
};
static_assert(sizeof(MachineRow) <= 56, "a row holds no more than its views and its judgement");

// A field of the row's latest line; empty when unseen.
inline std::string_view FieldOf(const MachineRow& row, log_format::LogField field) {
  return row.machine == nullptr ? std::string_view() : FieldOf(*row.machine, field);
}

// What the rows add up to.
struct RowCounts {
  // By the first outcome of each word (FirstOutcomeWithSameWord); the seen
  // rows only.
  std::array<std::size_t, log_format::OutcomeCount> outcomes{};
  std::size_t seen = 0;
  std::size_t unseen = 0;
  std::size_t stale = 0;
  std::size_t clock_ahead = 0;
  std::size_t not_expected = 0;
  std::size_t state_unknown = 0;
  std::size_t needing_attention = 0;
};

// The seen machines whose latest outcome is an error or a usage error, of one
// message.
struct MessageGroup {
  log_format::RunOutcome outcome = log_format::RunOutcome::Error;
  std::string_view message;
  // The expected machines (every machine, without --expect) first, then the
  // others; each part in the rows' order.
  std::vector<std::string_view> names;
  bool holds_expected = false;
};

struct FleetDecision {
  std::vector<MachineRow> rows;
  RowCounts counts;
  // With --expect the groups that hold an expected machine first, so that no
  // number of machines outside the list can push one out of sight; then the
  // largest group first; groups of one size by outcome, then by message.
  // Within a group too, the expected machines come first.
  std::vector<MessageGroup> message_groups;
  std::int64_t now = 0;  // the report's moment, seconds since 1970 UTC
  std::optional<StaleRule> stale_rule;
  bool expect_given = false;
  ReadTally tally;
  FleetHistory history;  // the latest-outcome counts at each day's end
  // FleetInOrder when some machine is seen, none needs attention, no line is
  // in the wrong file, no file ends in a line not understood, no file is
  // another machine's and no log's name is in doubt; FleetNeedsAttention
  // otherwise.
  int exit_status = FleetInOrder;
};

// The decision's views point into `fleet` and `unseen`, which must outlive
// it. `listed` tells, by the index of fleet.machines, which machines the
// --expect list names (ListedMachines); when it is empty, no machine counts
// as not expected.
FleetDecision DecideFleet(const FleetState& fleet, const std::vector<UnseenMachine>& unseen,
                          bool expect_given, const std::optional<StaleRule>& stale_rule,
                          std::int64_t now, const ReadTally& tally,
                          const std::vector<bool>& listed = {});
