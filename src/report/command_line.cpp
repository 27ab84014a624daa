#include "report/command_line.h"

#include <algorithm>
#include <string_view>

#include "log_format/log_line_parser.h"
#include "report/exit_policy.h"

std::string ReportUsage() {
  return "Usage: catalog-report [options] PATH...\n"
         "Reports the fleet's state from the logs that catalog-restore wrote: each\n"
         "machine's latest run, the counts of each outcome, the machines in error\n"
         "grouped by message, the machines that never reported or stopped reporting.\n"
         "\n"
         "  PATH            a log folder: every *.log file directly in it, NAME.log the\n"
         "                  log of computer NAME; or a shared log file, whose lines speak\n"
         "                  for the computers they name\n"
         "  --expect FILE   the machines that should report, those never seen listed as\n"
         "                  unseen: one computer name a line (# starts a comment;\n"
         "                  \"NAME\" and DNS names as NAME), or the members that\n"
         "                  net group \"Domain Computers\" /domain > FILE saved (NAME$\n"
         "                  as NAME); UTF-8 or UTF-16\n"
         "  --stale DAYS    machines whose latest run is more than DAYS days before\n"
         "                  --now are stale\n"
         "  --now TIME      the moment for --stale and for clocks ahead, ISO 8601 with\n"
         "                  offset (2026-12-13T18:00:00+01:00; default: the current time)\n"
         "  --csv FILE      one row per machine to FILE (- = standard output; the\n"
         "                  summary then goes to standard error)\n"
         "  --html FILE     one self-contained page to FILE (- = standard output, then\n"
         "                  not --csv -; the summary then goes to standard error)\n"
         "  --charset NAME  the code page the machines wrote their texts in, declared\n"
         "                  by the page (default windows-1252)\n"
         "  -h, --help      print this help and exit\n"
         "  --version       print the version and exit\n"
         "An option's value follows it or an equals sign (--stale 30, --stale=30);\n"
         "after -- every argument is a PATH.\n"
         "\n"
         "Every log is written by a machine, and believed only for that machine: a line\n"
         "in NAME.log that names another computer is no machine's run (a line in the\n"
         "wrong file: find out who wrote it). Within a file the last line is the latest\n"
         "run, whatever its clock; across files the later time wins. A latest run dated\n"
         "more than 5 minutes after --now is a clock ahead. Lines not understood, and\n"
         "lines in the wrong file, are skipped and named on standard error as\n"
         "PATH:LINE: why (the first 10 of a file, then counted).\n" +
         ExitStatusRule(HelpWidth);
}

namespace {

// A charset name goes into the page as it is: letters, digits, - _ . : only.
bool IsCharsetName(const std::string& name) {
  return !name.empty() && name.size() <= 40 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == ':';
  });
}

bool ParseDays(const std::string& text, std::int64_t& days) {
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
  const bool utc = value.ends_with('Z');
  const std::string_view time = std::string_view(value).substr(0, value.size() - (utc ? 1 : 0));
  log_format::LogMoment moment;
  if (!log_format::ParseLogMoment(time, moment).empty() || moment.has_offset == utc) {
    return "--now takes a time with its offset, 2026-12-13T18:00:00+01:00, not '" + value + "'";
  }
  options.now = moment.seconds;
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

constexpr OptionEntry Options[] = {
    {"--expect", true, SetExpect}, {"--stale", true, SetStale}, {"--now", true, SetNow},
    {"--csv", true, SetCsv},       {"--html", true, SetHtml},   {"--charset", true, SetCharset},
    {"--help", false, SetHelp},    {"-h", false, SetHelp},      {"--version", false, SetVersion},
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
    if (only_paths || argument == "-" || !argument.starts_with("-")) {
      options.paths.push_back(argument);
      continue;
    }
    if (argument == "--") {
      only_paths = true;
      continue;
    }
    if (const OptionEntry* flag = FindOption(argument); flag != nullptr && !flag->takes_value) {
      (void)flag->set({}, options);
      continue;
    }
    std::string name = argument;
    std::optional<std::string> value;
    if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
    }
    const OptionEntry* const option = FindOption(name);
    if (option == nullptr || !option->takes_value) return "unknown option " + name;
    if (!value) {
      if (i + 1 == arguments.size()) return name + " needs a value";
      value = arguments[++i];
    }
    if (std::string problem = option->set(*value, options); !problem.empty()) return problem;
  }
  if (options.help || options.version) return {};
  if (options.paths.empty()) return "no PATH given: name log files or folders";
  if (options.csv_file == "-" && options.html_file == "-") {
    return "--csv - and --html - cannot both write to standard output";
  }
  if (options.paths.end() != std::find(options.paths.begin(), options.paths.end(), "-")) {
    return "'-' is not a PATH: name log files or folders";
  }
  return {};
}
