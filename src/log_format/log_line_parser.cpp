/*
 * Checks one run-log line, without its line end, against the writer's rules in a fixed order: no
 * NUL byte, exactly eight tab-separated fields, a real time, a name a computer can have, a known
 * outcome word, then a status that goes with that word. The first problem found comes back as
 * text; an empty string means the record holds the fields, moment and outcome. The fields are
 * views into the line, which must outlive the record.
 */
#include "log_format/log_line_parser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "log_format/control_characters.h"

namespace log_format {

namespace {

// Up to 18 digits: a number that fits an int64. The writer writes no sign.
bool ReadNumber(std::string_view text, std::int64_t& value) {
  // Eighteen digits keep every accepted number below 10^18, inside int64, so from_chars cannot
  // overflow and its result needs no check.
  if (text.empty() || text.size() > 18 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  std::from_chars(text.data(), text.data() + text.size(), value);
  return true;
}

// IsComputerNameCharacter of each byte, looked up once a byte: the name of
// every line is checked.
constexpr std::array<bool, 256> ComputerNameBytes = [] {
  std::array<bool, 256> bytes{};
  for (std::size_t c = 0; c < bytes.size(); ++c) {
    bytes[c] = IsComputerNameCharacter(static_cast<unsigned char>(c));
  }
  return bytes;
}();

}  // namespace

std::string_view ParseLogMoment(std::string_view text, LogMoment& moment) {
  // Anything longer than 25 characters is refused here, before the size is narrowed to int.
  if (text.size() > LongestLogTime) return NotALogTime;
  LogTime time;
  const char* const problem = ParseLogTime(text.data(), static_cast<int>(text.size()), time);
  if (problem != nullptr) return problem;
  moment.seconds = LogMomentSeconds(time);
  moment.has_offset = time.offset_known;
  moment.offset_minutes = time.offset_known ? time.offset_minutes : 0;
  return {};
}

bool SplitLogFields(std::string_view line, LogFields& fields) {
  std::size_t field = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t separator = line.find(LogFieldSeparator, start);
    // The last field takes the rest of the line, so a tab left in it means a ninth field and the
    // split fails.
    if (field == LogFieldCount - 1) {
      fields[field] = line.substr(start);
      return separator == std::string_view::npos;
    }
    if (separator == std::string_view::npos) return false;
    fields[field++] = line.substr(start, separator - start);
    start = separator + 1;
  }
}

std::string ComputerNameProblem(std::string_view name) {
  if (name.empty()) return "empty computer name";
  if (name.size() > LongestComputerName) {
    return "computer name longer than " + std::to_string(LongestComputerName) + " characters";
  }
  for (std::size_t at = 0; at < name.size();) {
    const auto byte = static_cast<unsigned char>(name[at]);
    // An ASCII byte skips UTF-8 decoding, and the byte table refuses its controls. A byte of 0x80
    // or more always passes the table, so only its control flag can refuse it, as for C2 9B.
    const TextCharacter character =
        byte < 0x80 ? TextCharacter{1, byte, false, false} : CharacterAt(name, at);
    if (character.control || !ComputerNameBytes[byte]) {
      return "computer name holds a character no computer name can hold";
    }
    at += character.length;
  }
  return {};
}

std::string ParseLogLine(std::string_view line, LogRecord& record) {
  if (std::memchr(line.data(), '\0', line.size()) != nullptr) return "a NUL byte in the line";
  if (!SplitLogFields(line, record.fields)) {
    // A line with nine tabs reports "10 fields (tab-separated), not 8".
    const auto fields =
        static_cast<std::size_t>(std::count(line.begin(), line.end(), LogFieldSeparator)) + 1;
    return std::to_string(fields) + (fields == 1 ? " field" : " fields") +
           " (tab-separated), not " + std::to_string(LogFieldCount);
  }
  const std::string_view time_problem = ParseLogMoment(record.fields[TimeField], record.time);
  if (!time_problem.empty()) return std::string(time_problem);
  std::string computer_problem = ComputerNameProblem(record.fields[ComputerField]);
  if (!computer_problem.empty()) return computer_problem;
  const std::string_view word = record.fields[OutcomeField];
  // The word is checked alone first, so a known word with the wrong status gets its own message:
  // "usage" matches with status 0 or 1, but not 2.
  if (std::none_of(std::begin(OutcomeTable), std::end(OutcomeTable),
                   [&](const OutcomeEntry& entry) { return word == entry.word; })) {
    return "outcome is not a known word";
  }
  std::int64_t status = 0;
  if (!ReadNumber(record.fields[StatusField], status)) return "status is not a number";
  const OutcomeEntry* const outcome =
      OutcomeOfWordAndStatus(word.data(), static_cast<int>(word.size()), status);
  if (outcome == nullptr) return "status is not the one that goes with the outcome";
  record.outcome = outcome->outcome;
  return {};
}

}  // namespace log_format
