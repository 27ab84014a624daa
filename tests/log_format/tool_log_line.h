#pragma once

// Run log lines for tests, written as catalog-restore writes them: through
// ComposeLogLine (log_format/log_line.h), so that a change to the line's
// layout changes every test's line with it. A test names what it cares about
// (time, computer, outcome, message); the rest is what the tool writes for a
// run of that outcome: the platform fields of its target, Windows 2000
// Service Pack 1 (of Service Pack 2 for not-target, none for a usage, which
// never learns them), the outcome's own status and a message the tool writes
// for it. The messages are made from the tool's table of texts
// (restore/tool_texts.h), with the system's texts of the simulated Windows
// after a call's name; tool_log_line_test.cpp holds them to the whole tool's
// lines. The program tests/tools/log_lines writes the same lines for the
// tests in other languages.
//
// A line the tool never writes (a wrong status, a bad time, a control byte
// in a text, a name too long for a computer) is a good line with one field
// replaced: WithField.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "log_format/log_line.h"
#include "restore/tool_texts.h"

// The platform fields of a line: what the version query reported.
struct ToolPlatform {
  bool known = true;  // false: the run never learned it, the fields are empty
  std::uint32_t platform_id = 0;
  std::uint32_t major_version = 0;
  std::uint32_t minor_version = 0;
  std::string service_pack = "";
};

// The target: the NT platform (VER_PLATFORM_WIN32_NT), 5.0, a 1 in its
// service-pack text.
inline const ToolPlatform TargetPlatform{true, 2, 5, 0, "Service Pack 1"};
// Windows 2000 without a 1 in its service-pack text: not the target.
inline const ToolPlatform ServicePack2Platform{true, 2, 5, 0, "Service Pack 2"};
// A command line not understood, or /?: the run ends before it asks.
inline const ToolPlatform UnknownPlatform{false};

// The format with each conversion (%s, %lu, ...) replaced by the next value,
// as wsprintfA fills the tool's formats.
inline std::string Filled(const char* format, std::initializer_list<std::string> values) {
  std::string text;
  const std::string* value = values.begin();
  for (const char* at = format; *at != '\0'; ++at) {
    if (*at != '%') {
      text += *at;
      continue;
    }
    while (at[1] != '\0' && std::string_view("dicsuxX").find(at[1]) == std::string_view::npos) {
      ++at;
    }
    if (at[1] == '\0' || value == values.end()) throw std::invalid_argument("no value for a %");
    text += *value++;
    ++at;
  }
  return text;
}

// The text as a field of the line holds it: cut at the field's limit, what
// a text loses to a blank blanked.
inline std::string AsFieldHolds(const std::string& text, int limit) {
  std::string field(static_cast<std::size_t>(limit), '\0');
  field.resize(
      static_cast<std::size_t>(log_format::PutFieldText(field.data(), text.c_str(), limit)));
  return field;
}

// "Name: system text" of a call that failed, as the line holds it.
inline std::string ApiFailed(const char* call, const char* system_text) {
  return std::string(call) + ": " + system_text;
}

inline const std::string CreateFileAccessDenied =
    ApiFailed(TextOf(ToolText::CreateFileFailed), "Access is denied.");
inline const std::string CreateFilePathNotFound =
    ApiFailed(TextOf(ToolText::CreateFileFailed), "The system cannot find the path specified.");
inline const std::string CreateFileInvalidName =
    ApiFailed(TextOf(ToolText::CreateFileFailed),
              "The filename, directory name, or volume label syntax is incorrect.");
inline const std::string MoveFileExSharingViolation =
    ApiFailed(TextOf(ToolText::MoveFileExFailed),
              "The process cannot access the file because it is being used by another process.");
inline const std::string WriteFileDiskFull =
    ApiFailed(TextOf(ToolText::WriteFileFailed), "There is not enough space on the disk.");
inline const std::string DamagedImage = TextOf(ToolText::DamagedImage);
// What an audit (/verify) found.
inline const std::string CatalogFilePresent = TextOf(ToolText::CatalogFilePresent);
inline const std::string CatalogFileMissing = TextOf(ToolText::CatalogFileMissing);

inline std::string PartialCatalog(std::uint32_t bytes) {
  return Filled(TextOf(ToolText::PartialCatalog), {std::to_string(bytes)});
}

// A repair that completed a part of the image.
inline std::string CompletedCatalog(std::uint32_t bytes) {
  return Filled(TextOf(ToolText::PartialCatalogCompleted), {std::to_string(bytes)});
}

