#pragma once

// Reads a log file line by line into the fleet's state. Lines end in CR LF or
// LF; a last line without a line end is read too. A line not understood is
// skipped, counted and named in `err` as `PATH:LINE: why`.

#include <cstddef>
#include <string>
#include <string_view>

#include "report/fleet_state.h"

// A line longer than the writer can write (LongestLogLine, with its line end)
// is not understood; it is skipped without being held in memory.
inline constexpr std::size_t LongestLineRead = LongestLogLine - 1;  // without its line feed

// ReadLogFile reads a file in chunks of this size; a line may span chunks.
inline constexpr std::size_t LogChunkSize = std::size_t{1} << 20;

struct ReadTally {
  std::size_t files = 0;
  std::size_t lines_understood = 0;
  std::size_t lines_not_understood = 0;
};

// False, with a message naming the path in `err`, when the file cannot be
// opened or read; the lines read before a read error still count.
bool ReadLogFile(const std::string& path, FleetState& fleet, ReadTally& tally, std::string& err);

// Reads a log held in memory as ReadLogFile reads a file, in pieces of
// `piece_size` bytes (at least 1) where ReadLogFile's chunks are LogChunkSize:
// the same lines, tally and messages whatever the pieces. `path` names the
// log in the messages.
void ReadLogBytes(std::string_view bytes, std::size_t piece_size, const std::string& path,
                  FleetState& fleet, ReadTally& tally, std::string& err);
