#include "report/log_reading.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "log_format/log_line_parser.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens the file for reading; null with errno set when it cannot be opened.
// A pipe is opened without waiting for a writer, and then found to be one
// (KindOfOpenFile) before anything is read.
UniqueFile OpenFileForReading(const std::string& path) {
#ifdef _WIN32
  return UniqueFile(std::fopen(path.c_str(), "rb"));
#else
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  UniqueFile file(fdopen(descriptor, "rb"));
  if (!file) close(descriptor);
  return file;
#endif
}

// Reads the file to its end, handing each piece (at most buffer.size() bytes)
// to `take` as it comes; false with errno set on a read error, after the
// pieces read before it.
bool ReadInPieces(std::FILE* file, std::span<char> buffer,
                  const std::function<void(std::string_view)>& take) {
  for (;;) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
    take(std::string_view(buffer.data(), got));
    if (got < buffer.size()) break;
  }
  return std::ferror(file) == 0;
}

// 2,999,990
std::string Grouped(std::size_t count) {
  std::string digits = std::to_string(count);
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
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      why = log_format::ParseLogLine(line, record);
    }
    if (!why.empty()) {
      ++tally.lines_not_understood;
      Name(++not_understood, why);
      return;
    }
    if (!GatherRun(straight_into_fleet ? fleet : file_runs, source.machine, record, line)) {
      ++tally.lines_in_wrong_file;
      Name(++in_wrong_file, "a line of " + std::string(record.fields[log_format::ComputerField]) +
                                " in the log of " + source.machine + ": no machine's run");
      return;
    }
    ++tally.lines_understood;
  }

  void Feed(std::string_view bytes) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at < end) {
      const auto* line_feed =
          static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
      const char* const line_end = line_feed != nullptr ? line_feed : end;
      const auto length = static_cast<std::size_t>(line_end - at);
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
    say_rest(not_understood, NotUnderstoodKind);
    say_rest(in_wrong_file, InWrongFileKind);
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
                 FilesRead& files_read, Warnings& warnings) {
  const UniqueFile file = OpenFileForReading(source.path);
  if (!file) {
    WarnCannot(warnings, "read", source.path, std::strerror(errno));
    return false;
  }
  const EntryKind kind = KindOfOpenFile(file.get());
  if (kind == EntryKind::Unknown) {
    WarnCannot(warnings, "read", source.path, std::strerror(errno));
    return false;
  }
  if (kind != EntryKind::RegularFile) {
    WarnNotAFile(warnings, source.path, KindName(kind));
    return false;
  }
  // A file whose identity the system cannot tell is read, and not recorded.
  FileIdentity identity;
  if (IdentityOfOpenFile(file.get(), identity) && !files_read.insert(identity).second) {
    return true;  // read once, through another path
  }
  ++tally.files;
  LineFeeder feeder{source, fleet, tally, warnings, {}};
  // One buffer for every file of the run (the program reads one file at a
  // time): made once, where a megabyte made and filled with zeros for each
  // file of a folder of a million small logs took more than half the report's
  // time, and one left unfilled made every large file slower to read.
  static std::vector<char> chunk(LogChunkSize);
  const bool read_whole =
      ReadInPieces(file.get(), chunk, [&feeder](std::string_view piece) { feeder.Feed(piece); });
  feeder.Finish();
  if (!read_whole) {
    WarnCannot(warnings, "read", source.path, std::strerror(errno), true);
    return false;
  }
  return true;
}

bool ReadTextFile(const std::string& path, PathKind kind, std::string& text, Warnings& warnings) {
  if (kind == PathKind::Other) {
    WarnNotAFile(warnings, path);
    return false;
  }
  const UniqueFile file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    WarnCannot(warnings, "read", path, std::strerror(errno));
    return false;
  }
  char buffer[65536];
  if (!ReadInPieces(file.get(), buffer, [&text](std::string_view piece) { text += piece; })) {
    WarnCannot(warnings, "read", path, std::strerror(errno), true);
    return false;
  }
  return true;
}
