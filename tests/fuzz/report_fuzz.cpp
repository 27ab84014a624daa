// libFuzzer target: any bytes as one log line through the parser, and as a run
// log through the report's reader (lines split as a file's, each parsed and
// gathered into the fleet's state), the same bytes as an --expect file, the
// fleet's decision and its three renderers.
// Built with AddressSanitizer and UndefinedBehaviorSanitizer, so every read
// outside a buffer, every overflow and every crash stops the run; a broken
// rule of the outputs below stops it too.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log_format/control_characters.h"
#include "log_format/log_line_parser.h"
#include "report/csv_report.h"
#include "report/expected_machines.h"
#include "report/fleet_decision.h"
#include "report/fleet_gathering.h"
#include "report/history_csv.h"
#include "report/html_report.h"
#include "report/log_reading.h"
#include "report/text_summary.h"

namespace {

// 2026-12-07T00:00:00Z, the moment against which stale machines are judged.
constexpr std::int64_t Now = 1796601600;

// FNV-1a of the input: the choices below follow from all its bytes, so an
// input found once goes the same way again.
std::uint32_t InputHash(std::string_view bytes) {
  std::uint32_t hash = 2166136261u;
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

struct ReadLog {
  FleetState fleet;
  ReadTally tally;
  Warnings err;
};

// As a shared log, or as the log of machine PC-1 in a folder; the history's
// days end at 24:00 in the offset (in minutes).
ReadLog Read(std::string_view bytes, std::size_t piece_size, bool own_file, int offset) {
  ReadLog log;
  log.fleet.clock = {Now, offset};
  ReadLogBytes(LogSource{"input", own_file ? "PC-1" : ""}, bytes, piece_size, log.fleet, log.tally,
               log.err);
  return log;
}

// What was read does not depend on where the pieces of the log were cut, and
// every line kept has the writer's fields, which the gathering's field ends
// give as the parser splits them.
void CheckSameReading(const ReadLog& whole, const ReadLog& pieces) {
  Check(whole.err.text == pieces.err.text);
  Check(whole.tally.lines_in_wrong_file == pieces.tally.lines_in_wrong_file);
  Check(whole.tally.lines_understood == pieces.tally.lines_understood);
  Check(whole.tally.lines_not_understood == pieces.tally.lines_not_understood);
  Check(whole.fleet.machines.size() == pieces.fleet.machines.size());
  std::size_t runs = 0;
  for (std::size_t i = 0; i < whole.fleet.machines.size(); ++i) {
    const MachineState& a = whole.fleet.machines[i];
    const MachineState& b = pieces.fleet.machines[i];
    Check(a.key == b.key && a.line == b.line && a.moment == b.moment && a.runs == b.runs);
    Check(a.history.words == b.history.words);
    // A line kept is one the writer could have written: eight fields.
    Check(std::count(a.line.begin(), a.line.end(), log_format::LogFieldSeparator) ==
          static_cast<std::ptrdiff_t>(log_format::LogFieldCount) - 1);
    log_format::LogFields split;
    Check(log_format::SplitLogFields(a.line, split) && split == FieldsOf(a));
    runs += a.runs;
  }
  Check(runs == whole.tally.lines_understood);
}

// Names as the --expect file gives them: never empty, no blank around them,
// one line each. (A name may begin with '#' where the file quotes it so.)
void CheckExpected(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    Check(!name.empty() && name.find('\n') == std::string::npos);
    Check(name.find_first_of(" \t\r") != 0 && name.find_last_of(" \t\r") != name.size() - 1);
  }
}

// Nothing from a log drives a terminal, breaks a page or turns a name
// around: no control character (C0, C1, bidi, zero-width) but the line feed,
// which ends the text. The page keeps a lone byte 0x80-0x9F, a character of
// the code page it declares (`page`).
void CheckPrintable(std::string_view text, bool page = false) {
  for (std::size_t at = 0; at < text.size();) {
    const log_format::TextCharacter character = log_format::CharacterAt(text, at);
    Check(text[at] == '\n' || !character.control ||
          (page && !character.utf8 && character.code >= 0x80));
    at += character.length;
  }
  Check(!text.empty() && text.back() == '\n');
}

// RFC 4180 read back: a header and one record per row, ten fields each.
void CheckCsv(std::string_view csv, std::size_t rows) {
  std::size_t records = 0;
  std::size_t fields = 1;
  bool quoted = false;
  for (std::size_t i = 0; i < csv.size(); ++i) {
    if (csv[i] == '"') {
      quoted = !quoted;  // a doubled quote inside a field toggles twice
    } else if (!quoted && csv[i] == ',') {
      ++fields;
    } else if (!quoted && csv[i] == '\r') {
      Check(i + 1 < csv.size() && csv[i + 1] == '\n' && fields == 10);
      ++records;
      fields = 1;
      ++i;
    } else {
      Check(quoted || csv[i] != '\n');
    }
  }
  Check(!quoted && fields == 1 && records == rows + 1);
}

// The history ends on the report's day with the counts of the latest-outcome
// table, starts no earlier than its first day shown (or the report's day),
// and its table has a row a day.
void CheckHistory(const FleetDecision& decision) {
  const FleetHistory& history = decision.history;
  Check(history.empty == (decision.counts.seen == 0));
  if (history.empty) return;
  Check(history.last_day == DayOf(Now, history.clock.offset_minutes));
  Check(history.first_day >= std::min(FirstDayShown, history.last_day));
  Check(history.first_day <= history.last_day);
  const DayCounts& last = CountsAt(history, history.last_day);
  for (std::size_t i = 0; i < last.outcomes.size(); ++i) {
    Check(last.outcomes[i] == decision.counts.outcomes[i]);
  }
  Check(last.unseen == (decision.expect_given ? decision.counts.unseen : 0));
  ReportOutput table;
  WriteHistoryCsv(history, table);
  Check(static_cast<std::int64_t>(std::count(table.pending.begin(), table.pending.end(), '\n')) ==
        DaysShown(history) + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::uint32_t hash = InputHash(bytes);
  // Pieces from 1 byte to a little over the longest line, so that lines and
  // their line ends are cut everywhere, beside the log read in one piece.
  // The parser alone, on the input as one line: nothing after the line's end
  // for it to read, where the reader always leaves a line end or a NUL.
  log_format::LogRecord record;
  (void)log_format::ParseLogLine(bytes, record);
  const bool own_file = (hash >> 29 & 1) != 0;
  // An offset from -23:59 to +23:59.
  const int offset = static_cast<int>(hash % (2 * log_format::LongestOffsetMinutes + 1)) -
                     log_format::LongestOffsetMinutes;
  const ReadLog whole = Read(bytes, LogChunkSize, own_file, offset);
  const ReadLog pieces = Read(bytes, 1 + hash % (LongestLineRead + 2), own_file, offset);
  CheckSameReading(whole, pieces);

  const std::vector<std::string> expected = ParseExpectedMachines(std::string(bytes)).names;
  CheckExpected(expected);
  const bool expect_given = (hash >> 31) != 0;
  std::optional<StaleRule> stale_rule;
  if ((hash >> 30 & 1) != 0) stale_rule = StaleRule{30, Now};
  const std::vector<UnseenMachine> unseen =
      UnseenMachines(whole.fleet, expect_given ? expected : std::vector<std::string>());
  const std::vector<bool> listed =
      expect_given ? ListedMachines(whole.fleet, expected) : std::vector<bool>();
  FleetDecision decision =
      DecideFleet(whole.fleet, unseen, expect_given, stale_rule, Now, whole.tally, listed);
  Check(decision.rows.size() == whole.fleet.machines.size() + decision.counts.unseen);
  decision.history = HistoryOfFleet(whole.fleet, listed, unseen.size(), expect_given);
  CheckHistory(decision);

  ReportOutput summary;
  WriteTextSummary(decision, summary);
  CheckPrintable(summary.pending);
  ReportOutput csv;
  WriteCsvReport(decision, csv);
  CheckCsv(csv.pending, decision.rows.size());
  // Every text is escaped: the page has no script, and no control byte from a log.
  ReportOutput page;
  WriteHtmlReport(decision, "windows-1252", page);
  const std::string& html = page.pending;
  CheckPrintable(html, true);
  Check(html.find("<script") == std::string::npos);
  return 0;
}
