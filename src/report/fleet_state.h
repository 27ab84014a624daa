#pragma once

// Each machine's latest run, as the log lines come in. A machine's latest run
// is its line with the latest moment (the time minus its offset); on equal
// moments the line added later wins. Computer names are compared without
// letter case (ASCII letters: the names Windows allows for computers).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "report/log_record.h"

struct MachineState {
  std::string line;  // the latest understood line, without its line end
  std::int64_t moment = 0;
  Outcome outcome = Outcome::Created;
  std::size_t runs = 0;  // understood lines for this machine
};

struct FleetState {
  std::unordered_map<std::string, MachineState> machines;  // by name in lower case
};

std::string LowerCaseName(std::string_view name);

// Counts the run and keeps its line if it is the machine's latest so far.
void AddRun(FleetState& fleet, const LogRecord& record, std::string_view line);
