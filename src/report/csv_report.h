#pragma once

// One CSV row per machine (RFC 4180: CR LF line ends; a field holding a
// comma or a quote is quoted, its quotes doubled), under the header
// computer,outcome,status,time,platform,version,service_pack,message,runs:
// the log line's fields by their names, and the runs. A text from a log is
// written as it stands but for two guards: a control byte shows as \xHH,
// and a text that a spreadsheet would take for a formula starts with a '.

#include <string>

#include "report/fleet_decision.h"

std::string CsvReport(const FleetDecision& decision);
