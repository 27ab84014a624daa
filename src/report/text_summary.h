#pragma once

// The text summary: the counts of each latest outcome, the machines in error
// grouped by message (the most frequent first), the usage errors, the unseen
// and the stale machines, and the number of lines not understood. Control
// bytes from the logs show as '?', so a log cannot drive the terminal.

#include <string>

#include "report/fleet_report.h"

std::string TextSummary(const FleetReport& report);
