#include "restore/log_time_of.h"

log_format::LogTime LogTimeOf(const SYSTEMTIME& local, const TIME_ZONE_INFORMATION& zone,
                              DWORD zone_id) {
  log_format::LogTime time;
  time.year = local.wYear;
  time.month = local.wMonth;
  time.day = local.wDay;
  time.hour = local.wHour;
  time.minute = local.wMinute;
  time.second = local.wSecond;
  if (zone_id == TIME_ZONE_ID_INVALID) return time;
  LONG bias = zone.Bias;
  if (zone_id == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
  if (zone_id == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
  // A zone lies within a day of UTC; a bias beyond that is no offset to write.
  if (bias < -log_format::LongestOffsetMinutes || bias > log_format::LongestOffsetMinutes)
    return time;
  time.offset_known = true;
  time.offset_minutes = -bias;
  return time;
}
