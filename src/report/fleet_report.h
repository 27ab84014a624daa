#pragma once

// The fleet at a glance: one row per machine, seen or expected, sorted by
// name without letter case, with the counts of the latest outcomes and the
// machines that need attention (error, usage, unseen, stale).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/fleet_state.h"
#include "report/log_reader.h"

struct MachineRow {
  std::string_view name;  // as the latest line wrote it, or as expected
  bool seen = false;
  LogFields fields{};                        // the latest line's fields; empty when unseen
  RunOutcome outcome = RunOutcome::Created;  // when seen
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

struct FleetReport {
  std::vector<MachineRow> rows;
  // By the first outcome of each word (OutcomeOfWord).
  std::array<std::size_t, OutcomeCount> outcome_counts{};
  std::size_t unseen = 0;
  std::size_t stale = 0;
  std::size_t clock_ahead = 0;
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

bool NeedsAttention(const MachineRow& row);

// unseen, or the outcome's word
std::string_view RowOutcomeWord(const MachineRow& row);

// "1 machine", "2 machines"
std::string Counted(std::size_t count, std::string_view noun);

// "40 machines seen in 139 lines of 40 files, 3 expected but unseen"
std::string ReadFacts(const FleetReport& report);

// 0: some machine seen, every one expected seen, none stale or with its clock
// ahead, no latest outcome that needs attention, no line in the wrong file; 1
// otherwise.
int FleetExitStatus(const FleetReport& report);
