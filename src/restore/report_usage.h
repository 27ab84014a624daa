#pragma once

#include "restore/command_line.h"

// Shows the usage in the "Usage" box, after the command line's problem if it
// has one, and keeps for the log the problem (or nothing, when the usage was
// asked for). Returns the exit status: 0 when asked for, 1 after a problem.
int ReportUsage(const CommandLineOptions& options);
