#include "report/report_main.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "report/command_line.h"
#include "report/csv_report.h"
#include "report/expected_machines.h"
#include "report/fleet_decision.h"
#include "report/fleet_gathering.h"
#include "report/folder_listing.h"
#include "report/history_csv.h"
#include "report/html_report.h"
#include "report/log_owners.h"
#include "report/log_reading.h"
#include "report/report_output.h"
#include "report/text_summary.h"
#include "report/wording.h"

#ifndef CATALOG_REPORT_VERSION
#define CATALOG_REPORT_VERSION "0"
#endif

namespace {

// Writes the output that `make` makes to the file, or to standard output for
// "-", a piece at a time as it is made; false with a message naming the file
// when it cannot be written whole.
bool WriteOutput(const std::string& path, ReportStreams& streams,
                 const std::function<void(ReportOutput&)>& make) {
  ReportOutput output;
  if (path == "-") {
    output.write = [&streams](std::string_view piece) { WriteStandardOutput(streams, piece); };
    make(output);
    Flush(output);
    return true;
  }
  std::string problem;
  std::FILE* const file = OpenFileToWrite(path, problem);
  if (file == nullptr) {
    WarnCannot(streams.err, "write", path, problem);
    return false;
  }
  bool written = true;
  int error = 0;
  output.write = [&](std::string_view piece) {
    if (written && std::fwrite(piece.data(), 1, piece.size(), file) != piece.size()) {
      written = false;
      error = errno;
    }
  };
  make(output);
  Flush(output);
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    WarnCannot(streams.err, "write", path, std::strerror(error), true);
    return false;
  }
  return true;
}

}  // namespace

void WriteStandardOutput(ReportStreams& streams, std::string_view text) {
  if (streams.out_file == nullptr) {
    streams.out += text;
    return;
  }
  if (streams.out_failed) return;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), streams.out_file) != text.size()) {
    streams.out_failed = true;
    streams.out_error = errno;
  }
}

int RunCatalogReport(std::span<const std::string> arguments, std::int64_t current_moment,
                     ReportStreams& streams, int current_offset_minutes) {
  ReportOptions options;
  const std::string problem = ParseReportOptions(arguments, options);
  if (!problem.empty()) {
    Warn(streams.err, "catalog-report: " + Printable(problem) + "\nTry catalog-report --help.\n");
    return NotAllReadOrWritten;
  }
  if (options.help) {
    WriteStandardOutput(streams, HelpText());
    return FleetInOrder;
  }
  if (options.version) {
    WriteStandardOutput(streams, "catalog-report " CATALOG_REPORT_VERSION "\n");
    return FleetInOrder;
  }

  // The machines that should report. A line that gives no name, or a list
  // that names none, leaves the list not read whole: status 2, as for a file
  // that could not be read, since a machine it meant to name could be silent
  // unseen.
  bool all_read = true;
  std::vector<std::string> expected;
  if (options.expect_file) {
    const std::string& path = *options.expect_file;
    std::string text;
    if (ReadTextFile(path, KindOfPath(path), text, streams.err)) {
      ExpectedMachines list = ParseExpectedMachines(text);
      for (const ExpectProblem& line : list.problems) {
        Warn(streams.err,
             Printable(path) + ":" + std::to_string(line.line) + ": " + Printable(line.why) + "\n");
      }
      if (list.names.empty()) Warn(streams.err, NoExpectedMachineMessage(Printable(path)));
      all_read = list.problems.empty() && !list.names.empty();
      expected = std::move(list.names);
    } else {
      all_read = false;
    }
  }

  // Each PATH listed, whose log each file is settled, the logs read, each
  // line parsed and gathered.
  std::vector<LogSource> logs;
  for (const LogPath& path : options.paths) {
    if (!ListLogs(path.path, path.shared, logs, streams.err)) all_read = false;
  }
  const std::int64_t now = options.now.value_or(current_moment);
  FleetState fleet;
  fleet.clock = {now, options.now ? options.now_offset_minutes : current_offset_minutes};
  ReadTally tally;
  KnownOwners owners;
  for (const LogSource& log :
       LogsToRead(std::move(logs), tally.names_in_doubt, all_read, streams.err)) {
    if (!ReadLogFile(log, fleet, tally, owners, streams.err)) all_read = false;
  }
  // A list that could not be read, or named none, makes no machine one it
  // did not expect: that is said above, once.
  const std::vector<bool> listed =
      expected.empty() ? std::vector<bool>() : ListedMachines(fleet, expected);
  const std::vector<UnseenMachine> unseen = UnseenMachines(fleet, std::move(expected));

  std::optional<StaleRule> stale_rule;
  if (options.stale_days) stale_rule = StaleRule{*options.stale_days, now};
  FleetDecision decision =
      DecideFleet(fleet, unseen, options.expect_file.has_value(), stale_rule, now, tally, listed);
  decision.history = HistoryOfFleet(fleet, listed, unseen.size(), options.expect_file.has_value());

  bool all_written = true;
  if (options.csv_file) {
    all_written &= WriteOutput(*options.csv_file, streams,
                               [&decision](ReportOutput& out) { WriteCsvReport(decision, out); });
  }
  if (options.html_file) {
    all_written &= WriteOutput(*options.html_file, streams, [&](ReportOutput& out) {
      WriteHtmlReport(decision, options.charset, out);
    });
  }
  if (options.history_file) {
    all_written &= WriteOutput(*options.history_file, streams, [&decision](ReportOutput& out) {
      WriteHistoryCsv(decision.history, out);
    });
  }
  ReportOutput summary;
  if (options.csv_file == "-" || options.html_file == "-" || options.history_file == "-") {
    summary.write = [&streams](std::string_view piece) { Warn(streams.err, piece); };
  } else {
    summary.write = [&streams](std::string_view piece) { WriteStandardOutput(streams, piece); };
  }
  WriteTextSummary(decision, summary);
  Flush(summary);
  return all_read && all_written ? decision.exit_status : NotAllReadOrWritten;
}
