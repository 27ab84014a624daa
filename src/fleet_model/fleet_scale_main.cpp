// fleet-scale: the fleet model's table, or one of its settings.
//
//   fleet-scale --table
//   fleet-scale --machines N --rtt-ms R --window-s W --form {jitter,jitter60,folder,old-fixed}
//               [--server-ms S] [--seed X]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "fleet_model/fleet_table.h"

namespace {

// Printed after every failure message and on its own for --help.
constexpr std::string_view Usage =
    "usage: fleet-scale --table\n"
    "       fleet-scale [--machines N] [--rtt-ms R] [--window-s W]\n"
    "                   [--form jitter|jitter60|folder|old-fixed] [--server-ms S] [--seed X]\n";

// Accepts the text only when strtod used all of it and the result is not negative. Empty text and
// trailing junk such as "5ms" both fail.
bool ParseNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0' && value >= 0;
}

// Scales to microseconds and rounds to the nearest one by adding 0.5 before the cast truncates:
// 1.2345 with unit 1e3 gives 1234.5 + 0.5, so 1235.
fleet::Micros Micros(double value, double unit) {
  return static_cast<fleet::Micros>(value * unit + 0.5);
}

// Returns 2, which main passes on as the exit status for any bad command line.
int Fail(std::string_view message) {
  std::cerr << "fleet-scale: " << message << "\n" << Usage;
  return 2;
}

// Each row is flushed as soon as its run ends, so a long table shows progress. The elapsed time
// goes to stderr, which keeps stdout a pure Markdown table.
void RunTable() {
  const auto started = std::chrono::steady_clock::now();
  fleet::PrintTableHead(std::cout);
  for (const fleet::Setting& setting : fleet::TableSettings()) {
    fleet::PrintTableRow(std::cout, setting, fleet::RunFleet(setting));
    std::cout.flush();
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  std::fprintf(stderr, "table: %.1f s\n", took.count());
}

}  // namespace

int main(int argc, char** argv) {
  fleet::Setting setting;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--table") {
      // --table must be the only argument.
      if (argc != 2) return Fail("--table stands alone");
      RunTable();
      return 0;
    }
    if (option == "--help" || option == "-h") {
      std::cout << Usage;
      return 0;
    }
    // Every option other than --table and --help reads the next argument as its value and skips
    // past it.
    if (i + 1 == argc) return Fail(std::string(option) + " needs a value");
    const std::string value = argv[++i];
    if (option == "--form") {
      const auto form = fleet::ParseForm(value);
      if (!form) return Fail("unknown form " + value);
      setting.form = *form;
      continue;
    }
    if (option == "--seed") {
      char* end = nullptr;
      setting.boot_seed = std::strtoull(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0') return Fail("not a seed: " + value);
      continue;
    }
    double number = 0;
    if (!ParseNumber(value, number)) return Fail("not a number: " + value);
    // The count must be a whole number from 1 to MaxMachines. A value like 2.5 fails the
    // round-trip test and reaches the final error branch.
    if (option == "--machines" && number >= 1 && number <= fleet::MaxMachines &&
        number == static_cast<double>(static_cast<std::uint32_t>(number))) {
      setting.machines = static_cast<std::uint32_t>(number);
    } else if (option == "--rtt-ms") {
      setting.round_trip = Micros(number, 1e3);
    } else if (option == "--server-ms") {
      setting.server_time = Micros(number, 1e3);
    } else if (option == "--window-s") {
      setting.window = Micros(number, 1e6);
    } else {
      return Fail("unknown option or value out of range: " + std::string(option));
    }
  }
  // Each of round trip and server time is capped at half of MaxRoundTrip, so their sum stays
  // within the limit RunFleet checks and RunFleet does not throw on it.
  if (setting.window > fleet::MaxWindow || setting.round_trip > fleet::MaxRoundTrip / 2 ||
      setting.server_time > fleet::MaxRoundTrip / 2) {
    return Fail("window at most a day, round trip and server time at most 5 s");
  }
  const auto started = std::chrono::steady_clock::now();
  const fleet::FleetOutcome outcome = fleet::RunFleet(setting);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  fleet::PrintTableHead(std::cout);
  fleet::PrintTableRow(std::cout, setting, outcome);
  // The event count and run time go to stderr so stdout holds only the table.
  std::fprintf(stderr, "%llu events, %.2f s\n", static_cast<unsigned long long>(outcome.events),
               took.count());
  return 0;
}
