#pragma once

// Each machine's latest run, as the log lines come in. A machine's latest run
// is its line with the latest moment (the time minus its offset); on equal
// moments the line added later wins. A run that tells nothing of the machine's
// state (one that only showed the usage) is its latest run only while it has
// no other. Computer names are compared without
// letter case (ASCII letters: the names Windows allows for computers).
//
// The machines sit in one vector, found through an open-addressing table of
// their names' hashes: one lookup per line, over a hundred thousand machines,
// is most of the report's work.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/log_record.h"

struct MachineState {
  std::string key;   // the name in lower case
  std::string line;  // the latest understood line, without its line end
  std::int64_t moment = 0;
  RunOutcome outcome = RunOutcome::Created;
  std::size_t runs = 0;  // understood lines for this machine
};

struct MachineSlot {
  std::uint64_t hash = 0;
  std::uint32_t index_plus_one = 0;  // 0: an empty slot
};

struct FleetState {
  std::vector<MachineState> machines;  // in the order first seen
  std::vector<MachineSlot> slots;      // a power of two, at most half full
};

std::string LowerCaseName(std::string_view name);

// Counts the run and keeps its line if it is the machine's latest so far.
void AddRun(FleetState& fleet, const LogRecord& record, std::string_view line);

// The machine of that name in any letter case, or null.
const MachineState* FindMachine(const FleetState& fleet, std::string_view name);
