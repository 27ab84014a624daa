#pragma once

// The command line of catalog-report: the first step, what the user asked
// for. Its words (the help) are the wording's.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The code page the page declares unless --charset names another.
inline constexpr std::string_view DefaultCharset = "windows-1252";

// A PATH, or a FILE that --shared declares a shared log.
struct LogPath {
  std::string path;
  bool shared = false;
  bool operator==(const LogPath&) const = default;
};

struct ReportOptions {
  std::vector<LogPath> paths;  // in the order given
  std::optional<std::string> expect_file;
  std::optional<std::int64_t> stale_days;
  std::optional<std::int64_t> now;          // a moment, seconds since 1970 UTC
  int now_offset_minutes = 0;               // the offset --now was given in
  std::optional<std::string> csv_file;      // "-": standard output
  std::optional<std::string> html_file;     // "-": standard output
  std::optional<std::string> history_file;  // "-": standard output
  std::string charset = std::string(DefaultCharset);
  bool help = false;
  bool version = false;
};

// Returns "" and fills `options`, or the message for a bad command line.
std::string ParseReportOptions(std::span<const std::string> arguments, ReportOptions& options);
