#pragma once

// The reading side of the run log's line (log_line.h, log_time.h): a line
// without its line end split into its fields, and checked field by field by
// the rules that the writer follows, each stated once in log_line.h. Only
// the report links it: it works on the standard library's strings.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "log_format/log_line.h"

namespace log_format {

using LogFields = std::array<std::string_view, LogFieldCount>;

// The moment a time field stands for.
struct LogMoment {
  std::int64_t seconds = 0;  // since 1970-01-01T00:00:00 UTC: local time less its offset
  bool has_offset = false;
  int offset_minutes = 0;  // local time less UTC, as written; 0 without an offset
};

// Returns "" and sets `moment`, or says why the text is not a log line's time.
std::string_view ParseLogMoment(std::string_view text, LogMoment& moment);

// Splits the line at its separators; false when it has not exactly
// LogFieldCount fields.
bool SplitLogFields(std::string_view line, LogFields& fields);

// Returns "" when a computer can have the name, else says why not: empty,
// longer than LongestComputerName, or holding a character that
// IsComputerNameCharacter excludes or a control character
// (control_characters.h: C1, bidi and zero-width characters among them).
std::string ComputerNameProblem(std::string_view name);

struct LogRecord {
  LogFields fields;  // views into the line
  LogMoment time;
  RunOutcome outcome = RunOutcome::Created;
};

// Returns "" and fills `record` when the line is one the writer could have
// written, else says why not.
std::string ParseLogLine(std::string_view line, LogRecord& record);

}  // namespace log_format
