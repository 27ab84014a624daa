#pragma once

// One CSV row per machine (RFC 4180: CR LF line ends; a field holding a
// comma, a quote or a semicolon is quoted, its quotes doubled), under the
// header computer,outcome,status,time,platform,version,service_pack,message,
// runs,expected: the log line's fields by their names, the runs, and whether
// the --expect list names the machine (yes, no; empty without --expect: a
// machine seen that the list does not name is "no"). A text from a log
// is written as it stands but for two guards. A control character
// (log_format/control_characters.h) shows escaped, as on a terminal
// (Printable). And a spreadsheet must never find a formula: where `;` is the
// list separator, a spreadsheet cuts a cell at each `;` whatever the quotes,
// so the cell's start and the start of each part after a `;` are guarded
// alike: one that starts a formula (= + - @ or their full-width forms, after
// any blanks, quotes or no-break spaces) gets a leading ', the spreadsheets'
// mark for "this is text": x;=cmd is written "x;'=cmd".

#include <string>
#include <string_view>

#include "report/fleet_decision.h"
#include "report/report_output.h"

// Writes the CSV to `out` a row at a time.
void WriteCsvReport(const FleetDecision& decision, ReportOutput& out);

// One text cell as the CSV writes it, appended to `out`.
void AppendCsvField(std::string& out, std::string_view text);
