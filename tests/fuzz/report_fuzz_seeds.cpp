// Writes the seeds of the report's fuzz run into a folder: small logs whose
// lines the restore tool's own writer composed (every outcome with its status,
// with and without the time's offset, texts at their longest), logs with the
// lines the reader refuses, and an --expect file.

#include <string>
#include <utility>
#include <vector>

#include "log_format/log_line.h"
#include "seed_files.h"

namespace {

std::string Composed(const RunFacts& facts) {
  char line[LogLineCapacity];
  return std::string(line, static_cast<std::size_t>(ComposeLogLine(facts, line)));
}

}  // namespace

int main(int argc, char** argv) {
  const char* const folder = SeedFolder(argc, argv, "report_fuzz_seeds");
  if (folder == nullptr) return 2;
  const LogTime with_offset{2026, 12, 13, 17, 48, 1, true, -330};
  const LogTime without_offset{2026, 12, 13, 17, 48, 2, false, 0};
  const std::string longest_service_pack(LongestServicePack, 'S');
  const std::string longest_message(LongestLogMessage, 'm');

  // Each outcome once, on machines whose names differ in letter case only
  // from one line to the next, the last line without its line end.
  std::string outcomes;
  int machine = 0;
  for (const OutcomeEntry& entry : Outcomes) {
    const std::string computer = (machine % 2 == 0 ? "WS-" : "ws-") + std::to_string(machine / 2);
    const RunFacts facts{true,
                         2,
                         5,
                         0,
                         "Service Pack 1",
                         entry.outcome,
                         "CreateFile: <b>&\"x\", y</b>",
                         machine % 2 == 0 ? with_offset : without_offset,
                         computer.c_str()};
    outcomes += Composed(facts);
    ++machine;
  }
  outcomes.resize(outcomes.size() - 2);

  // The longest line, an unknown platform, and LF line ends.
  const std::string longest =
      Composed({true, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, longest_service_pack.c_str(),
                RunOutcome::Error, longest_message.c_str(), with_offset, "ABCDEFGHIJKLMNO"});
  const std::string unknown_platform = Composed(
      {false, 0, 0, 0, nullptr, RunOutcome::Usage, "Not understood: \"/x\"", without_offset, "u"});
  std::string lf_ends = longest + unknown_platform;
  for (std::size_t at = lf_ends.find('\r'); at != std::string::npos; at = lf_ends.find('\r')) {
    lf_ends.erase(at, 1);
  }

  // Lines the reader refuses, between two it understands.
  constexpr char WithNul[] = "2026-12-13T17:48:01\tgo\0od\t2\t5.0\t\tcreated\t0\t\r\n";
  const std::string good = Composed(
      {true, 2, 5, 0, "Service Pack 1", RunOutcome::Present, nullptr, with_offset, "good"});
  const std::string refused = good +
                              "2026-12-13T17:48:01+01:00\tgood\t2\t5.0\t\tcreated\t1\t\r\n"
                              "2026-12-13T17:48:01+01:00\tgood\t2\t5.0\t\tfixed\t0\t\r\n"
                              "2026-12-13T17:48:01+24:00\tgood\t2\t5.0\t\tcreated\t0\t\r\n"
                              "2026-02-30T17:48:01\tgood\t2\t5.0\t\tcreated\t0\t\r\n"
                              "2026-12-13T17:48:01\t\t2\t5.0\t\tcreated\t0\t\r\n"
                              "2026-12-13T17:48:01\tgood\t2\t5.0\tcreated\t0\t\r\n"
                              "2026-12-13T17:48:01\tgood\t2\t5.0\t\tcreated\t0\tx\ty\r\n"
                              "2026-12-13T17:48:01\tgood\t2\t5.0\t\tcreated\t-0\t\r\n" +
                              std::string(WithNul, sizeof WithNul - 1) +
                              std::string(LongestLogLine, 'x') + "\r\n" + good;

  const std::string expect = "# the fleet\r\n  WS-0  \r\nws-9\n\n\t# not a name\nGOOD\nunseen";

  const std::vector<std::pair<std::string, std::string>> seeds = {
      {"one-line", good.substr(0, good.size() - LogLineEndLength)},
      {"outcomes", outcomes},
      {"lf-ends", lf_ends},
      {"refused", refused},
      {"expect", expect},
  };
  for (const auto& [name, bytes] : seeds) {
    if (!WriteSeedFile(folder, name, bytes.data(), bytes.size())) return 2;
  }
  return 0;
}
