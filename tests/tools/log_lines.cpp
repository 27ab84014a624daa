// Writes run log lines for the tests and scripts in other languages, through
// the line's one home (log_format/log_line.h) and the C++ tests' writer of
// the tool's lines (tests/log_format/tool_log_line.h), so that no other
// language composes a line, blanks a text or writes a time itself:
//
//   log_lines facts   the line's facts as JSON: its fields, separator and
//                     line end, the outcomes (the tests' name of each, its
//                     word, status, and the platform and message the tool
//                     writes for it by default), the limits of the fields,
//                     the platforms and messages the tests name, and the
//                     tool's formats of the messages that take a value
//   log_lines lines   one line for each line of standard input, in order
//   log_lines rollout MACHINES FIRST DAYS [FOLDER]
//                     the lines of a rollout's days FIRST to FIRST+DAYS-1
//                     (day 0 is 2026-01-01), each day every machine's run
//                     in machine order (Rollout), or with FOLDER each
//                     machine's days in FOLDER/PC-nnnnnn.log: what the
//                     benchmark's year of a fleet is made of, a million lines
//                     a second
//
// A line of standard input names a run: fields KEY=VALUE separated by tabs,
// each value with \xHH for a backslash, a byte below 0x20 and 0x7F:
//
//   time=TEXT              the time field, as the tool writes it; or
//   moment=Y,M,D,h,m,s[,OFFSET]
//                          the local time, and its offset from UTC in minutes
//                          when known (60 in Paris in winter)
//   computer=TEXT
//   outcome=NAME           a name of the facts' outcomes
//   message=TEXT           the message; without it, the outcome's default
//   platform=ID version=MAJOR.MINOR service_pack=TEXT
//                          all three or none (the outcome's default); ID and
//                          the version empty for a run that never learned them
//
// A run the tool cannot write (a time it never writes, an unknown outcome)
// stops the program with status 1 and the input line's number on standard
// error. Lines are written as read, so a million of them take one process.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log_format/log_line.h"
#include "log_format/tool_log_line.h"

