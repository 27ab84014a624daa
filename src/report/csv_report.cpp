#include "report/csv_report.h"

namespace {

void AppendCsvField(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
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
    for (const LogField field :
         {StatusField, TimeField, PlatformField, VersionField, ServicePackField, MessageField}) {
      out += ',';
      AppendCsvField(out, row.fields[static_cast<std::size_t>(field)]);
    }
    out += ',';
    out += std::to_string(row.runs);
    out += "\r\n";
  }
  return out;
}
