#pragma once

// One CSV row per machine (RFC 4180: CR LF line ends; a field holding a
// comma or a quote is quoted, its quotes doubled), under the header
// computer,outcome,status,time,platform,version,service_pack,message,runs:
// the log line's fields by their names, and the runs. A text from a log is
// written as it stands but for two guards: a control byte shows as \xHH,
// and a text that a spreadsheet would take for a formula starts with a '.

#include "report/fleet_decision.h"
#include "report/report_output.h"

// Writes the CSV to `out` a row at a time.
void WriteCsvReport(const FleetDecision& decision, ReportOutput& out);
