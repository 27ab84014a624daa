#pragma once

#include "restore/platform/win32.h"
#include "restore/run_report.h"

// Appends the run's line to the log, whole or not at all: its outcome, the
// platform from version (null when the run did not learn it), its message,
// and the time and the computer's name, which it reads itself. The line goes
// to the file that log_name stands for (log_name.h). A log that cannot be
// written changes nothing else: the report gets a "Log" box that says why; a
// line written leaves the report without a box.
void LogRun(LPCSTR log_name, RunOutcome outcome, const OSVERSIONINFOA* version, LPCSTR message,
            RunReport& report);