namespace {

using log_format::RunOutcome;

// The name tests give each outcome, in the order of the outcome table: its
// word, and "usage-asked" for /?, whose word is that of a usage error.
struct OutcomeName {
  const char* name;
  RunOutcome outcome;
};
constexpr OutcomeName OutcomeNames[] = {
    {"created", RunOutcome::Created},
    {"completed", RunOutcome::Completed},
    {"present", RunOutcome::Present},
    {"missing", RunOutcome::Missing},
    {"partial", RunOutcome::Partial},
    {"not-target", RunOutcome::NotTarget},
    {"error", RunOutcome::Error},
    {"usage", RunOutcome::UsageError},
    {"usage-asked", RunOutcome::UsageAsked},
};

constexpr bool NamesFollowTheTable() {
  int i = 0;
  for (const OutcomeName& entry : OutcomeNames) {
    if (entry.outcome != static_cast<RunOutcome>(i++)) return false;
  }
  return i == log_format::OutcomeCount;
}
static_assert(NamesFollowTheTable(), "one name for each outcome, in the table's order");

struct Failure {
  std::string why;
};

// The platform as a line's three fields show it.
struct PlatformFields {
  std::string id;
  std::string version;
  std::string service_pack;
};

PlatformFields FieldsOf(const ToolPlatform& platform) {
  if (!platform.known) return {};
  return {std::to_string(platform.platform_id),
          std::to_string(platform.major_version) + "." + std::to_string(platform.minor_version),
          platform.service_pack};
}

void AppendJsonText(std::string& out, std::string_view text) {
  constexpr char Hex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\u00";
      out += Hex[byte >> 4];
      out += Hex[byte & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

std::string JsonText(std::string_view text) {
  std::string out;
  AppendJsonText(out, text);
  return out;
}

std::string JsonPlatform(const ToolPlatform& platform) {
  const PlatformFields fields = FieldsOf(platform);
  return "[" + JsonText(fields.id) + ", " + JsonText(fields.version) + ", " +
         JsonText(fields.service_pack) + "]";
}

std::string Facts() {
  std::string out = "{\n  \"fields\": [";
  for (unsigned i = 0; i < log_format::LogFieldCount; ++i) {
    out += (i == 0 ? "" : ", ") + JsonText(log_format::LogFieldNames[i]);
  }
  out += "],\n  \"separator\": " + JsonText(std::string(1, log_format::LogFieldSeparator)) +
         ",\n  \"line_end\": " + JsonText(log_format::LogLineEnd) +
         ",\n  \"local_time_length\": " + std::to_string(log_format::LogLocalTimeLength) +
         ",\n  \"longest\": {\"time\": " + std::to_string(log_format::LongestLogTime) +
         ", \"computer\": " + std::to_string(log_format::LongestComputerName) +
         ", \"number\": " + std::to_string(log_format::LongestLogNumber) +
         ", \"service_pack\": " + std::to_string(log_format::LongestServicePack) +
         ", \"message\": " + std::to_string(log_format::LongestLogMessage) +
         ", \"line\": " + std::to_string(log_format::LongestLogLine) + "},\n  \"outcomes\": {";
  for (const OutcomeName& named : OutcomeNames) {
    const log_format::OutcomeEntry& entry = log_format::EntryOf(named.outcome);
    const ToolPlatform platform = DefaultPlatform(named.outcome);
    out += std::string(named.outcome == RunOutcome::Created ? "" : ",") + "\n    " +
           JsonText(named.name) + ": {\"word\": " + JsonText(entry.word) +
           ", \"status\": " + std::to_string(entry.status) +
           ", \"platform\": " + JsonPlatform(platform) +
           ", \"message\": " + JsonText(DefaultMessage(named.outcome, platform)) + "}";
  }
  out += "\n  },\n  \"platforms\": {\"target\": " + JsonPlatform(TargetPlatform) +
         ", \"service_pack_2\": " + JsonPlatform(ServicePack2Platform) +
         ", \"unknown\": " + JsonPlatform(UnknownPlatform) + "},\n  \"messages\": {";
  const std::pair<const char*, std::string> messages[] = {
      {"create_file_access_denied", CreateFileAccessDenied},
      {"create_file_path_not_found", CreateFilePathNotFound},
      {"create_file_invalid_name", CreateFileInvalidName},
      {"move_file_ex_sharing_violation", MoveFileExSharingViolation},
      {"write_file_disk_full", WriteFileDiskFull},
      {"damaged_image", DamagedImage},
      {"catalog_file_present", CatalogFilePresent},
      {"catalog_file_missing", CatalogFileMissing},
  };
  for (const auto& [name, text] : messages) {
    out += std::string(name == messages[0].first ? "" : ",") + "\n    " + JsonText(name) + ": " +
           JsonText(text);
  }
  out +=
      "\n  },\n  \"formats\": {\"partial_catalog\": " + JsonText(TextOf(ToolText::PartialCatalog)) +
      ", \"completed_catalog\": " + JsonText(TextOf(ToolText::PartialCatalogCompleted)) +
      ", \"not_understood\": " + JsonText(TextOf(ToolText::NotUnderstood)) +
      ", \"os_version\": " + JsonText(TextOf(ToolText::OsVersion)) +
      "},\n  \"partial_catalog_bytes\": " + std::to_string(PartialCatalogBytes) + "\n}\n";
  return out;
}

// The value with its \xHH escapes undone.
std::string Unescaped(std::string_view value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\') {
      text += value[i];
      continue;
    }
    const std::string hex(value.substr(i + 1, 3));
    char* end = nullptr;
    const unsigned long byte = std::strtoul(hex.c_str() + 1, &end, 16);
    if (hex.size() != 3 || hex[0] != 'x' || end != hex.c_str() + 3) {
      throw Failure{"a backslash not followed by xHH"};
    }
    text += static_cast<char>(byte);
    i += 3;
  }
  return text;
}

// A decimal number of at most max, all digits.
std::uint32_t Number(std::string_view text, std::uint32_t max, const char* what) {
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9' || value > max) throw Failure{std::string("not a ") + what};
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (text.empty() || value > max) throw Failure{std::string("not a ") + what};
  return static_cast<std::uint32_t>(value);
}

// moment=Y,M,D,h,m,s[,OFFSET] as the time field the tool writes for it.
std::string TimeOfMoment(std::string_view text) {
  int numbers[7] = {};
  int count = 0;
  for (std::size_t start = 0; start <= text.size() && count < 7; ++count) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    std::string_view number = text.substr(start, comma - start);
    const bool negative = count == 6 && number.starts_with('-');
    if (count == 6 && (negative || number.starts_with('+'))) number.remove_prefix(1);
    numbers[count] = static_cast<int>(Number(number, 99999, "moment: Y,M,D,h,m,s[,OFFSET]")) *
                     (negative ? -1 : 1);
    start = comma + 1;
  }
  if (count < 6) throw Failure{"not a moment: Y,M,D,h,m,s[,OFFSET]"};
  const log_format::LogTime time{numbers[0], numbers[1], numbers[2], numbers[3],
                                 numbers[4], numbers[5], count == 7, numbers[6]};
  char out[log_format::LongestLogTime];
  return std::string(out, static_cast<std::size_t>(log_format::ComposeLogTime(time, out)));
}

