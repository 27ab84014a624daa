#include "report/csv_report.h"

#include "report/warnings.h"
#include "report/wording.h"

namespace {

// The line's fields in the order of the columns; the runs follow them.
constexpr log_format::LogField Columns[] = {log_format::ComputerField,    log_format::OutcomeField,
                                            log_format::StatusField,      log_format::TimeField,
                                            log_format::PlatformField,    log_format::VersionField,
                                            log_format::ServicePackField, log_format::MessageField};

// A text cell as RFC 4180 quotes it. A cell that a spreadsheet would take
// for a formula (starting with = + - @, a tab or a CR) gets a leading ', the
// spreadsheets' mark for "this is text"; control bytes are shown escaped
// (\xHH), so that none reaches a terminal through --csv -.
void AppendCsvField(std::string& out, std::string_view text) {
  std::string cell;
  if (!text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos) {
    cell += '\'';
  }
  AppendPrintable(cell, text);
  if (cell.find_first_of(",\"") == std::string::npos) {
    out += cell;
    return;
  }
  out += '"';
  for (const char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

void WriteCsvReport(const FleetDecision& decision, ReportOutput& output) {
  std::string& out = output.pending;
  for (const log_format::LogField column : Columns) {
    out += log_format::LogFieldNames[column];
    out += ',';
  }
  out += "runs\r\n";
  for (const MachineRow& row : decision.rows) {
    for (const log_format::LogField column : Columns) {
      if (column == log_format::ComputerField) {
        AppendCsvField(out, row.name);
      } else if (column == log_format::OutcomeField) {
        out += RowOutcomeWord(row);
      } else {
        AppendCsvField(out, FieldOf(row, column));
      }
      out += ',';
    }
    out += std::to_string(row.runs);
    out += "\r\n";
    Drain(output);
  }
}
