#include "report/report_main.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "report/command_line.h"
#include "report/csv_report.h"
#include "report/exit_policy.h"
#include "report/expected_machines.h"
#include "report/file_reader.h"
#include "report/fleet_report.h"
#include "report/html_report.h"
#include "report/log_folder.h"
#include "report/log_reader.h"
#include "report/text_summary.h"

#ifndef CATALOG_REPORT_VERSION
#define CATALOG_REPORT_VERSION "0"
#endif

namespace {

// Writes `text` to the file, or to standard output for "-"; false with a
// message naming the file when it cannot be written.
bool WriteOutput(const std::string& path, const std::string& text, ReportStreams& streams) {
  if (path == "-") {
    streams.out += text;
    return true;
  }
  std::FILE* const file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    WarnCannot(streams.err, "write", path, std::strerror(errno));
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    WarnCannot(streams.err, "write", path, std::strerror(errno), true);
    return false;
  }
  return true;
}

}  // namespace

int RunCatalogReport(std::span<const std::string> arguments, std::int64_t current_moment,
                     ReportStreams& streams) {
  ReportOptions options;
  const std::string problem = ParseReportOptions(arguments, options);
  if (!problem.empty()) {
    Warn(streams.err, "catalog-report: " + Printable(problem) + "\nTry catalog-report --help.\n");
    return 2;
  }
  if (options.help) {
    streams.out += ReportUsage();
    return 0;
  }
  if (options.version) {
    streams.out += "catalog-report " CATALOG_REPORT_VERSION "\n";
    return 0;
  }

  bool all_read = true;
  std::vector<std::string> expected;
  if (options.expect_file) {
    std::string text;
    if (ReadTextFile(*options.expect_file, text, streams.err)) {
      expected = ParseExpectedMachines(text);
    } else {
      all_read = false;
    }
  }

  FleetState fleet;
  ReadTally tally;
  std::unordered_set<std::string> files_read;
  for (const std::string& path : options.paths) {
    std::vector<LogSource> logs;
    switch (KindOfPath(path)) {
      case PathKind::Folder:
        if (!ListLogFiles(path, logs, streams.err)) all_read = false;
        break;
      case PathKind::Other:
        WarnNotAFile(streams.err, path);
        all_read = false;
        break;
      default:
        logs.push_back(LogSource{path, {}});  // a shared log: its lines name their machines
    }
    for (const LogSource& log : logs) {
      if (!ReadLogFile(log, fleet, tally, files_read, streams.err)) all_read = false;
    }
  }

  const std::int64_t now = options.now.value_or(current_moment);
  std::optional<StaleRule> stale_rule;
  if (options.stale_days) stale_rule = StaleRule{*options.stale_days, now};
  const FleetReport report =
      BuildFleetReport(fleet, expected, options.expect_file.has_value(), stale_rule, now, tally);

  bool all_written = true;
  if (options.csv_file) all_written &= WriteOutput(*options.csv_file, CsvReport(report), streams);
  if (options.html_file) {
    all_written &= WriteOutput(*options.html_file, HtmlReport(report, options.charset), streams);
  }
  const std::string summary = TextSummary(report);
  if (options.csv_file == "-" || options.html_file == "-") {
    Warn(streams.err, summary);
  } else {
    streams.out += summary;
  }
  if (!all_read || !all_written) return 2;
  return FleetExitStatus(report);
}
