#pragma once

// The run's time for its log line (log_format/log_line.h), from the system's
// clock and time zone.

#include "log_format/log_line.h"
#include "restore/platform/win32.h"

static_assert(log_format::LongestComputerName == MAX_COMPUTERNAME_LENGTH);

// The run's time from the local time and what the time-zone query reported:
// the offset is the bias (UTC minus local time) with the standard or the
// daylight bias that is in force. No offset when the query failed
// (TIME_ZONE_ID_INVALID) or gave an offset of a day or more.
log_format::LogTime LogTimeOf(const SYSTEMTIME& local, const TIME_ZONE_INFORMATION& zone,
                              DWORD zone_id);
