#pragma once

#include "restore/command_line.h"
#include "restore/run_outcome.h"

// Shows the usage in the "Usage" box, after the command line's problem if it
// has one. Returns UsageAsked with an empty message when the usage was asked
// for, Usage with the problem in message otherwise.
RunOutcome UsageReport(const CommandLineOptions& options, Message& message);
