#pragma once

// catalog-report as a function: the command line and the current moment in,
// the text for standard output and standard error out, the exit status
// returned (0 all well, 1 some machine needs attention, 2 a bad command line
// or a PATH, --expect file or output that could not be read or written).

#include <cstdint>
#include <span>
#include <string>

#include "report/warnings.h"

struct ReportStreams {
  std::string out;
  Warnings err;  // written at once when its file is set
};

int RunCatalogReport(std::span<const std::string> arguments, std::int64_t current_moment,
                     ReportStreams& streams);
