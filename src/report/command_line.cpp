/*
 * Turns catalog-report's arguments into ReportOptions through a table of option entries, each
 * pairing a name with whether it takes a value and a setter that stores the value or returns a
 * message. ParseReportOptions walks the arguments once: plain words become paths, "--" makes every
 * later word a path, flags set booleans, and valued options take the text after '=' or the next
 * argument. Only once the loop ends does it check rules that span options, and it skips them when
 * help or version was asked.
 */
#include "report/command_line.h"

#include <algorithm>
#include <string_view>

#include "log_format/log_line_parser.h"

namespace {

// A charset name goes into the page as it is: letters, digits, - _ . : only.
bool IsCharsetName(const std::string& name) {
  return !name.empty() && name.size() <= 40 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == ':';
  });
}

bool ParseDays(const std::string& text, std::int64_t& days) {
  // Empty text is rejected, and the limit of six digits keeps days at most 999999, far below
  // overflow; "007" gives 7.
  if (text.empty() || text.size() > 6) return false;
  days = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    days = days * 10 + (c - '0');
  }
  return true;
}

// Each option takes its value, or says why it cannot.
std::string SetExpect(const std::string& value, ReportOptions& options) {
  options.expect_file = value;
  return {};
}

std::string SetShared(const std::string& value, ReportOptions& options) {
  // Shared files join the same list as plain paths, so the order given on the command line is kept
  // across both.
  options.paths.push_back(LogPath{value, true});
  return {};
}

std::string SetStale(const std::string& value, ReportOptions& options) {
  std::int64_t days = 0;
  if (!ParseDays(value, days)) {
    return "--stale takes a whole number of days (0 to 999999), not '" + value + "'";
  }
  options.stale_days = days;
  return {};
}

// A log line's time with its offset, or a local time followed by Z for UTC:
// one offset exactly.
std::string SetNow(const std::string& value, ReportOptions& options) {
  // A trailing Z is stripped and what is left must parse without an offset; without a Z, the text
  // must carry its own offset.
  const bool utc = value.ends_with('Z');
  const std::string_view time = std::string_view(value).substr(0, value.size() - (utc ? 1 : 0));
  log_format::LogMoment moment;
  // has_offset equal to utc means a Z plus an offset, or neither, so exactly one offset is
  // demanded.
  if (!log_format::ParseLogMoment(time, moment).empty() || moment.has_offset == utc) {
    return "--now takes a time with its offset, 2026-12-13T18:00:00+01:00, not '" + value + "'";
  }
  options.now = moment.seconds;
  options.now_offset_minutes = moment.offset_minutes;
  return {};
}

std::string SetCsv(const std::string& value, ReportOptions& options) {
  options.csv_file = value;
  return {};
}

std::string SetHtml(const std::string& value, ReportOptions& options) {
  options.html_file = value;
  return {};
}

std::string SetHistory(const std::string& value, ReportOptions& options) {
  options.history_file = value;
  return {};
}

std::string SetCharset(const std::string& value, ReportOptions& options) {
  if (!IsCharsetName(value)) {
    return "--charset takes a name such as windows-1252 (letters, digits, - _ . :), not '" + value +
           "'";
  }
  options.charset = value;
  return {};
}

std::string SetHelp(const std::string&, ReportOptions& options) {
  options.help = true;
  return {};
}

std::string SetVersion(const std::string&, ReportOptions& options) {
  options.version = true;
  return {};
}

struct OptionEntry {
  std::string_view name;
  bool takes_value;  // as --name VALUE or --name=VALUE; otherwise the name alone
  std::string (*set)(const std::string& value, ReportOptions& options);
};

// Searched in order by FindOption; -h and --help share one setter.
constexpr OptionEntry Options[] = {
    {"--shared", true, SetShared},   {"--expect", true, SetExpect},    {"--stale", true, SetStale},
    {"--now", true, SetNow},         {"--csv", true, SetCsv},          {"--html", true, SetHtml},
    {"--history", true, SetHistory}, {"--charset", true, SetCharset},  {"--help", false, SetHelp},
    {"-h", false, SetHelp},          {"--version", false, SetVersion},
};

const OptionEntry* FindOption(std::string_view name) {
  for (const OptionEntry& option : Options) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

}  // namespace

std::string ParseReportOptions(std::span<const std::string> arguments, ReportOptions& options) {
  bool only_paths = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // only_paths is tested first, so after "--" even "--csv" is a path; "-" is kept here only to
    // be refused after the loop.
    if (only_paths || argument == "-" || !argument.starts_with("-")) {
      options.paths.push_back(LogPath{argument});
      continue;
    }
    if (argument == "--") {
      only_paths = true;
      continue;
    }
    // Flags match only as the whole argument, so "--help=x" reaches the split below and is
    // reported as "unknown option --help".
    if (const OptionEntry* flag = FindOption(argument); flag != nullptr && !flag->takes_value) {
      (void)flag->set({}, options);
      continue;
    }
    std::string name = argument;
    std::optional<std::string> value;
    // Splits at the first '=': "--csv=a=b" gives the value "a=b", and "--csv=" gives an empty
    // value.
    if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
    }
    const OptionEntry* const option = FindOption(name);
    if (option == nullptr || !option->takes_value) return "unknown option " + name;
    if (!value) {
      // The next argument is taken as it stands even when it starts with '-', so "--csv -" names
      // standard output.
      if (i + 1 == arguments.size()) return name + " needs a value";
      value = arguments[++i];
    }
    // The first setter that fails ends the parse and leaves options partly filled; a repeated
    // option overwrites its earlier value, except --shared, which adds another path.
    if (std::string problem = option->set(*value, options); !problem.empty()) return problem;
  }
  // Help or version needs no path, so neither the path rule nor the output rules below apply.
  if (options.help || options.version) return {};
  if (options.paths.empty()) return "no PATH given: name log files or folders";
  // Each comparison counts as 0 or 1, so the sum is how many outputs ask for standard output.
  const int to_standard_output =
      (options.csv_file == "-") + (options.html_file == "-") + (options.history_file == "-");
  if (to_standard_output > 1) {
    return "only one of --csv -, --html - and --history - can write to standard output";
  }
  if (std::any_of(options.paths.begin(), options.paths.end(),
                  [](const LogPath& path) { return path.path == "-"; })) {
    return "'-' is not a PATH: name log files or folders";
  }
  return {};
}
