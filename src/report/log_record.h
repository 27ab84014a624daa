#pragma once

// One line of a run log as catalog-restore writes it: eight fields separated
// by tabs (time, computer, platform id, version, service pack, outcome,
// status, message). The line here is without its line end.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "report/log_time.h"

enum class Outcome { Created, Completed, Present, NotTarget, Error, Usage };
inline constexpr std::size_t OutcomeCount = 6;

// created, completed, present, not-target, error, usage
std::string_view OutcomeWord(Outcome outcome);

enum FieldIndex : std::size_t {
  TimeField,
  ComputerField,
  PlatformField,
  VersionField,
  ServicePackField,
  OutcomeField,
  StatusField,
  MessageField,
  FieldCount
};

using LogFields = std::array<std::string_view, FieldCount>;

struct LogRecord {
  LogFields fields;  // views into the line
  LogTime time;
  Outcome outcome = Outcome::Created;
};

// Splits the line at its tabs; false when it has not exactly eight fields.
bool SplitLogFields(std::string_view line, LogFields& fields);

// Returns "" and fills `record` when the line is understood, else says why not.
std::string ParseLogLine(std::string_view line, LogRecord& record);
