#pragma once

// The moment a log line's time stands for (log_format/log_time.h), and the
// report's own text of a moment.

#include <cstdint>
#include <string>
#include <string_view>

struct LogMoment {
  std::int64_t seconds = 0;  // since 1970-01-01T00:00:00 UTC: local time less its offset
  bool has_offset = false;
};

// Returns "" and sets `moment`, or says why the text is not a log line's time.
// `Z` for UTC is accepted only when `allow_z` (for --now, not in logs).
std::string_view ParseLogMoment(std::string_view text, LogMoment& moment, bool allow_z = false);

// The moment as UTC text, 2026-12-13T17:20:48Z.
std::string UtcText(std::int64_t moment);
