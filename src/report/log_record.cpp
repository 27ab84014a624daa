/*
 * Parses one log line into a LogRecord, returning the first problem as text, or "" on success. It
 * checks for NUL bytes, splits the line into exactly FieldCount tab-separated views, then checks
 * time, computer name, outcome word and status, in that order. An outcome's index in OutcomeWords
 * is its enum value, so the word order must follow Outcome.
 */
#include "report/log_record.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::array<std::string_view, OutcomeCount> OutcomeWords = {
    "created", "completed", "present", "not-target", "error", "usage"};

// Up to 18 digits after an optional minus sign: a number that fits an int64.
bool IsNumber(std::string_view text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  // With the sign removed, "-" alone is empty and fails; 18 digits keep 999999999999999999 under
  // the int64 limit of about 9.2e18.
  if (text.empty() || text.size() > 18) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string_view OutcomeWord(Outcome outcome) {
  return OutcomeWords[static_cast<std::size_t>(outcome)];
}

bool SplitLogFields(std::string_view line, LogFields& fields) {
  std::size_t field = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    // The last field takes the rest of the line and succeeds only if no tab is left. With three
    // fields, "a\tb\tc\td" makes it "c\td" and fails, while "a\tb" fails earlier. On failure,
    // fields may be partly filled.
    if (field == FieldCount - 1) {
      fields[field] = line.substr(start);
      return tab == std::string_view::npos;
    }
    if (tab == std::string_view::npos) return false;
    fields[field++] = line.substr(start, tab - start);
    start = tab + 1;
  }
}

std::string ParseLogLine(std::string_view line, LogRecord& record) {
  if (std::memchr(line.data(), '\0', line.size()) != nullptr) return "a NUL byte in the line";
  if (!SplitLogFields(line, record.fields)) {
    // The count given is tabs plus one, so "a\tb" reads "2 fields".
    const auto fields = static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t')) + 1;
    return std::to_string(fields) + (fields == 1 ? " field" : " fields") +
           " (tab-separated), not 8";
  }
  const std::string_view time_problem = ParseLogTime(record.fields[TimeField], record.time);
  if (!time_problem.empty()) return std::string(time_problem);
  if (record.fields[ComputerField].empty()) return "empty computer name";
  const std::string_view word = record.fields[OutcomeField];
  const auto found = std::find(OutcomeWords.begin(), OutcomeWords.end(), word);
  if (found == OutcomeWords.end()) return "outcome is not a known word";
  record.outcome = static_cast<Outcome>(found - OutcomeWords.begin());
  if (!IsNumber(record.fields[StatusField])) return "status is not a number";
  return {};
}
