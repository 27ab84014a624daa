#pragma once

// One line of the run log: what a run found and did, in eight fields
// separated by tabs and ended by a carriage return and a line feed:
//
//   time          local date and time with its offset from UTC, ISO 8601:
//                 2026-12-13T17:48:01+01:00 (-05:00 west of Greenwich,
//                 +05:30 in a half-hour zone; daylight saving as the system
//                 reports it); without an offset (2026-12-13T17:48:01) when
//                 the system would not tell its time zone
//   computer      the computer's name
//   platform id   2 for the NT platform; empty when the run did not learn it
//   version       major.minor (5.0); empty when the run did not learn it
//   service pack  the service-pack text; may be empty
//   outcome       created | completed | present | not-target | error | usage
//   status        the exit status, 0 or 1
//   message       the text of the box the run showed or, quiet, would have
//                 shown; empty when there was none
//
// A tab, carriage return or line feed inside a text becomes a blank, runs of
// them one blank, and blanks that would end a field are dropped, so that every
// line keeps its eight fields.

#include "restore/platform/win32.h"
#include "restore/run_outcome.h"

struct RunFacts {
  bool platform_known;  // the version query answered
  DWORD platform_id;
  DWORD major_version;
  DWORD minor_version;
  const CHAR* service_pack;  // the 128-byte field, NUL-ended within it or not
  RunOutcome outcome;        // and with it the status (ExitStatus)
  LPCSTR message;
};

// The moment of a run: local time, and its offset from UTC when known.
struct LogTime {
  SYSTEMTIME local;
  bool offset_known;    // the time-zone query answered
  LONG offset_minutes;  // local time minus UTC: 60 in Paris in winter, -300 in New York
};

// The offset of local time from UTC that a time-zone query reports: the bias
// (UTC minus local time) with the standard or the daylight bias that is in
// force. False when the query failed (TIME_ZONE_ID_INVALID) or gave an offset
// of a day or more.
bool UtcOffsetMinutes(const TIME_ZONE_INFORMATION& zone, DWORD zone_id, LONG& offset_minutes);

// The longest computer name that GetComputerNameA gives, and so the longest
// name in a line (and in a log folder's file name).
inline constexpr int LongestComputerName = MAX_COMPUTERNAME_LENGTH;

// Room for the longest line: each field at its longest, the message at the
// 259 characters of a box text.
inline constexpr int LogLineCapacity = 576;

// Composes the line with its line break and a NUL; returns its length in
// characters, without the NUL.
int ComposeLogLine(const RunFacts& facts, const LogTime& time, LPCSTR computer_name,
                   CHAR (&line)[LogLineCapacity]);
