/*
 * Reads one log, from disk or from memory, through a LineFeeder that cuts the bytes into lines,
 * parses each line and gathers the understood ones as runs. Each caller makes a feeder, calls Feed
 * for each piece in order, then calls Finish once. Finish reads an unended last line, counts the
 * lines beyond those named, and merges the file's runs into the fleet. A file reached again
 * through another path, known by its identity, is skipped.
 */
#include "report/log_reader.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "report/file_reader.h"
#include "report/letter_case.h"

namespace {

// 2,999,990
std::string Grouped(std::size_t count) {
  std::string digits = std::to_string(count);
  // Commas go in from the right every three digits. 2999990 has seven digits, so commas go at 4
  // and then at 1, giving 2,999,990; a number of three digits or fewer gets none.
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), 1, ',');
  }
  return digits;
}

// One file's lines, as they come: split, parsed, gathered in file order, and
// merged into the fleet when the file is done.
struct LineFeeder {
  const LogSource& source;
  FleetState& fleet;
  ReadTally& tally;
  Warnings& warnings;
  FleetState file_runs = {};
  // The first file's runs go straight into the fleet, which holds no other
  // file's run to weigh them against: a large shared log is not gathered twice.
  bool straight_into_fleet = fleet.machines.empty();
  std::size_t line_number = 0;
  std::size_t not_understood = 0;
  std::size_t in_wrong_file = 0;
  std::string pending = {};  // the start of a line that the previous chunk did not end
  bool pending_too_long = false;
  log_format::LogRecord record = {};

  void Name(std::size_t named_so_far, std::string_view why) {
    // Only the first NamedLinesPerFile lines of each kind are named; Finish counts the rest.
    if (named_so_far > NamedLinesPerFile) return;
    std::string message = Printable(source.path);
    message += ':';
    message += std::to_string(line_number);
    message += ": ";
    AppendPrintable(message, why);
    message += '\n';
    Warn(warnings, message);
  }

  void Line(std::string_view line, bool too_long) {
    ++line_number;
    std::string why;
    if (too_long) {
      why = "line longer than " + std::to_string(log_format::LongestLogLine) + " bytes";
    } else {
      // A carriage return before the line feed is dropped, so CR LF and LF lines parse alike.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      why = log_format::ParseLogLine(line, record);
    }
    if (!why.empty()) {
      ++tally.lines_not_understood;
      Name(++not_understood, why);
      return;
    }
    const std::string_view computer = record.fields[log_format::ComputerField];
    // A shared log has no machine and takes every computer's lines. A folder's log takes only
    // lines naming its own machine, letter case aside.
    if (!source.machine.empty() && !SameIgnoringCase(computer, source.machine)) {
      ++tally.lines_in_wrong_file;
      Name(++in_wrong_file, "a line of " + std::string(computer) + " in the log of " +
                                source.machine + ": no machine's run");
      return;
    }
    ++tally.lines_understood;
    AddRunInFileOrder(straight_into_fleet ? fleet : file_runs, record, line);
  }

  void Feed(std::string_view bytes) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at < end) {
      const auto* line_feed =
          static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
      const char* const line_end = line_feed != nullptr ? line_feed : end;
      const auto length = static_cast<std::size_t>(line_end - at);
      // A line that lies wholly inside the piece is read in place. A piece's unended tail, or the
      // rest of a line begun in an earlier piece, is gathered in pending until its line feed
      // comes. Once pending grows past LongestLineRead it is emptied and only the flag is kept, so
      // memory stays bounded.
      if (line_feed != nullptr && pending.empty() && !pending_too_long) {
        Line(std::string_view(at, length), length > LongestLineRead);
      } else if (!pending_too_long) {
        pending.append(at, length);
        if (pending.size() > LongestLineRead) {
          pending_too_long = true;
          pending.clear();
        }
      }
      if (line_feed != nullptr && (!pending.empty() || pending_too_long)) {
        Line(pending, pending_too_long);
        pending.clear();
        pending_too_long = false;
      }
      at = line_feed != nullptr ? line_feed + 1 : end;
    }
  }

  void Finish() {
    if (!pending.empty() || pending_too_long) Line(pending, pending_too_long);
    const auto say_rest = [&](std::size_t count, std::string_view kind) {
      if (count <= NamedLinesPerFile) return;
      Warn(warnings, "... and " + Grouped(count - NamedLinesPerFile) + " more " +
                         std::string(kind) + " in " + Printable(source.path) + "\n");
    };
    say_rest(not_understood, "lines not understood");
    say_rest(in_wrong_file, "lines in the wrong file");
    if (!straight_into_fleet) MergeFileRuns(fleet, file_runs);
  }
};

}  // namespace

void ReadLogBytes(const LogSource& source, std::string_view bytes, std::size_t piece_size,
                  FleetState& fleet, ReadTally& tally, Warnings& warnings) {
  ++tally.files;
  LineFeeder feeder{source, fleet, tally, warnings, {}};
  for (std::size_t at = 0; at < bytes.size(); at += piece_size) {
    feeder.Feed(bytes.substr(at, piece_size));
  }
  feeder.Finish();
}

bool ReadLogFile(const LogSource& source, FleetState& fleet, ReadTally& tally,
                 std::unordered_set<std::string>& files_read, Warnings& warnings) {
  std::string identity;
  bool regular = true;
  const UniqueFile file = OpenFileForReading(source.path, identity, regular);
  if (!regular) {
    WarnNotAFile(warnings, source.path);
    return false;
  }
  if (!file) {
    WarnCannot(warnings, "read", source.path, std::strerror(errno));
    return false;
  }
  // Sameness is decided by identity: a second path to a file already read returns true without
  // being counted again.
  if (!files_read.insert(identity).second) return true;  // read once, through another path
  ++tally.files;
  LineFeeder feeder{source, fleet, tally, warnings, {}};
  std::vector<char> chunk(LogChunkSize);
  const bool read_whole =
      ReadInPieces(file.get(), chunk, [&feeder](std::string_view piece) { feeder.Feed(piece); });
  feeder.Finish();
  // Finish has already run, so the lines read before the error stay counted.
  if (!read_whole) {
    WarnCannot(warnings, "read", source.path, std::strerror(errno), true);
    return false;
  }
  return true;
}
