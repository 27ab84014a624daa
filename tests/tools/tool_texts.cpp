// Prints the restore tool's texts, for the checks that keep the documentation
// true to the program:
//
//   tool_texts usage      the usage box's text, as the tool shows it for /?
//   tool_texts messages   every row of the tool's table of texts, one a line:
//                         a caption, or what every text made from the row
//                         begins with ("CreateFile:", "PlatformId =")
//
// The usage comes from the tool's own code, run on the host; its line ends
// are printed as \n. Anything else: a usage line and status 2.

#include <iostream>
#include <string_view>

#include "restore/command_line.h"
#include "restore/usage_report.h"
#include "tool_text_fixed_part.h"

namespace {

// The usage box of a run with /?, or status 1 if the run would show another.
int PrintUsage() {
  char command_line[] = "/?";
  CommandLineOptions options;
  ParseCommandLine(command_line, options);
  RunReport report{};
  if (UsageReport(options, report) != RunOutcome::UsageAsked ||
      std::string_view(report.caption) != TextOf(ToolText::UsageCaption)) {
    std::cerr << "tool_texts: /? did not show the usage\n";
    return 1;
  }
  for (const std::string_view text = report.box_text; const char c : text) {
    if (c != '\r') std::cout << c;
  }
  std::cout << '\n';
  return 0;
}

int PrintMessages() {
  for (const ToolTextEntry& entry : ToolTexts) std::cout << FixedPart(entry) << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view what = argc == 2 ? argv[1] : "";
  if (what == "usage") return PrintUsage();
  if (what == "messages") return PrintMessages();
  std::cerr << "usage: tool_texts usage|messages\n";
  return 2;
}
