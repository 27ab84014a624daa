#pragma once

// One line of the run log: what a run found and did, in eight fields
// separated by tabs and ended by a carriage return and a line feed:
//
//   time          local date and time, ISO 8601: 2026-12-13T17:48:01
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

// Room for the longest line: each field at its longest, the message at the
// 259 characters of a box text.
inline constexpr int LogLineCapacity = 576;

// Composes the line with its line break and a NUL; returns its length in
// characters, without the NUL.
int ComposeLogLine(const RunFacts& facts, const SYSTEMTIME& time, LPCSTR computer_name,
                   CHAR (&line)[LogLineCapacity]);
