#pragma once

// Reads a log file line by line into the fleet's state. Lines end in CR LF or
// LF; a last line without a line end is read too.
//
// A file found in a log folder and named <NAME>.log is the log of computer
// NAME: only its own machine can change it, so its lines that name another
// computer are no machine's run; they are counted as lines in the wrong file.
// A file named on the command line is a shared log, whose lines speak for the
// computers they name.
//
// A line not understood, or in the wrong file, is skipped and counted; the
// first few of each file are named on standard error as `PATH:LINE: why`, the
// rest counted there when the file is done. Memory grows with the machines,
// not with the lines: a line is held only while it is read, and one longer
// than the tool writes is not held at all.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

#include "report/fleet_state.h"
#include "report/read_tally.h"
#include "report/warnings.h"

// A line longer than the writer can write (LongestLogLine, with its line end)
// is not understood.
inline constexpr std::size_t LongestLineRead =
    log_format::LongestLogLine - 1;  // without its line feed

// The lines named on standard error per file, of each kind.
inline constexpr std::size_t NamedLinesPerFile = 10;

// One log: its path, and its machine's name when it is a folder's file of one
// machine (empty for a shared log).
struct LogSource {
  std::string path;
  std::string machine;
};

// False, with a message naming the path, when the file cannot be opened or
// read, or is not a regular file; the lines read before a read error still
// count. A file already in files_read (reached through another path) is not
// read again.
bool ReadLogFile(const LogSource& source, FleetState& fleet, ReadTally& tally,
                 std::unordered_set<std::string>& files_read, Warnings& warnings);

// The pieces a file is read in.
inline constexpr std::size_t LogChunkSize = 1 << 20;

// The same for a log's whole content, already in memory, taken in pieces of
// piece_size bytes as a file's would be.
void ReadLogBytes(const LogSource& source, std::string_view bytes, std::size_t piece_size,
                  FleetState& fleet, ReadTally& tally, Warnings& warnings);
