// Prints catalog-report's fixed texts from the tables they come from, so that
// pages and scripts outside C++ can quote them as the program has them:
//   report_texts attention   each attention title (its fixed part), a line each
//   report_texts statuses    the exit-status rule, as --help gives it

#include <cstdio>
#include <string>
#include <string_view>

#include "report/wording.h"

int main(int argc, char** argv) {
  const std::string_view what = argc == 2 ? argv[1] : "";
  std::string out;
  if (what == "attention") {
    for (const AttentionTitleEntry& entry : AttentionTitles) {
      out += entry.text;
      out += '\n';
    }
  } else if (what == "statuses") {
    out = ExitStatusRule(HelpWidth);
  } else {
    std::fprintf(stderr, "usage: report_texts attention|statuses\n");
    return 2;
  }
  return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0
             ? 0
             : 1;
}
