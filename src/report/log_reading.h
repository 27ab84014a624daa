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
// A folder's <NAME>.log that ends in a line not understood (empty lines
// aside) is noted (UnreadLatestLine): its machine's latest run is unknown.
// Memory grows with the machines, not with the lines: a line is held only
// while it is read, and one longer than the tool writes is not held at all.
//
// A folder's <NAME>.log owned by another machine's account (file_owner.h) is
// named on standard error and its lines are no machine's run: counted, not
// parsed. One whose owner neither vouches for it nor speaks against it is
// read, and counted.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "log_format/log_line.h"
#include "report/file_owner.h"
#include "report/fleet_gathering.h"
#include "report/folder_listing.h"
#include "report/log_owners.h"
#include "report/warnings.h"

// A folder's <NAME>.log whose last line (empty lines aside) is not
// understood: the latest run of its machine is not known, whatever the lines
// before it say. A line cut short, or still being written as the file is
// read, is one of them: no run is known to be older than it.
struct UnreadLatestLine {
  std::string machine;  // as the file's name gives it
  std::string path;
  std::size_t line = 0;
  std::string why;
};

// A folder's file that another machine's account owns.
struct FileOfAnotherMachine {
  std::string path;
  std::string owner;    // the account, as the system names it
  std::string machine;  // the NAME of NAME.log
  std::size_t lines = 0;
};

// "owned by pc-0001$, not by PC-0002$ or an administrator", printable.
std::string OwnedByAnotherMachine(const FileOfAnotherMachine& file);

// What the reading counted: the files read and their lines, by what became
// of them; the files whose last line is not understood (one entry at most a
// file); the files whose owner speaks against them, and the number whose
// owner could not be checked; and the names in doubt, the owners' step's and
// the reading's.
struct ReadTally {
  std::size_t files = 0;
  std::size_t lines_understood = 0;
  std::size_t lines_not_understood = 0;
  std::size_t lines_in_wrong_file = 0;
  std::vector<UnreadLatestLine> unread_latest;
  std::vector<FileOfAnotherMachine> files_of_other_machines;
  std::size_t owner_not_checked = 0;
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
// the source's is a name in doubt (NotTheFileListed): named, and not read. A
// folder's file is judged by its owner, each owner looked up once in
// `owners`.
bool ReadLogFile(const LogSource& source, FleetState& fleet, ReadTally& tally, KnownOwners& owners,
                 Warnings& warnings);

// The same for a log's whole content, already in memory, taken in pieces of
// piece_size bytes as a file's would be.
void ReadLogBytes(const LogSource& source, std::string_view bytes, std::size_t piece_size,
                  FleetState& fleet, ReadTally& tally, Warnings& warnings);

// The whole file (the --expect list, of the kind the listing found)
// appended to `text`. False, with a message naming the path, when the file
// cannot be read or is not a regular file.
bool ReadTextFile(const std::string& path, PathKind kind, std::string& text, Warnings& warnings);
