#pragma once

// The fleet as one self-contained HTML page: no script and no external
// resource. A bar of the latest outcomes (CSS), the machines that need
// attention (error, usage, a repair due, unseen, stale, clock ahead) with
// their messages, the errors grouped by message, and the full table. Every
// text from a log is escaped; the page declares `charset`, the code page the
// machines wrote in.

#include <string>
#include <string_view>

#include "report/fleet_decision.h"

std::string HtmlReport(const FleetDecision& decision, std::string_view charset);

// The text with & < > " ' as character references and control characters
// (log_format/control_characters.h) as U+FFFD, so that it shows as text,
// adds no element or attribute and changes no direction: PC-<U+202E>2400
// shows as PC-<U+FFFD>2400. A lone byte 0x80-0x9F stays: the page declares
// the code page in which it is a character, and a browser takes no byte for
// a command.
void AppendHtmlText(std::string& out, std::string_view text);
