#pragma once

#include "restore/log_line.h"

// Appends the run's line (log_line.h) to the log file, whole or not at all.
// A log that cannot be written changes nothing else: it is told in a "Log"
// box, unless the run is quiet.
void LogRun(LPCSTR log_file, const RunFacts& facts);
