#pragma once

// The fleet at a glance: one row per machine, seen or expected, sorted by
// name without letter case, with what the reading counted. How the rows are
// judged is exit_policy.h's, how they are put in words wording.h's.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/fleet_state.h"
#include "report/read_tally.h"

struct MachineRow {
  std::string_view name;  // as the latest line wrote it, or as expected
  bool seen = false;
  log_format::LogFields fields{};  // the latest line's fields; empty when unseen
  log_format::RunOutcome outcome = log_format::RunOutcome::Created;  // when seen
  bool stale = false;
  bool clock_ahead = false;  // the latest run is dated after the report's moment
  std::size_t runs = 0;
};

// How far after the report's moment a run may be dated before its machine's
// clock counts as ahead: the skew that Kerberos tolerates in a Windows domain.
inline constexpr std::int64_t ClockSkewAllowed = 5 * 60;  // seconds

struct StaleRule {
  std::int64_t days = 0;
  std::int64_t now = 0;  // the moment, seconds since 1970 UTC
};

// The seen machines whose latest outcome is an error or a usage error, of one
// message.
struct MessageGroup {
  log_format::RunOutcome outcome = log_format::RunOutcome::Error;
  std::string_view message;
  std::vector<std::string_view> names;  // in the rows' order
};

struct FleetReport {
  std::vector<MachineRow> rows;
  // The largest group first; groups of one size by outcome, then by message.
  std::vector<MessageGroup> message_groups;
  std::int64_t now = 0;  // the report's moment, seconds since 1970 UTC
  std::optional<StaleRule> stale_rule;
  bool expect_given = false;
  ReadTally tally;
};

// `expected` holds the names of --expect; the report's views point into it
// and into `fleet`, which must outlive it.
FleetReport BuildFleetReport(const FleetState& fleet, const std::vector<std::string>& expected,
                             bool expect_given, const std::optional<StaleRule>& stale_rule,
                             std::int64_t now, const ReadTally& tally);

// What the rows add up to.
struct RowCounts {
  // By the first outcome of each word (FirstOutcomeWithSameWord); the seen rows only.
  std::array<std::size_t, log_format::OutcomeCount> outcomes{};
  std::size_t seen = 0;
  std::size_t unseen = 0;
  std::size_t stale = 0;
  std::size_t clock_ahead = 0;
};

RowCounts CountRows(std::span<const MachineRow> rows);
