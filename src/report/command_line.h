#pragma once

// The command line of catalog-report.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct ReportOptions {
  std::vector<std::string> paths;
  std::optional<std::string> expect_file;
  std::optional<std::int64_t> stale_days;
  std::optional<std::int64_t> now;       // a moment, seconds since 1970 UTC
  std::optional<std::string> csv_file;   // "-": standard output
  std::optional<std::string> html_file;  // "-": standard output
  std::string charset = "windows-1252";
  bool help = false;
  bool version = false;
};

// The help's lines are under 80 columns.
inline constexpr std::size_t HelpWidth = 79;

// What --help prints.
std::string ReportUsage();

// Returns "" and fills `options`, or the message for a bad command line.
std::string ParseReportOptions(std::span<const std::string> arguments, ReportOptions& options);