// The "OS Version" box's text, as the line holds it: its line breaks blanks.
inline std::string NotTargetMessage(const ToolPlatform& platform) {
  return AsFieldHolds(
      Filled(TextOf(ToolText::OsVersion),
             {std::to_string(platform.platform_id), std::to_string(platform.major_version),
              std::to_string(platform.minor_version), platform.service_pack}),
      log_format::LongestLogMessage);
}

// A word on the command line that is no option.
inline std::string NotUnderstood(const std::string& word) {
  return Filled(TextOf(ToolText::NotUnderstood), {word});
}

// The size of the part of the image that the default messages name.
inline constexpr std::uint32_t PartialCatalogBytes = 8192;

inline ToolPlatform DefaultPlatform(log_format::RunOutcome outcome) {
  switch (outcome) {
    case log_format::RunOutcome::NotTarget:
      return ServicePack2Platform;
    case log_format::RunOutcome::UsageError:
    case log_format::RunOutcome::UsageAsked:
      return UnknownPlatform;
    default:
      return TargetPlatform;
  }
}

// A message the tool writes for a run of the outcome on the platform.
inline std::string DefaultMessage(log_format::RunOutcome outcome, const ToolPlatform& platform) {
  switch (outcome) {
    case log_format::RunOutcome::Completed:
      return CompletedCatalog(PartialCatalogBytes);
    case log_format::RunOutcome::Missing:
      return CatalogFileMissing;
    case log_format::RunOutcome::Partial:
      return PartialCatalog(PartialCatalogBytes);
    case log_format::RunOutcome::NotTarget:
      return NotTargetMessage(platform);
    case log_format::RunOutcome::Error:
      return CreateFileAccessDenied;
    case log_format::RunOutcome::UsageError:
      return NotUnderstood("/x");
    default:
      return "";
  }
}

struct ToolRun {
  std::string time = "";  // the time field: 2026-12-13T18:20:48+01:00, or without the offset
  std::string computer = "";
  log_format::RunOutcome outcome = log_format::RunOutcome::Created;
  std::optional<std::string> message = std::nullopt;    // default: DefaultMessage
  std::optional<ToolPlatform> platform = std::nullopt;  // default: DefaultPlatform
};

// The line with its line end. Throws std::invalid_argument for a time the
// tool cannot write.
inline std::string ToolLogLine(const ToolRun& run) {
  log_format::LogTime time;
  char time_text[log_format::LongestLogTime];
  if (log_format::ParseLogTime(run.time.data(), static_cast<int>(run.time.size()), time) !=
          nullptr ||
      std::string(time_text, static_cast<std::size_t>(
                                 log_format::ComposeLogTime(time, time_text))) != run.time) {
    throw std::invalid_argument("not a time the tool writes: " + run.time);
  }
  const ToolPlatform platform = run.platform.value_or(DefaultPlatform(run.outcome));
  const std::string message = run.message.value_or(DefaultMessage(run.outcome, platform));
  const log_format::RunFacts facts{platform.known,
                                   platform.platform_id,
                                   platform.major_version,
                                   platform.minor_version,
                                   platform.service_pack.c_str(),
                                   run.outcome,
                                   message.c_str(),
                                   time,
                                   run.computer.c_str()};
  char line[log_format::LogLineCapacity];
  return std::string(line, static_cast<std::size_t>(log_format::ComposeLogLine(facts, line)));
}

inline std::string ToolLogLine(const std::string& time, const std::string& computer,
                               log_format::RunOutcome outcome,
                               const std::optional<std::string>& message = std::nullopt) {
  return ToolLogLine(ToolRun{time, computer, outcome, message, std::nullopt});
}

// The line without its line end, as a reader hands it to the parser.
inline std::string WithoutLineEnd(const std::string& line) {
  return line.ends_with(log_format::LogLineEnd)
             ? line.substr(0, line.size() - log_format::LogLineEndLength)
             : line;
}

// The line with one field's text replaced, its line end (if any) kept.
inline std::string WithField(const std::string& line, log_format::LogField field,
                             const std::string& text) {
  const std::string fields = WithoutLineEnd(line);
  std::size_t begin = 0;
  for (unsigned i = 0; i < field; ++i) {
    begin = fields.find(log_format::LogFieldSeparator, begin);
    if (begin == std::string::npos) throw std::invalid_argument("no such field in: " + line);
    ++begin;
  }
  const std::size_t end =
      std::min(fields.find(log_format::LogFieldSeparator, begin), fields.size());
  return fields.substr(0, begin) + text + fields.substr(end) + line.substr(fields.size());
}
