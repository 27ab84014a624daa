#include "report/csv_report.h"

#include <algorithm>
#include <span>

#include "report/warnings.h"
#include "report/wording.h"

namespace {

// The line's fields in the order of the columns; the runs follow them.
constexpr log_format::LogField Columns[] = {log_format::ComputerField,    log_format::OutcomeField,
                                            log_format::StatusField,      log_format::TimeField,
                                            log_format::PlatformField,    log_format::VersionField,
                                            log_format::ServicePackField, log_format::MessageField};

// What may stand before a formula's first character and still leave it
// first to a spreadsheet: a blank, a quote, a no-break space (U+00A0 in
// UTF-8, or the byte 0xA0 of a single-byte code page), an ideographic space.
constexpr std::string_view BeforeFormula[] = {" ", "\"", "\xC2\xA0", "\xA0", "\xE3\x80\x80"};

// What starts a formula: = + - @, and their full-width forms (U+FF1D,
// U+FF0B, U+FF0D, U+FF20), which an input method types for them.
constexpr std::string_view FormulaStarts[] = {
    "=", "+", "-", "@", "\xEF\xBC\x9D", "\xEF\xBC\x8B", "\xEF\xBC\x8D", "\xEF\xBC\xA0"};

bool StartsWithOneOf(std::string_view text, std::span<const std::string_view> starts,
                     std::size_t& length) {
  for (const std::string_view start : starts) {
    if (text.starts_with(start)) {
      length = start.size();
      return true;
    }
  }
  return false;
}

// True when a spreadsheet would take the part of a cell for a formula.
bool StartsFormula(std::string_view part) {
  std::size_t length = 0;
  while (StartsWithOneOf(part, BeforeFormula, length)) part.remove_prefix(length);
  return StartsWithOneOf(part, FormulaStarts, length);
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view text) {
  std::string cell;
  AppendPrintable(cell, text);
  if (cell.find(';') != std::string::npos) {
    std::string guarded;
    for (std::size_t start = 0;;) {
      const std::size_t end = std::min(cell.find(';', start), cell.size());
      const std::string_view part = std::string_view(cell).substr(start, end - start);
      if (StartsFormula(part)) guarded += '\'';
      guarded += part;
      if (end == cell.size()) break;
      guarded += ';';
      start = end + 1;
    }
    cell = std::move(guarded);
  } else if (StartsFormula(cell)) {
    cell.insert(cell.begin(), '\'');
  }
  if (cell.find_first_of(",\";") == std::string::npos) {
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

void WriteCsvReport(const FleetDecision& decision, ReportOutput& output) {
  std::string& out = output.pending;
  for (const log_format::LogField column : Columns) {
    out += log_format::LogFieldNames[column];
    out += ',';
  }
  out += "runs,expected\r\n";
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
    out += ',';
    if (decision.expect_given) out += row.not_expected ? "no" : "yes";
    out += "\r\n";
    Drain(output);
  }
}
