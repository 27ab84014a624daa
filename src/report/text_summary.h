#pragma once

// The text summary: the counts of each latest outcome, the machines in error
// grouped by message (in the decision's order of groups, the first
// GroupsShown of each outcome, the rest counted in one line), the usage
// errors, the machines due a repair, those whose latest line is not
// understood or whose state is unknown, the unseen and the stale machines,
// those with their clock ahead and those not expected, and the numbers of
// lines not understood and in the wrong file. Control characters from the
// logs show escaped (Printable), so a log can neither drive the terminal nor
// disguise a name.

#include "report/fleet_decision.h"
#include "report/report_output.h"

// Writes the summary to `out` a line at a time.
void WriteTextSummary(const FleetDecision& decision, ReportOutput& out);
