#pragma once

// What a step of the run has to tell. Each step (the platform gate, the
// image's check, the repair or the audit of the catalog file, the usage, the
// log) returns the run's outcome (the run log's table of outcomes, with the
// exit status that goes with each) and writes into a report what it has to
// tell: the box it has to show, if any, and the text that the run's log line
// gets. A report starts empty, value-initialised (RunReport report{}): no box
// and no text, which is what a step that went as it should leaves. The steps
// show nothing themselves: WinMain shows the box, unless the run is quiet, and
// writes the log.

#include "log_format/log_line.h"
#include "restore/platform/win32.h"

// The run's outcome is its log line's: the steps speak of it by that name.
using log_format::RunOutcome;

// The text a log line gets: a box's text (shown, or kept from the screen by
// /quiet) or what the run did; NUL-ended, at most 259 characters.
inline constexpr int MessageCapacity = 260;
static_assert(MessageCapacity == log_format::LongestLogMessage + 1);
using Message = CHAR[MessageCapacity];

// Room for the longest box's text: the "Log" box's sentence with the log's
// name and the failure, each of up to 259 characters.
inline constexpr int BoxTextCapacity = 640;

struct RunReport {
  Message message;         // the text for the log line; may be empty
  CHAR caption[MAX_PATH];  // the box's caption (an audit's is the catalog path); empty: no box
  UINT icon;               // MB_ICONERROR, MB_ICONWARNING or MB_ICONINFORMATION
  CHAR box_text[BoxTextCapacity];
};

// Gives the report a box of this caption and icon; its text is box_text.
void SetBox(RunReport& report, LPCSTR caption, UINT icon);

// Gives the report a box of this caption and icon that shows its message.
void SetMessageBox(RunReport& report, LPCSTR caption, UINT icon);

// Shows the report's box, if it has one: no owner, one OK button.
void ShowReport(const RunReport& report);
