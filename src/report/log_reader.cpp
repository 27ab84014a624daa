#include "report/log_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

struct LineFeeder {
  const std::string& path;
  FleetState& fleet;
  ReadTally& tally;
  std::string& err;
  std::size_t line_number = 0;
  LogRecord record;
  std::string pending;  // the start of a line that the previous piece did not end
  bool pending_too_long = false;

  void NotUnderstood(std::string_view why) {
    ++tally.lines_not_understood;
    err += path;
    err += ':';
    err += std::to_string(line_number);
    err += ": ";
    err += why;
    err += '\n';
  }

  void Line(std::string_view line, bool too_long) {
    ++line_number;
    if (too_long) {
      NotUnderstood("line longer than " + std::to_string(LongestLogLine) + " bytes");
      return;
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string why = ParseLogLine(line, record);
    if (!why.empty()) {
      NotUnderstood(why);
      return;
    }
    ++tally.lines_understood;
    AddRun(fleet, record, line);
  }

  // The lines of the next piece of the log; a line may span pieces.
  void Piece(const char* at, const char* const end) {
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
          pending.shrink_to_fit();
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

  // The last line, when the log does not end in a line feed.
  void End() {
    if (!pending.empty() || pending_too_long) Line(pending, pending_too_long);
  }
};

}  // namespace

bool ReadLogFile(const std::string& path, FleetState& fleet, ReadTally& tally, std::string& err) {
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    err += "catalog-report: cannot read " + path + ": " + std::strerror(errno) + "\n";
    return false;
  }
  ++tally.files;
  LineFeeder feeder{path, fleet, tally, err, 0, LogRecord{}, std::string(), false};
  std::vector<char> chunk(LogChunkSize);
  for (;;) {
    const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
    feeder.Piece(chunk.data(), chunk.data() + got);
    if (got < chunk.size()) break;
  }
  const bool read_error = std::ferror(file.get()) != 0;
  feeder.End();
  if (read_error) {
    err += "catalog-report: cannot read " + path + " to its end: " + std::strerror(errno) + "\n";
    return false;
  }
  return true;
}

void ReadLogBytes(std::string_view bytes, std::size_t piece_size, const std::string& path,
                  FleetState& fleet, ReadTally& tally, std::string& err) {
  ++tally.files;
  LineFeeder feeder{path, fleet, tally, err, 0, LogRecord{}, std::string(), false};
  for (std::size_t at = 0; at < bytes.size(); at += piece_size) {
    const std::size_t length = std::min(piece_size, bytes.size() - at);
    feeder.Piece(bytes.data() + at, bytes.data() + at + length);
  }
  feeder.End();
}
