/*
 * Turns a log line's time text into seconds since 1970, and seconds back into UTC text ending in
 * Z. Formatting uses integer arithmetic alone, so moments before 1970 also get a date.
 */
#include "report/log_moment.h"

#include "log_format/log_time.h"

namespace {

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

std::string_view ParseLogMoment(std::string_view text, LogMoment& moment, bool allow_z) {
  // A Z counts only when allowed, and is dropped before parsing. A time that then also carries its
  // own offset is refused, since it would name two offsets.
  const bool utc = allow_z && !text.empty() && text.back() == 'Z';
  if (utc) text.remove_suffix(1);
  if (text.size() > LongestLogTime) return NotALogTime;
  LogTime time;
  const char* const problem = ParseLogTime(text.data(), static_cast<int>(text.size()), time);
  if (problem != nullptr) return problem;
  if (utc && time.offset_known) return NotALogTime;
  moment.seconds = LogMomentSeconds(time);
  moment.has_offset = utc || time.offset_known;
  return {};
}

std::string UtcText(std::int64_t moment) {
  std::int64_t days = moment / 86400;
  std::int64_t seconds = moment % 86400;
  // Division truncates toward zero, so a negative remainder moves into the previous day. Moment -1
  // gives days -1 and seconds 86399, which prints as 1969-12-31T23:59:59Z.
  if (seconds < 0) {
    seconds += 86400;
    --days;
  }
  // Civil date from days since 1970-01-01.
  days += 719468;
  // Days count from 0000-03-01 in 400-year eras of 146097 days, so a leap day falls at a year's
  // end. Month index 0 is March, which is why January and February add one to the year.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t month_index = (5 * day_of_year + 2) / 153;
  const std::int64_t day = day_of_year - (153 * month_index + 2) / 5 + 1;
  const std::int64_t month = month_index < 10 ? month_index + 3 : month_index - 9;
  const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  std::string text;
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
