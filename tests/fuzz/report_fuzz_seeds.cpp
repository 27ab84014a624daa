// Writes the seeds of the report's fuzz run into a folder: small logs whose
// lines the restore tool's own writer composed (every outcome with its status
// and a message the tool writes, with and without the time's offset, texts at
// their longest), the lines of the parse table (tests/log_format), understood
// and refused, and --expect files (a list of names, a saved net group
// listing).

#include <string>
#include <utility>
#include <vector>

#include "log_format/parse_cases.h"
#include "log_format/tool_log_line.h"
#include "seed_files.h"

int main(int argc, char** argv) {
  using log_format::RunOutcome;
  const char* const folder = SeedFolder(argc, argv, "report_fuzz_seeds");
  if (folder == nullptr) return 2;
  const std::string with_offset = "2026-12-13T17:48:01-05:30";
  const std::string without_offset = "2026-12-13T17:48:02";

  // Each outcome once with a message the tool writes for it (a command line
  // not understood with markup in its word), on machines whose names differ
  // in letter case only from one line to the next, the last line without its
  // line end.
  std::string outcomes;
  int machine = 0;
  for (const log_format::OutcomeEntry& entry : log_format::OutcomeTable) {
    const std::string computer = (machine % 2 == 0 ? "WS-" : "ws-") + std::to_string(machine / 2);
    std::optional<std::string> message;
    if (entry.outcome == RunOutcome::UsageError) message = NotUnderstood("<b>&x, y</b>");
    outcomes += ToolLogLine(machine % 2 == 0 ? with_offset : without_offset, computer,
                            entry.outcome, message);
    ++machine;
  }
  outcomes.resize(outcomes.size() - log_format::LogLineEndLength);

  // The longest line, an unknown platform, and LF line ends.
  const std::string longest =
      ToolLogLine({with_offset, "ABCDEFGHIJKLMNO", RunOutcome::Error,
                   std::string(log_format::LongestLogMessage, 'm'),
                   ToolPlatform{true, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                std::string(log_format::LongestServicePack, 'S')}});
  const std::string unknown_platform =
      ToolLogLine(without_offset, "u", RunOutcome::UsageError, NotUnderstood("/x"));
  std::string lf_ends = longest + unknown_platform;
  for (std::size_t at = lf_ends.find('\r'); at != std::string::npos; at = lf_ends.find('\r')) {
    lf_ends.erase(at, 1);
  }

  // The parse table's lines, one a line, and one longer than the writer
  // writes, between two lines the reader understands.
  const std::string good = ToolLogLine(with_offset, "good", RunOutcome::Present);
  std::string table = good;
  for (const ParseCase& c : ParseCases()) table += c.line + log_format::LogLineEnd;
  table += std::string(log_format::LongestLogLine, 'x') + log_format::LogLineEnd + good;

  const std::string expect = "# the fleet\r\n  WS-0  \r\nws-9\n\n\t# not a name\nGOOD\nunseen";
  // What net group "Domain Computers" /domain > FILE saves: members after the
  // dashed line, machine accounts ending in $.
  const std::string net_group = "Group name     Domain Computers\r\n\r\nMembers\r\n\r\n" +
                                std::string(79, '-') +
                                "\r\nWS-0$                    ws-9$                    GOOD$\r\n"
                                "The command completed successfully.\r\n";

  const std::vector<std::pair<std::string, std::string>> seeds = {
      {"one-line", WithoutLineEnd(good)},
      {"outcomes", outcomes},
      {"lf-ends", lf_ends},
      {"parse-table", table},
      {"expect", expect},
      {"expect-net-group", net_group},
  };
  for (const auto& [name, bytes] : seeds) {
    if (!WriteSeedFile(folder, name, bytes.data(), bytes.size())) return 2;
  }
  return 0;
}
