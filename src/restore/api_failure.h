#pragma once

// A failed system call as the tool reports it: the call's name and the
// system's text for its last-error code.

#include "restore/platform/win32.h"
#include "restore/run_outcome.h"

// A failed system call and its last-error code, as a report shows them.
struct ApiFailure {
  LPCSTR api_name;
  DWORD error_code;
};

// The failure of a write that failed (wrote is FALSE: the last error) or that
// stopped short with success, which carries no code of its own: the last
// error would be left over from an earlier call, so a write fault stands in.
ApiFailure WriteFailure(BOOL wrote);

// Shows a failed system call and the system's text for its error code in the
// "Error" box; returns Error, the box's text in message.
RunOutcome ReportApiFailure(LPCSTR api_name, DWORD error_code, Message& message);

// Composes the "Error" box's text, "name: system text" (or "name: error N"
// when the system has no text for the code), and returns the system's text
// block, to be released with LocalFree once the text has been shown, or null.
LPSTR ComposeApiFailure(LPCSTR api_name, DWORD error_code, Message& text);
