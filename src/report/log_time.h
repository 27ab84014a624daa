#pragma once

// The time field of a log line, `YYYY-MM-DDThh:mm:ss` with an optional
// offset from UTC (`+hh:mm` or `-hh:mm`), as a moment: seconds since
// 1970-01-01T00:00:00 UTC. A time without an offset (lines written before the
// offset was added, or by a system that would not tell its time zone) is
// taken as UTC.

#include <cstdint>
#include <string>
#include <string_view>

struct LogTime {
  std::int64_t moment = 0;  // local time minus its offset, in seconds
  bool has_offset = false;
};

// Returns "" and sets `time`, or says why the text is not such a time.
// `Z` for UTC is accepted only when `allow_z` (for --now, not in logs).
std::string_view ParseLogTime(std::string_view text, LogTime& time, bool allow_z = false);

// The moment as UTC text, 2026-12-13T17:20:48Z.
std::string UtcText(std::int64_t moment);