ToolPlatform PlatformOf(const std::string& id, const std::string& version,
                        const std::string& service_pack) {
  if (id.empty() && version.empty()) {
    if (!service_pack.empty()) throw Failure{"a platform never learned has no service pack"};
    return UnknownPlatform;
  }
  const std::size_t dot = version.find('.');
  if (dot == std::string::npos) throw Failure{"version is not MAJOR.MINOR"};
  constexpr std::uint32_t Most = 0xFFFFFFFF;
  return ToolPlatform{true, Number(id, Most, "platform id"),
                      Number(std::string_view(version).substr(0, dot), Most, "major version"),
                      Number(std::string_view(version).substr(dot + 1), Most, "minor version"),
                      service_pack};
}

// The line of the run that one line of standard input names.
std::string LineOf(std::string_view spec) {
  ToolRun run;
  std::optional<std::string> platform_id;
  std::optional<std::string> version;
  std::optional<std::string> service_pack;
  bool outcome_named = false;
  bool time_named = false;
  std::size_t start = 0;
  while (start <= spec.size()) {
    const std::size_t tab = std::min(spec.find('\t', start), spec.size());
    const std::string_view field = spec.substr(start, tab - start);
    start = tab + 1;
    const std::size_t equals = field.find('=');
    if (equals == std::string_view::npos) throw Failure{"a field that is not KEY=VALUE"};
    const std::string_view key = field.substr(0, equals);
    const std::string value = Unescaped(field.substr(equals + 1));
    if (key == "time" || key == "moment") {
      run.time = key == "time" ? value : TimeOfMoment(value);
      time_named = true;
    } else if (key == "computer") {
      run.computer = value;
    } else if (key == "outcome") {
      const OutcomeName* named = nullptr;
      for (const OutcomeName& entry : OutcomeNames) {
        if (value == entry.name) named = &entry;
      }
      if (named == nullptr) throw Failure{"no outcome is named " + value};
      run.outcome = named->outcome;
      outcome_named = true;
    } else if (key == "message") {
      run.message = value;
    } else if (key == "platform") {
      platform_id = value;
    } else if (key == "version") {
      version = value;
    } else if (key == "service_pack") {
      service_pack = value;
    } else {
      throw Failure{"no such key: " + std::string(key)};
    }
  }
  if (!time_named || !outcome_named) throw Failure{"a run needs its time and its outcome"};
  if (platform_id || version || service_pack) {
    if (!platform_id || !version || !service_pack) {
      throw Failure{"platform, version and service_pack go together"};
    }
    run.platform = PlatformOf(*platform_id, *version, *service_pack);
  }
  try {
    return ToolLogLine(run);
  } catch (const std::invalid_argument& refused) {
    throw Failure{refused.what()};
  }
}

bool Write(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

// Every line of standard input as a run's line, written in pieces.
int Lines() {
  std::string pending;
  std::string out;
  std::size_t line_number = 0;
  char buffer[1 << 16];
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, stdin);
    pending.append(buffer, got);
    const bool at_end = got < sizeof buffer;
    std::size_t start = 0;
    for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos ||
                          (at_end && start < pending.size());
         start = end + 1) {
      if (end == std::string::npos) end = pending.size();
      ++line_number;
      try {
        out += LineOf(std::string_view(pending).substr(start, end - start));
      } catch (const Failure& failure) {
        Write(out);
        std::fprintf(stderr, "log_lines: line %zu: %s\n", line_number, failure.why.c_str());
        return 1;
      }
    }
    pending.erase(0, std::min(start, pending.size()));
    if (!Write(out)) return 1;
    out.clear();
    if (at_end) break;
  }
  return std::fflush(stdout) == 0 && std::ferror(stdin) == 0 ? 0 : 1;
}

