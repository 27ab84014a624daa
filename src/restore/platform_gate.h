#pragma once

// The platform gate: the one release whose catalog the tool restores, and the
// "OS Version" box for every other. Both take the version record as the query
// filled it: the gate decides by its platform id, version and service-pack
// text, and the box shows them.

#include "restore/platform/win32.h"
#include "restore/run_report.h"

// True on the one platform release whose catalog the tool restores: the NT
// platform at version 5.0 with a 1 in its service-pack text.
bool IsTargetPlatform(const OSVERSIONINFOA& version);

// Returns NotTarget, with the detected platform in the report's message and in
// its "OS Version" box.
RunOutcome ReportOsVersion(const OSVERSIONINFOA& version, RunReport& report);
