#pragma once

// The fleet as one self-contained HTML page: no script and no external
// resource. A bar of the latest outcomes (CSS), the machines that need
// attention (error, usage, a repair due, unseen, stale, clock ahead) with
// their messages, the errors grouped by message, and the full table. Every
// text from a log is escaped; the page declares `charset`, the code page the
// machines wrote in.
//
// Each table stops at PageRowsPerTable rows, and says below it how many are
// not listed and that the CSV lists every machine: a browser shows a page of
// a few thousand rows at once, and the page of a fleet of any size stays a few
// megabytes. The counts (the facts, the bar, the headings) are always whole.
// The machines that need attention have their own table, before all
// machines: however many machines are in order, they cannot push one that
// needs attention off the page.

#include <cstddef>
#include <string>
#include <string_view>

#include "report/fleet_decision.h"
#include "report/report_output.h"

// The most rows a table of the page lists.
inline constexpr std::size_t PageRowsPerTable = 5000;

// Writes the page to `out` a row at a time.
void WriteHtmlReport(const FleetDecision& decision, std::string_view charset, ReportOutput& out);

// The text with & < > " ' as character references and control characters
// (log_format/control_characters.h) as U+FFFD, so that it shows as text,
// adds no element or attribute and changes no direction: PC-<U+202E>2400
// shows as PC-<U+FFFD>2400. A lone byte 0x80-0x9F stays: the page declares
// the code page in which it is a character, and a browser takes no byte for
// a command.
void AppendHtmlText(std::string& out, std::string_view text);
