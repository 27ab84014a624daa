#pragma once

// Run log lines for tests, written as catalog-restore writes them: through
// ComposeLogLine (log_format/log_line.h), so that a change to the line's
// layout changes every test's line with it. A test names what it cares about
// (time, computer, outcome, message); the rest is what the tool writes for a
// run of that outcome: the platform fields of its target, Windows 2000
// Service Pack 1 (of Service Pack 2 for not-target, none for usage, which
// never learns them), the outcome's own status and a message the tool writes
// for it. The messages are the tool's texts (src/restore), with the system's
// texts of the simulated Windows after a call's name.
//
// A line the tool never writes (a wrong status, a bad time, a control byte
// in a text, a name too long for a computer) is a good line with one field
// replaced: WithField.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "log_format/log_line.h"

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

// "NAME: system text" of a call that failed, as the line holds it.
inline constexpr char CreateFileAccessDenied[] = "CreateFile: Access is denied.";
inline constexpr char CreateFilePathNotFound[] =
    "CreateFile: The system cannot find the path specified.";
inline constexpr char CreateFileInvalidName[] =
    "CreateFile: The filename, directory name, or volume label syntax is incorrect.";
inline constexpr char MoveFileExSharingViolation[] =
    "MoveFileEx: The process cannot access the file because it is being used by another "
    "process.";
inline constexpr char WriteFileDiskFull[] = "WriteFile: There is not enough space on the disk.";
inline constexpr char DamagedImage[] =
    "Image: the built-in catalog image is damaged; use a fresh copy of catalog-restore.exe";
// What an audit (/verify) found.
inline constexpr char CatalogFilePresent[] = "catalog file present";
inline constexpr char CatalogFileMissing[] = "catalog file missing";

inline std::string PartialCatalog(std::uint32_t bytes) {
  return "partial catalog of " + std::to_string(bytes) + " bytes";
}

// A repair that completed a part of the image.
inline std::string CompletedCatalog(std::uint32_t bytes) {
  return PartialCatalog(bytes) + " completed";
}

// The "OS Version" box's text, its line breaks as the line's blanks.
inline std::string NotTargetMessage(const ToolPlatform& platform) {
  return "PlatformId = " + std::to_string(platform.platform_id) +
         " Version = " + std::to_string(platform.major_version) + "." +
         std::to_string(platform.minor_version) + " szCSDVersion = " + platform.service_pack;
}

// A word on the command line that is no option.
inline std::string NotUnderstood(const std::string& word) {
  return "Not understood: \"" + word + "\"";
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
