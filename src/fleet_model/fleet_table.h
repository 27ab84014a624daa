#pragma once

// The fleet model's table: every setting of the study, one Markdown row each.

#include <ostream>
#include <vector>

#include "fleet_model/fleet_model.h"

namespace fleet {

// N = 100, 1,000, 10,000, 100,000; r = 1 ms and 70 ms; W = 1 min and 10 min;
// each form.
std::vector<Setting> TableSettings();

void PrintTableHead(std::ostream& out);
void PrintTableRow(std::ostream& out, const Setting& setting, const FleetOutcome& outcome);

}  // namespace fleet
