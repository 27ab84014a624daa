#pragma once

// One line of the run log: what a run found and did, in eight fields
// separated by tabs and ended by a carriage return and a line feed:
//
//   time          local date and time, with its offset from UTC when known
//                 (log_time.h)
//   computer      the computer's name, at most 15 characters, none of
//                 \ / : * ? " < > | and no control character (C0 or C1, nor
//                 a bidi or zero-width character: control_characters.h)
//   platform id   2 for the NT platform; empty when the run did not learn it
//   version       major.minor (5.0); empty when the run did not learn it
//   service pack  the service-pack text; may be empty
//   outcome       one word of the outcome table below
//   status        the run's exit status, which goes with its outcome
//   message       the text of the box the run showed or, quiet, would have
//                 shown; empty when there was none
//
// A character below 0x20 (tab, carriage return, line feed among them) or
// 0x7F inside a text becomes a blank, a run of them one blank, and one that
// would end a field is dropped, so that every line keeps its eight fields.
//
// The line's one home: catalog-restore composes its line here and
// catalog-report parses lines by these rules (log_line_parser.h, the reading
// side, which only the report links). Header-only and constexpr, on char
// pointers and counts, with no heap and no standard containers: the restore
// tool, which includes it, has no C runtime.

#include <cstdint>

#include "log_format/log_time.h"

