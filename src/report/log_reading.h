#pragma once

// Reading: each log's lines, in pieces of a fixed size, handed one by one to
// the line's parser (log_format/log_line_parser.h) and then to the gathering
// (fleet_gathering.h); and the --expect file, whole. Lines end in CR LF or
// LF; a last line without a line end is read too.
//
// A file is read only when it is the file that the owners' step settled
// (log_owners.h): another file at its name (one replaced since it was listed)
// is named, and nothing of it is read.
//
// A line not understood, or in the wrong file (a line of a machine's
// <NAME>.log that names another computer: the gathering refuses it), is
// skipped and counted; the first few of each file are named on standard
// error as `PATH:LINE: why`, the rest counted there when the file is done.
// Memory grows with the machines, not with the lines: a line is held only
// while it is read, and one longer than the tool writes is not held at all.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "log_format/log_line.h"
#include "report/fleet_gathering.h"
#include "report/folder_listing.h"
#include "report/log_owners.h"
#include "report/warnings.h"

// What the reading counted: the files read and their lines, by what became
// of them; and the names in doubt, the owners' step's and the reading's.
struct ReadTally {
  std::size_t files = 0;
  std::size_t lines_understood = 0;
  std::size_t lines_not_understood = 0;
  std::size_t lines_in_wrong_file = 0;
  std::vector<NameInDoubt> names_in_doubt;
};

// How many names are in doubt for that reason.
std::size_t NamesInDoubt(const ReadTally& tally, NameDoubt doubt);

// The kinds of lines skipped, as the reading names them and the report
// counts them.
inline constexpr std::string_view NotUnderstoodKind = "lines not understood";
inline constexpr std::string_view InWrongFileKind = "lines in the wrong file";

// A line longer than the writer can write (LongestLogLine, with its line end)
// is not understood.
inline constexpr std::size_t LongestLineRead = log_format::LongestLogLine - 1;  // no line feed

// The lines named on standard error per file, of each kind.
inline constexpr std::size_t NamedLinesPerFile = 10;

// The pieces a file is read in.
inline constexpr std::size_t LogChunkSize = 1 << 20;

// Reads the log into the fleet. False, with a message naming the path, when
// the file cannot be opened or read, or is not a regular file once opened
// (named by its kind, as the listing names it; nothing of it is read); the
// lines read before a read error still count. A file whose identity is not
// the source's is a name in doubt (NotTheFileListed): named, and not read.
bool ReadLogFile(const LogSource& source, FleetState& fleet, ReadTally& tally, Warnings& warnings);

// The same for a log's whole content, already in memory, taken in pieces of
// piece_size bytes as a file's would be.
void ReadLogBytes(const LogSource& source, std::string_view bytes, std::size_t piece_size,
                  FleetState& fleet, ReadTally& tally, Warnings& warnings);

// The whole file (the --expect list, of the kind the listing found)
// appended to `text`. False, with a message naming the path, when the file
// cannot be read or is not a regular file.
bool ReadTextFile(const std::string& path, PathKind kind, std::string& text, Warnings& warnings);
