#pragma once

// Each machine's latest run, as the log lines come in.
//
// Lines are appended, so within one file a machine's last line is its latest
// run there, whatever its clock says: a file's runs are gathered in file
// order first (AddRunInFileOrder), then merged into the fleet, where the
// later moment (the time less its offset) wins, and on equal moments the file
// read later (MergeFileRuns). A run that tells nothing of the machine's state
// (one that only showed the usage) is its latest run only while it has no
// other. Computer names are compared without letter case (ASCII letters: the
// names Windows allows for computers: letter_case.h).
//
// The machines sit in one vector, found through an open-addressing table of
// their names' hashes: one lookup per line, over a hundred thousand machines,
// is most of the report's work. The hash is keyed afresh for every run of the
// report, so that no log's author can choose names that collide in it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "log_format/log_line_parser.h"

// A machine's latest line is kept whole, and split into its fields again only
// when the report is built (BuildFleetReport): its eight fields kept beside
// it as views would add 128 bytes a machine, 12 MiB more at the peak of 72 MiB
// that scripts/bench-report.sh's one log of 100,000 machines takes.
struct MachineState {
  std::string key;   // the name in lower case
  std::string line;  // the latest understood line, without its line end
  std::int64_t moment = 0;
  log_format::RunOutcome outcome = log_format::RunOutcome::Created;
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

// Counts the run and keeps its line: within one file, a later line is a later
// run.
void AddRunInFileOrder(FleetState& file, const log_format::LogRecord& record,
                       std::string_view line);

// Moves a file's runs into the fleet, where each machine keeps the run with
// the later moment (on equal moments the file's), and empties `file`.
void MergeFileRuns(FleetState& fleet, FleetState& file);

// The machine of that name in any letter case, or null.
const MachineState* FindMachine(const FleetState& fleet, std::string_view name);
