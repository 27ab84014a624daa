#include "report/csv_report.h"

#include "report/warnings.h"
#include "report/wording.h"

namespace {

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

std::string CsvReport(const FleetReport& report) {
  std::string out = "computer,outcome,status,time,platform,version,service_pack,message,runs\r\n";
  for (const MachineRow& row : report.rows) {
    AppendCsvField(out, row.name);
    out += ',';
    out += RowOutcomeWord(row);
    for (const log_format::LogField field :
         {log_format::StatusField, log_format::TimeField, log_format::PlatformField,
          log_format::VersionField, log_format::ServicePackField, log_format::MessageField}) {
      out += ',';
      AppendCsvField(out, row.fields[static_cast<std::size_t>(field)]);
    }
    out += ',';
    out += std::to_string(row.runs);
    out += "\r\n";
  }
  return out;
}
