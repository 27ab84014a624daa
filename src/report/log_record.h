#pragma once

// One line of a run log (log_format/log_line.h) as the report reads it: the
// line here is without its line end.

#include <array>
#include <string>
#include <string_view>

#include "log_format/log_line.h"
#include "report/log_moment.h"

using LogFields = std::array<std::string_view, LogFieldCount>;

struct LogRecord {
  LogFields fields;  // views into the line
  LogMoment time;
  RunOutcome outcome = RunOutcome::Created;
};

// Splits the line at its separators; false when it has not exactly
// LogFieldCount fields.
bool SplitLogFields(std::string_view line, LogFields& fields);

// Returns "" and fills `record` when the line is understood, else says why not.
std::string ParseLogLine(std::string_view line, LogRecord& record);
