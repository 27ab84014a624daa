#include "report/fleet_state.h"

std::string LowerCaseName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

void AddRun(FleetState& fleet, const LogRecord& record, std::string_view line) {
  MachineState& machine = fleet.machines[LowerCaseName(record.fields[ComputerField])];
  ++machine.runs;
  if (machine.runs == 1 || record.time.moment >= machine.moment) {
    machine.line.assign(line);
    machine.moment = record.time.moment;
    machine.outcome = record.outcome;
  }
}
