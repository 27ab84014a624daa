#pragma once

// The time field of a run log's line: the run's local date and time, with its
// offset from UTC when the system told its time zone, ISO 8601:
//
//   2026-12-13T17:48:01+01:00   with the offset (-05:00 west of Greenwich,
//                               +05:30 in a half-hour zone, daylight saving
//                               as the system reports it)
//   2026-12-13T17:48:01         without it: the time-zone query failed, or a
//                               line written before the offset was added
//
// The offset lies within a day of UTC: at most 23:59 either way. A time
// without an offset stands for a moment in UTC.
//
// Header-only and constexpr, on char pointers and counts, with no heap and
// no standard containers: the restore tool, which has no C runtime, composes
// through it, and the report's parser (log_line_parser.h) reads through it.

#include <cstdint>

namespace log_format {

// A run's time as the line writes it.
struct LogTime {
  int year = 0;  // 0 to 9999
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool offset_known = false;  // the time-zone query answered
  int offset_minutes = 0;     // local time minus UTC: 60 in Paris in winter, -300 in New York
};

inline constexpr int LogLocalTimeLength = 19;  // 2026-12-13T17:48:01
inline constexpr int LogOffsetLength = 6;      // +01:00
inline constexpr int LongestLogTime = LogLocalTimeLength + LogOffsetLength;
inline constexpr int LongestOffsetMinutes = 24 * 60 - 1;

// Writes the time's text into out, which has room for LongestLogTime
// characters; returns its length.
constexpr int ComposeLogTime(const LogTime& time, char* out) {
  const int offset = time.offset_minutes < 0 ? -time.offset_minutes : time.offset_minutes;
  // Each number, four digits for the year and two for the others, and the
  // character after it.
  const int numbers[] = {time.year,   time.month,  time.day,    time.hour,
                         time.minute, time.second, offset / 60, offset % 60};
  const char after[] = {'-', '-', 'T', ':', ':', time.offset_minutes < 0 ? '-' : '+', ':', '\0'};
  const int count = time.offset_known ? 8 : 6;
  int length = 0;
  for (int i = 0; i < count; ++i) {
    int value = numbers[i];
    const int width = i == 0 ? 4 : 2;
    for (int digit = width - 1; digit >= 0; --digit) {
      out[length + digit] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
    length += width;
    if (i + 1 < count) out[length++] = after[i];
  }
  return length;
}

constexpr bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int DaysInMonth(int year, int month) {
  constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

// Why a text is not a log line's time: one reason per kind of fault.
inline constexpr const char NotALogTime[] = "time is not YYYY-MM-DDThh:mm:ss[+hh:mm|-hh:mm]";
inline constexpr const char OffsetNotReal[] = "time has an offset that is not real";
inline constexpr const char TimeNotReal[] = "time is not a real date and time";

// Reads the time field (length characters at text); returns null and fills
// time, or says why the text is not such a time.
constexpr const char* ParseLogTime(const char* text, int length, LogTime& time) {
  const auto digits = [&](int at, int count, int& value) {
    value = 0;
    for (int i = at; i < at + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      value = value * 10 + (text[i] - '0');
    }
    return true;
  };
  if (length != LogLocalTimeLength && length != LongestLogTime) return NotALogTime;
  LogTime read;
  if (!digits(0, 4, read.year) || text[4] != '-' || !digits(5, 2, read.month) || text[7] != '-' ||
      !digits(8, 2, read.day) || text[10] != 'T' || !digits(11, 2, read.hour) || text[13] != ':' ||
      !digits(14, 2, read.minute) || text[16] != ':' || !digits(17, 2, read.second)) {
    return NotALogTime;
  }
  if (length == LongestLogTime) {
    const char* const offset = text + LogLocalTimeLength;
    int hours = 0;
    int minutes = 0;
    if ((offset[0] != '+' && offset[0] != '-') || !digits(LogLocalTimeLength + 1, 2, hours) ||
        offset[3] != ':' || !digits(LogLocalTimeLength + 4, 2, minutes)) {
      return NotALogTime;
    }
    if (minutes > 59 || hours * 60 + minutes > LongestOffsetMinutes) return OffsetNotReal;
    read.offset_known = true;
    read.offset_minutes = (hours * 60 + minutes) * (offset[0] == '-' ? -1 : 1);
  }
  if (read.month < 1 || read.month > 12 || read.day < 1 ||
      read.day > DaysInMonth(read.year, read.month) || read.hour > 23 || read.minute > 59 ||
      read.second > 59) {
    return TimeNotReal;
  }
  time = read;
  return nullptr;
}

// The moment a time stands for: seconds since 1970-01-01T00:00:00 UTC, its
// local time less its offset (a time without an offset counts as UTC).
constexpr std::int64_t LogMomentSeconds(const LogTime& time) {
  // Days from 1970-01-01 to the date, in the proleptic Gregorian calendar.
  const std::int64_t year = time.year - (time.month <= 2 ? 1 : 0);
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;
  const std::int64_t day_of_year =
      (153 * (time.month + (time.month > 2 ? -3 : 9)) + 2) / 5 + time.day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  const std::int64_t days = era * 146097 + day_of_era - 719468;
  return days * 86400 + time.hour * 3600 + time.minute * 60 + time.second -
         std::int64_t{time.offset_known ? time.offset_minutes : 0} * 60;
}

static_assert(LogMomentSeconds(LogTime{1970, 1, 1, 0, 0, 0, false, 0}) == 0);
static_assert(LogMomentSeconds(LogTime{2000, 3, 1, 1, 0, 0, true, 60}) == 951868800);

}  // namespace log_format
