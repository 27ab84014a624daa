// Writes the seeds of the report's fuzz run into a folder: small logs whose
// lines the restore tool's own writer composed (every outcome with its status
// and a message the tool writes, with and without the time's offset, texts at
// their longest), logs with the lines the reader refuses, and --expect files
// (a list of names, a saved net group listing).

#include <string>
#include <utility>
#include <vector>

#include "log_format/tool_log_line.h"
#include "seed_files.h"

int main(int argc, char** argv) {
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
  for (const OutcomeEntry& entry : Outcomes) {
    const std::string computer = (machine % 2 == 0 ? "WS-" : "ws-") + std::to_string(machine / 2);
    std::optional<std::string> message;
    if (entry.outcome == RunOutcome::Usage) message = NotUnderstood("<b>&x, y</b>");
    outcomes += ToolLogLine(machine % 2 == 0 ? with_offset : without_offset, computer,
                            entry.outcome, message);
    ++machine;
  }
  outcomes.resize(outcomes.size() - LogLineEndLength);

  // The longest line, an unknown platform, and LF line ends.
  const std::string longest = ToolLogLine({with_offset, "ABCDEFGHIJKLMNO", RunOutcome::Error,
                                           std::string(LongestLogMessage, 'm'),
                                           ToolPlatform{true, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                                        std::string(LongestServicePack, 'S')}});
  const std::string unknown_platform =
      ToolLogLine(without_offset, "u", RunOutcome::Usage, NotUnderstood("/x"));
  std::string lf_ends = longest + unknown_platform;
  for (std::size_t at = lf_ends.find('\r'); at != std::string::npos; at = lf_ends.find('\r')) {
    lf_ends.erase(at, 1);
  }

  // Lines the reader refuses, each a line it understands with one field
  // changed, between two it understands.
  const std::string good = ToolLogLine(with_offset, "good", RunOutcome::Present);
  const std::string created = ToolLogLine(with_offset, "good", RunOutcome::Created);
  const std::string refused =
      good + WithField(created, StatusField, "1") + WithField(created, OutcomeField, "fixed") +
      WithField(created, TimeField, "2026-12-13T17:48:01+24:00") +
      WithField(created, TimeField, "2026-02-30T17:48:01") + WithField(created, ComputerField, "") +
      WithoutLineEnd(created).substr(0, WithoutLineEnd(created).rfind(LogFieldSeparator)) +
      LogLineEnd + WithField(created, MessageField, "x\ty") +
      WithField(created, StatusField, "-0") +
      WithField(created, ComputerField, std::string("go\0od", 5)) +
      std::string(LongestLogLine, 'x') + LogLineEnd + good;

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
      {"refused", refused},
      {"expect", expect},
      {"expect-net-group", net_group},
  };
  for (const auto& [name, bytes] : seeds) {
    if (!WriteSeedFile(folder, name, bytes.data(), bytes.size())) return 2;
  }
  return 0;
}
