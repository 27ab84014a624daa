#pragma once

#include "restore/command_line.h"
#include "restore/run_report.h"

// The "Usage" box, after the command line's problem if it has one. Returns
// UsageAsked with an empty message when the usage was asked for, Usage with
// the problem in the message otherwise.
RunOutcome UsageReport(const CommandLineOptions& options, RunReport& report);