namespace log_format {

enum LogField : unsigned {
  TimeField,
  ComputerField,
  PlatformField,
  VersionField,
  ServicePackField,
  OutcomeField,
  StatusField,
  MessageField,
  LogFieldCount
};

// Each field's name, in the order of LogField.
inline constexpr const char* LogFieldNames[LogFieldCount] = {
    "time", "computer", "platform", "version", "service_pack", "outcome", "status", "message"};

inline constexpr char LogFieldSeparator = '\t';
inline constexpr char LogLineEnd[] = "\r\n";
inline constexpr int LogLineEndLength = sizeof LogLineEnd - 1;

// What a run came to.
enum class RunOutcome {
  Created,
  Completed,
  Present,
  Missing,
  Partial,
  NotTarget,
  Error,
  UsageError,
  UsageAsked
};

struct OutcomeEntry {
  RunOutcome outcome;
  const char* word;
  int status;  // the exit status of every run with this outcome
  // The machine needs its administrator: a fleet whose latest run of some
  // machine says so is not in order.
  bool needs_attention;
  // The run tells the machine's state. A run that only showed the usage looked
  // at nothing: it stands for the machine only when it has no other run.
  bool tells_state;
};

// The status of an audit (/verify) that found the catalog missing or a part
// of it: a repair is due. No run without /verify ends with it.
inline constexpr int RepairDueStatus = 2;
inline constexpr char RepairDueText[] = "a repair is due";

// Each outcome once. One word may stand for two outcomes of different status:
// a line's outcome is its word and its status together.
inline constexpr OutcomeEntry OutcomeTable[] = {
    // the catalog file was missing and has been created and written whole
    {RunOutcome::Created, "created", 0, false, true},
    // a catalog left half-written has been replaced by the whole image
    {RunOutcome::Completed, "completed", 0, false, true},
    // something was at the catalog path and was left alone (or, in an audit,
    // would have been)
    {RunOutcome::Present, "present", 0, false, true},
    // an audit (/verify) found nothing at the catalog path: a repair is due
    {RunOutcome::Missing, "missing", RepairDueStatus, true, true},
    // an audit found a part of the image at the catalog path: a repair is due
    {RunOutcome::Partial, "partial", RepairDueStatus, true, true},
    // not Windows 2000 SP1: nothing changed
    {RunOutcome::NotTarget, "not-target", 1, false, true},
    // a system call failed, or the built-in image is damaged: nothing left half done
    {RunOutcome::Error, "error", 1, true, true},
    // the command line was not understood: nothing looked at or changed
    {RunOutcome::UsageError, "usage", 1, true, true},
    // /? asked for the usage: nothing looked at or changed
    {RunOutcome::UsageAsked, "usage", 0, false, false},
};
inline constexpr int OutcomeCount = sizeof OutcomeTable / sizeof OutcomeTable[0];

constexpr const OutcomeEntry& EntryOf(RunOutcome outcome) {
  return OutcomeTable[static_cast<int>(outcome)];
}

constexpr const char* OutcomeWord(RunOutcome outcome) {
  return EntryOf(outcome).word;
}

constexpr int ExitStatusOf(RunOutcome outcome) {
  return EntryOf(outcome).status;
}

constexpr bool IsRepairDue(RunOutcome outcome) {
  return ExitStatusOf(outcome) == RepairDueStatus;
}

// The characters of a NUL-ended text.
constexpr int TextLength(const char* text) {
  int length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

// True when the length characters at text are the NUL-ended word.
constexpr bool SameText(const char* text, int length, const char* word) {
  for (int i = 0; i < length; ++i) {
    if (word[i] != text[i] || word[i] == '\0') return false;
  }
  return word[length] == '\0';
}

// The outcome of a line's word (length characters at word) and status, or
// null when no outcome has them both.
constexpr const OutcomeEntry* OutcomeOfWordAndStatus(const char* word, int length,
                                                     std::int64_t status) {
  for (const OutcomeEntry& entry : OutcomeTable) {
    if (entry.status == status && SameText(word, length, entry.word)) return &entry;
  }
  return nullptr;
}

// The first outcome of the table whose word is the outcome's own: outcomes
// are counted by their word, under that first one.
constexpr RunOutcome FirstOutcomeWithSameWord(RunOutcome outcome) {
  for (const OutcomeEntry& entry : OutcomeTable) {
    if (SameText(entry.word, TextLength(entry.word), OutcomeWord(outcome))) return entry.outcome;
  }
  return outcome;
}

constexpr int DecimalDigits(std::uint32_t value) {
  int digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

constexpr int LongestOutcomeWord() {
  int longest = 0;
  for (const OutcomeEntry& entry : OutcomeTable) {
    if (TextLength(entry.word) > longest) longest = TextLength(entry.word);
  }
  return longest;
}

constexpr int LongestStatus() {
  int longest = 0;
  for (const OutcomeEntry& entry : OutcomeTable) {
    if (DecimalDigits(static_cast<std::uint32_t>(entry.status)) > longest) {
      longest = DecimalDigits(static_cast<std::uint32_t>(entry.status));
    }
  }
  return longest;
}

constexpr bool OutcomesInOrder() {
  for (int i = 0; i < OutcomeCount; ++i) {
    if (OutcomeTable[i].outcome != static_cast<RunOutcome>(i)) return false;
  }
  return true;
}
static_assert(OutcomesInOrder(), "OutcomeTable lists each outcome at its own value");

// The longest text of each field, and the longest line they make.
inline constexpr int LongestComputerName = 15;  // what GetComputerNameA gives
inline constexpr int LongestLogNumber = 10;     // 4294967295: a 32-bit platform id or version
inline constexpr int LongestServicePack = 128;  // the version record's whole field
inline constexpr int LongestLogMessage = 259;   // a box's text
inline constexpr int LongestLogLine = LongestLogTime + LongestComputerName + LongestLogNumber +
                                      (2 * LongestLogNumber + 1) + LongestServicePack +
                                      LongestOutcomeWord() + LongestStatus() + LongestLogMessage +
                                      (static_cast<int>(LogFieldCount) - 1) + LogLineEndLength;
// Room for the longest line and its NUL.
inline constexpr int LogLineCapacity = LongestLogLine + 1;

// True for the characters a computer name can hold: none of \ / : * ? " < > |
// and no control character.
constexpr bool IsComputerNameCharacter(unsigned char c) {
  for (const char excluded : "\\/:*?\"<>|") {
    if (excluded != '\0' && c == static_cast<unsigned char>(excluded)) return false;
  }
  return c >= 0x20 && c != 0x7F;
}

// True for the characters that a text loses to a blank.
constexpr bool IsBlankedInLog(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}

// Writes at most limit characters of text (fewer where its NUL comes first)
// to out as a field holds them, and returns how many: a run of the
// characters a text loses becomes one blank before the next character kept,
// and is dropped where none follows. A run's blank takes the place of at
// least one character read, so the field never outgrows its limit, and a
// run that the limit cuts off, or that ends the text, leaves no blank at the
// field's end. A null text is an empty field.
constexpr int PutFieldText(char* out, const char* text, int limit) {
  int length = 0;
  bool run = false;
  for (int i = 0; text != nullptr && i < limit && text[i] != '\0'; ++i) {
    if (IsBlankedInLog(static_cast<unsigned char>(text[i]))) {
      run = true;
      continue;
    }
    if (run) out[length++] = ' ';
    run = false;
    out[length++] = text[i];
  }
  return length;
}

// Writes the number in decimal, without a sign; returns its digits.
constexpr int PutDecimal(char* out, std::uint32_t value) {
  const int digits = DecimalDigits(value);
  for (int i = digits - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return digits;
}

// What a run found and did: the fields of its line.
struct RunFacts {
  bool platform_known = false;  // the version query answered
  std::uint32_t platform_id = 0;
  std::uint32_t major_version = 0;
  std::uint32_t minor_version = 0;
  const char* service_pack = nullptr;      // up to LongestServicePack characters, NUL-ended or not
  RunOutcome outcome = RunOutcome::Error;  // and with it the status (ExitStatusOf)
  const char* message = nullptr;           // null or NUL-ended: no message
  LogTime time = {};
  const char* computer = nullptr;  // null or NUL-ended: no computer name
};

// Composes the line with its line end and a NUL; returns its length in
// characters, without the NUL.
constexpr int ComposeLogLine(const RunFacts& facts, char (&line)[LogLineCapacity]) {
  int length = ComposeLogTime(facts.time, line);
  line[length++] = LogFieldSeparator;
  length += PutFieldText(line + length, facts.computer, LongestComputerName);
  line[length++] = LogFieldSeparator;
  if (facts.platform_known) length += PutDecimal(line + length, facts.platform_id);
  line[length++] = LogFieldSeparator;
  if (facts.platform_known) {
    length += PutDecimal(line + length, facts.major_version);
    line[length++] = '.';
    length += PutDecimal(line + length, facts.minor_version);
  }
  line[length++] = LogFieldSeparator;
  if (facts.platform_known) {
    length += PutFieldText(line + length, facts.service_pack, LongestServicePack);
  }
  line[length++] = LogFieldSeparator;
  length += PutFieldText(line + length, OutcomeWord(facts.outcome), LongestOutcomeWord());
  line[length++] = LogFieldSeparator;
  length += PutDecimal(line + length, static_cast<std::uint32_t>(ExitStatusOf(facts.outcome)));
  line[length++] = LogFieldSeparator;
  length += PutFieldText(line + length, facts.message, LongestLogMessage);
  for (int i = 0; i < LogLineEndLength; ++i) line[length++] = LogLineEnd[i];
  line[length] = '\0';
  return length;
}

}  // namespace log_format
