#pragma once

// A failed system call as the tool reports it: the call's name and the
// system's text for its last-error code.

#include "restore/platform/win32.h"
#include "restore/run_report.h"
#include "restore/tool_texts.h"

// A failed system call and its last-error code, as a report shows them.
struct ApiFailure {
  LPCSTR api_name;
  DWORD error_code;
};

// The failure of a write that failed (wrote is FALSE: the last error) or that
// stopped short with success, which carries no code of its own: the last
// error would be left over from an earlier call, so a write fault stands in.
inline ApiFailure WriteFailure(BOOL wrote) {
  return {TextOf(ToolText::WriteFileFailed), wrote ? ERROR_WRITE_FAULT : GetLastError()};
}

// Composes "name: system text" into text, or "name: error N" when the system
// has no text for the code; the system's text block is released once copied.
void ComposeApiFailure(const ApiFailure& failure, Message& text);

// Returns Error, with the failure in the report's message and in its "Error"
// box.
RunOutcome ReportApiFailure(const ApiFailure& failure, RunReport& report);
