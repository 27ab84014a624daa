#pragma once

// The platform gate: the one release whose catalog the tool restores, and the
// "OS Version" box for every other.

#include "restore/platform/win32.h"
#include "restore/run_report.h"

// True on the one platform release whose catalog the tool restores: the NT
// platform at version 5.0 with a 1 in its service-pack text.
bool IsTargetPlatform(DWORD platform_id, DWORD major_version, DWORD minor_version,
                      const CHAR (&service_pack)[128]);

// Returns NotTarget, with the detected platform in the report's message and in
// its "OS Version" box.
RunOutcome ReportOsVersion(DWORD platform_id, DWORD major_version, DWORD minor_version,
                           const CHAR (&service_pack)[128], RunReport& report);
