#pragma once

// The platform gate: the one release whose catalog the tool restores, and the
// "OS Version" box for every other.

#include "restore/platform/win32.h"
#include "restore/run_outcome.h"

// True on the one platform release whose catalog the tool restores: the NT
// platform at version 5.0 with a 1 in its service-pack text.
bool IsTargetPlatform(DWORD platform_id, DWORD major_version, DWORD minor_version,
                      const CHAR (&service_pack)[128]);

// Shows the detected platform in the "OS Version" box; returns NotTarget, the
// box's text in message.
RunOutcome ReportOsVersion(DWORD platform_id, DWORD major_version, DWORD minor_version,
                           const CHAR (&service_pack)[128], Message& message);
