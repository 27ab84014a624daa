/*
 * Builds the study's grid of settings and prints one outcome per setting as a Markdown table row
 * under a fixed header. Small helpers turn counts, durations and waits into the text of each cell.
 */
#include "fleet_model/fleet_table.h"

#include <cstdio>
#include <string>

namespace fleet {

namespace {

// 100000 as "100,000".
std::string Grouped(std::uint64_t value) {
  // A comma goes before digit i whenever the digits left from i on are a multiple of three: "1000"
  // gets one before index 1, giving "1,000".
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string Milliseconds(Micros time) {
  const std::string whole = std::to_string(time / 1000);
  const Micros fraction = time % 1000;
  if (fraction == 0) return whole + " ms";
  // Adding 1000 and dropping the leading "1" pads the fraction to three digits, and trailing zeros
  // are then trimmed: 1500 becomes "1.5 ms".
  std::string decimals = std::to_string(fraction + 1000).substr(1);
  while (decimals.back() == '0') decimals.pop_back();
  return whole + "." + decimals + " ms";
}

// Picks the largest unit that divides the window exactly: 600,000,000 gives "10 min" and
// 90,000,000 gives "90 s".
std::string Window(Micros window) {
  if (window % 60'000'000 == 0) return std::to_string(window / 60'000'000) + " min";
  if (window % 1'000'000 == 0) return std::to_string(window / 1'000'000) + " s";
  return Milliseconds(window);
}

std::string Wait(Micros wait) {
  // A negative wait (-1 when no line was written) prints as a dash.
  if (wait < 0) return "–";
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(wait) / 1e6);
  return text;
}

}  // namespace

// Yields 4 × 2 × 2 × 4 = 64 settings, with machine count outermost and form innermost. All other
// fields keep their Setting defaults.
std::vector<Setting> TableSettings() {
  std::vector<Setting> settings;
  for (const std::uint32_t machines : {100u, 1'000u, 10'000u, 100'000u}) {
    for (const Micros round_trip : {Micros{1'000}, Micros{70'000}}) {
      for (const Micros window : {Micros{60'000'000}, Micros{600'000'000}}) {
        for (const Form form : AllForms) {
          Setting setting;
          setting.machines = machines;
          setting.round_trip = round_trip;
          setting.window = window;
          setting.form = form;
          settings.push_back(setting);
        }
      }
    }
  }
  return settings;
}

void PrintTableHead(std::ostream& out) {
  out << "| machines | round trip | window | form | written | lost | p99 wait | peak requests/s "
         "| requests |\n"
      << "|---:|---:|---:|---|---:|---:|---:|---:|---:|\n";
}

// The cell order here must match the columns of PrintTableHead.
void PrintTableRow(std::ostream& out, const Setting& setting, const FleetOutcome& outcome) {
  out << "| " << Grouped(setting.machines) << " | " << Milliseconds(setting.round_trip) << " | "
      << Window(setting.window) << " | " << FormName(setting.form) << " | "
      << Grouped(outcome.written) << " | " << Grouped(outcome.lost) << " | "
      << Wait(outcome.p99_wait) << " | " << Grouped(outcome.peak_requests_per_second) << " | "
      << Grouped(outcome.total_requests) << " |\n";
}

}  // namespace fleet
