#pragma once

// The restore tool: one pass from the version query to the exit status.

#include "restore/platform/win32.h"
#include "restore/run_outcome.h"

// Path of the catalog file below the Windows directory.
inline constexpr char CatalogRelativePath[] = "Registration\\R0000000000cd.clb";
// Path of the work file that the image is written into before it takes the
// catalog's name: beside it, in the same folder and so on the same volume, and
// with an extension that no catalog reader looks at. Both names have the same
// length, so one limit on the Windows directory holds for both paths.
inline constexpr char WorkRelativePath[] = "Registration\\R0000000000cd.new";
static_assert(sizeof WorkRelativePath == sizeof CatalogRelativePath);

// True on the one platform release whose catalog the tool restores: the NT
// platform at version 5.0 with a 1 in its service-pack text.
bool IsTargetPlatform(DWORD platform_id, DWORD major_version, DWORD minor_version,
                      const CHAR (&service_pack)[128]);

// Shows the detected platform in the "OS Version" box; returns NotTarget, the
// box's text in message.
RunOutcome ReportOsVersion(DWORD platform_id, DWORD major_version, DWORD minor_version,
                           const CHAR (&service_pack)[128], Message& message);

// Makes sure the catalog file exists whole: writes it when it is missing,
// completes it when an interrupted write left a part of the image, and leaves
// anything else alone. Returns Created, Completed, Present or Error, with the
// text for the log in message.
//
// With verify, it checks the image and looks at the catalog path as above,
// then changes nothing: it shows what it found in a box and returns Present,
// Missing, Partial or Error.
RunOutcome InstallCatalogFile(bool verify, Message& message);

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
