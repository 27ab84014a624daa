#pragma once

// Gathering: each machine's latest run, as the understood lines come in.
//
// Every log is written by a machine, and believed only for that machine: a
// line of a machine's <NAME>.log that names another computer is no machine's
// run, and is not gathered. Lines are appended, so within one file a
// machine's last line is its latest run there, whatever its clock says: a
// file's runs are gathered in file order first (GatherRun), then merged into
// the fleet, where the later moment (the time less its offset) wins, and on
// equal moments the file read later (MergeFileRuns). A run that tells nothing
// of the machine's state (one that only showed the usage) is its latest run
// only while it has no other. Computer names are compared without letter
// case: the ASCII letters, the only ones that Windows allows in a computer
// name.
//
// The machines sit in one vector, found through an open-addressing table of
// their names' hashes: one lookup per line, over a hundred thousand machines,
// is most of the report's work. The hash is keyed afresh for every table,
// so that no log's author can choose names that collide in it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "log_format/log_line_parser.h"
#include "report/fleet_history.h"

// A machine's latest line is kept whole, with where its fields end (16 bytes
// a machine), so that the decision has its fields without splitting it again:
// views of its eight fields kept beside it would add 128 bytes a machine,
// 12 MiB more at the peak of 43 MiB that scripts/bench-report.sh's one log of
// 100,000 machines takes.
struct MachineState {
  std::string key;   // the name in lower case
  std::string line;  // the latest understood line, without its line end
  std::int64_t moment = 0;
  std::size_t runs = 0;  // understood lines for this machine
  log_format::RunOutcome outcome = log_format::RunOutcome::Created;
  // Where each field but the last ends in the line.
  std::array<std::uint16_t, log_format::LogFieldCount - 1> field_ends{};
  MachineHistory history;  // its latest run at the end of each day it changed
};

// A field of the latest line: a view into the machine's line.
inline std::string_view FieldOf(const MachineState& machine, log_format::LogField field) {
  const std::size_t start = field == 0 ? 0 : machine.field_ends[field - 1] + std::size_t{1};
  const std::size_t end =
      field < machine.field_ends.size() ? machine.field_ends[field] : machine.line.size();
  return std::string_view(machine.line).substr(start, end - start);
}

// The latest line's fields: views into the machine's line.
inline log_format::LogFields FieldsOf(const MachineState& machine) {
  log_format::LogFields fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    fields[i] = FieldOf(machine, static_cast<log_format::LogField>(i));
  }
  return fields;
}

struct MachineSlot {
  std::uint64_t hash = 0;
  std::uint32_t index_plus_one = 0;  // 0: an empty slot
};

// The key of a table's hash of names.
struct NameHashKey {
  std::uint64_t k0 = 0;
  std::uint64_t k1 = 0;
  bool operator==(const NameHashKey&) const = default;
};

// The name with its ASCII letters in lower case: the key it is compared by.
std::string LowerCaseName(std::string_view name);

// A key drawn from the system's source of randomness.
NameHashKey DrawNameHashKey();

struct FleetState {
  std::vector<MachineState> machines;  // in the order first seen
  std::vector<MachineSlot> slots;      // a power of two, at most half full
  NameHashKey key = DrawNameHashKey();
  HistoryClock clock;  // the report's moment, and the offset of its days
};

// Counts the run and keeps its line (the line the record was parsed from):
// within one file, a later line is a later run. The run took effect on
// `effect_day` (fleet_history.h): where it becomes the machine's latest, the
// machine's history records it on that day. False, and nothing gathered,
// when the file is the log of machine `file_machine` (not empty) and the line
// names another.
bool GatherRun(FleetState& file, std::string_view file_machine, const log_format::LogRecord& record,
               std::string_view line, std::int64_t effect_day);

// Moves a file's runs into the fleet, where each machine keeps the run with
// the later moment (on equal moments the file's), day by day in its history
// too, and empties `file`.
void MergeFileRuns(FleetState& fleet, FleetState& file);

// An expected machine that no log speaks for.
struct UnseenMachine {
  std::string key;   // the name in lower case
  std::string name;  // as the list gives it first
};

// The expected names of no machine of the fleet, in any letter case, each
// once, in the order the list first gives them. The names are moved out of
// `expected`.
std::vector<UnseenMachine> UnseenMachines(const FleetState& fleet,
                                          std::vector<std::string> expected);

// Which machines of the fleet the expected names name, in any letter case:
// by the index of fleet.machines.
std::vector<bool> ListedMachines(const FleetState& fleet, const std::vector<std::string>& expected);
