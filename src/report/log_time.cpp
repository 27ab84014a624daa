/*
 * Converts between "YYYY-MM-DDThh:mm:ss" text and seconds since 1970-01-01 UTC. The text may end
 * in +hh:mm or -hh:mm, or in Z when allowed. ParseLogTime checks the layout at fixed positions,
 * then the offset, then whether the date and time are real, and subtracts the offset. UtcText runs
 * DaysFromCivil's arithmetic in reverse and always writes Z.
 */
#include "report/log_time.h"

namespace {

// No bounds check: callers must ensure that at + count fits in the text.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

// Days from 1970-01-01 to the date (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  // Years are counted from March, so a leap day ends the year. Tracing 1970-01-01: year 1969, era
  // 4, year_of_era 369, day_of_year 306, day_of_era 135080, and 4*146097 + 135080 - 719468 = 0.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;
  const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

// At least `width` digits, zeros in front.
void AppendDigits(std::string& text, std::int64_t value, int width) {
  if (value < 0) {
    text += '-';
    value = -value;
  }
  const std::string digits = std::to_string(value);
  for (int i = static_cast<int>(digits.size()); i < width; ++i) text += '0';
  text += digits;
}

}  // namespace

std::string_view ParseLogTime(std::string_view text, LogTime& time, bool allow_z) {
  constexpr std::string_view NotATime = "time is not YYYY-MM-DDThh:mm:ss[+hh:mm|-hh:mm]";
  constexpr std::size_t LocalLength = 19;
  // At least 19 characters makes every fixed index read below safe.
  if (text.size() < LocalLength) return NotATime;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!ReadDigits(text, 0, 4, year) || text[4] != '-' || !ReadDigits(text, 5, 2, month) ||
      text[7] != '-' || !ReadDigits(text, 8, 2, day) || text[10] != 'T' ||
      !ReadDigits(text, 11, 2, hour) || text[13] != ':' || !ReadDigits(text, 14, 2, minute) ||
      text[16] != ':' || !ReadDigits(text, 17, 2, second)) {
    return NotATime;
  }
  int offset_minutes = 0;
  bool has_offset = false;
  const std::string_view rest = text.substr(LocalLength);
  // Only exactly six characters are taken as an offset. Its sign applies to hours and minutes
  // both, so "-05:30" gives -330.
  if (rest.size() == 6 && (rest[0] == '+' || rest[0] == '-')) {
    int offset_hours = 0, offset_part = 0;
    if (!ReadDigits(rest, 1, 2, offset_hours) || rest[3] != ':' ||
        !ReadDigits(rest, 4, 2, offset_part)) {
      return NotATime;
    }
    if (offset_hours > 23 || offset_part > 59) return "time has an offset that is not real";
    offset_minutes = (offset_hours * 60 + offset_part) * (rest[0] == '-' ? -1 : 1);
    has_offset = true;
  } else if (allow_z && rest == "Z") {
    has_offset = true;
  } else if (!rest.empty()) {
    return NotATime;
  }
  // The month is checked before DaysInMonth is called, so Days[month - 1] stays in range through
  // the short-circuit.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59) {
    return "time is not a real date and time";
  }
  // The offset is subtracted to reach UTC. For example, 2000-01-01T12:00:00+02:00 gives
  // 10957*86400 + 43200 - 7200.
  time.moment = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second -
                std::int64_t{offset_minutes} * 60;
  time.has_offset = has_offset;
  return {};
}

std::string UtcText(std::int64_t moment) {
  // Division truncates toward zero, so negative moments are moved down a day. For -1: days 0,
  // seconds -1, then 86399 and day -1, which is 1969-12-31T23:59:59Z.
  std::int64_t days = moment / 86400;
  std::int64_t seconds = moment % 86400;
  if (seconds < 0) {
    seconds += 86400;
    --days;
  }
  // Civil date from days since 1970-01-01.
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // month_index 0 is March. Day_of_year 306 gives index 10, which is January, day 306 - 306 + 1 =
  // 1.
  const std::int64_t month_index = (5 * day_of_year + 2) / 153;
  const std::int64_t day = day_of_year - (153 * month_index + 2) / 5 + 1;
  const std::int64_t month = month_index < 10 ? month_index + 3 : month_index - 9;
  const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  std::string text;
  // Width 4 pads year 5 to "0005".
  AppendDigits(text, year, 4);
  text += '-';
  AppendDigits(text, month, 2);
  text += '-';
  AppendDigits(text, day, 2);
  text += 'T';
  AppendDigits(text, seconds / 3600, 2);
  text += ':';
  AppendDigits(text, seconds / 60 % 60, 2);
  text += ':';
  AppendDigits(text, seconds % 60, 2);
  text += 'Z';
  return text;
}
