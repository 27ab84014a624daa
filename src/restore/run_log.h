#pragma once

#include "restore/log_line.h"

// Appends the run's line to the log, whole or not at all, with the run's time
// and the computer's name put into facts: to the file log_name, or, when log_name ends in a
// backslash or a slash or names a folder, to <COMPUTERNAME>.log in that folder. A log that cannot
// be written changes nothing else: it is told in a "Log" box, unless the run is quiet.
void LogRun(LPCSTR log_name, RunFacts& facts);
