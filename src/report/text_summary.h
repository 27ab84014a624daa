#pragma once

// The text summary: the counts of each latest outcome, the machines in error
// grouped by message (the most frequent first), the usage errors, the
// machines due a repair, the unseen and the stale machines and those with
// their clock ahead, and the numbers of lines not understood and in the wrong
// file. Control bytes from the logs show as \xHH, so a log cannot drive the
// terminal.

#include "report/fleet_decision.h"
#include "report/report_output.h"

// Writes the summary to `out` a line at a time.
void WriteTextSummary(const FleetDecision& decision, ReportOutput& out);