// The run of machine PC-nnnnnn on a day of the rollout: a quarter of the
// fleet was missing the catalog, which the daily audit (/verify) finds until
// the repair reaches the machine, between day 7 and day 66; one in forty of
// those fails with an error for two weeks first; then the catalog is present.
// One machine in a thousand is not the target. Each machine runs at its hour,
// in one of five time zones (one with no offset known).
std::string RolloutLine(std::size_t machine, int day, const log_format::LogTime& date) {
  constexpr int Offsets[] = {60, -300, 330, 0, 0};
  const int repair_day = 7 + static_cast<int>(machine % 60);
  RunOutcome outcome = RunOutcome::Present;
  if (machine % 1000 == 7) {
    outcome = RunOutcome::NotTarget;
  } else if (machine % 4 == 0 && day >= repair_day) {
    const bool fails = machine % 40 == 0 && day < repair_day + 14;
    outcome = fails                                              ? RunOutcome::Error
              : day == repair_day + (machine % 40 == 0 ? 14 : 0) ? RunOutcome::Created
                                                                 : RunOutcome::Present;
  } else if (machine % 4 == 0) {
    outcome = RunOutcome::Missing;
  }
  log_format::LogTime time = date;
  time.hour = 6 + static_cast<int>(machine % 12);
  time.minute = static_cast<int>(machine % 60);
  time.offset_known = machine % 5 != 4;
  time.offset_minutes = Offsets[machine % 5];
  char text[log_format::LongestLogTime];
  char name[32];
  std::snprintf(name, sizeof name, "PC-%06zu", machine);
  return ToolLogLine(
      ToolRun{std::string(text, static_cast<std::size_t>(log_format::ComposeLogTime(time, text))),
              name, outcome, std::nullopt, std::nullopt});
}

// The rollout's dates from day 0 to day `days` - 1.
std::vector<log_format::LogTime> RolloutDates(int days) {
  std::vector<log_format::LogTime> dates;
  log_format::LogTime date{2026, 1, 1};
  for (int day = 0; day < days; ++day) {
    dates.push_back(date);
    if (++date.day > log_format::DaysInMonth(date.year, date.month)) {
      date.day = 1;
      if (++date.month > 12) {
        date.month = 1;
        ++date.year;
      }
    }
  }
  return dates;
}

// Day after day, every machine's line of the day.
int Rollout(std::size_t machines, int first, int days) {
  const std::vector<log_format::LogTime> dates = RolloutDates(first + days);
  std::string out;
  for (int day = first; day < first + days; ++day) {
    for (std::size_t machine = 0; machine < machines; ++machine) {
      out += RolloutLine(machine, day, dates[static_cast<std::size_t>(day)]);
      if (out.size() >= (1 << 20)) {
        if (!Write(out)) return 1;
        out.clear();
      }
    }
  }
  return Write(out) && std::fflush(stdout) == 0 ? 0 : 1;
}

// Machine after machine, its lines of the days into FOLDER/PC-nnnnnn.log.
int RolloutFolder(std::size_t machines, int first, int days, const std::string& folder) {
  const std::vector<log_format::LogTime> dates = RolloutDates(first + days);
  for (std::size_t machine = 0; machine < machines; ++machine) {
    std::string out;
    for (int day = first; day < first + days; ++day) {
      out += RolloutLine(machine, day, dates[static_cast<std::size_t>(day)]);
    }
    char name[32];
    std::snprintf(name, sizeof name, "/PC-%06zu.log", machine);
    std::FILE* const file = std::fopen((folder + name).c_str(), "wb");
    const bool written =
        file != nullptr && std::fwrite(out.data(), 1, out.size(), file) == out.size();
    if (file == nullptr || std::fclose(file) != 0 || !written) {
      std::fprintf(stderr, "log_lines: cannot write %s%s\n", folder.c_str(), name);
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 5 || argc == 6) && std::string_view(argv[1]) == "rollout") {
    const std::size_t machines = std::strtoull(argv[2], nullptr, 10);
    const int first = std::atoi(argv[3]);
    const int days = std::atoi(argv[4]);
    return argc == 5 ? Rollout(machines, first, days)
                     : RolloutFolder(machines, first, days, argv[5]);
  }
  const std::string_view what = argc == 2 ? argv[1] : "";
  if (what == "facts") return Write(Facts()) && std::fflush(stdout) == 0 ? 0 : 1;
  if (what == "lines") return Lines();
  std::fprintf(stderr, "usage: log_lines facts|lines|rollout MACHINES FIRST DAYS [FOLDER]\n");
  return 2;
}
