#pragma once

// catalog-report as a function: the command line and the current moment in,
// the text for standard output and standard error out, the exit status
// returned (0 all well, 1 some machine needs attention, 2 a bad command line
// or a PATH, --expect file or output that could not be read or written).
//
// Its steps, each a file, in the order a log folder goes through them: the
// command line (command_line), the logs each PATH names (folder_listing),
// whose log each file is (log_owners), each log read (log_reading), each
// line parsed (log_format's parser) and gathered into each machine's latest
// run (fleet_gathering), the fleet decided (fleet_decision), put in words
// (wording) and shown (text_summary, csv_report, html_report). The --expect
// list is read and parsed (expected_machines) before the logs. Each step
// hands its value to the next and none comes back to an earlier one.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "report/warnings.h"

struct ReportStreams {
  std::string out;  // standard output, when no file is set
  // Standard output, in the program: the summary (or the CSV or the page for
  // "-") goes to it as it is made, so that none is held whole in memory.
  std::FILE* out_file = nullptr;
  bool out_failed = false;  // a write to out_file fell short; nothing more is written to it
  int out_error = 0;        // the errno of that write
  Warnings err;             // written at once when its file is set
};

// The text to standard output: to out_file when it is set, else into `out`.
void WriteStandardOutput(ReportStreams& streams, std::string_view text);

// Runs the report; `current_moment` is the default of --now, and
// `current_offset_minutes` the offset of its days (the local time's).
int RunCatalogReport(std::span<const std::string> arguments, std::int64_t current_moment,
                     ReportStreams& streams, int current_offset_minutes = 0);
