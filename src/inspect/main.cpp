// catalog-inspect: reads, shows and verifies a COM+ catalog file.

#include <cstdio>
#include <string>
#include <vector>

#include "inspect/inspect_main.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  Output out;
  out.write = [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); };
  std::string err;
  const int status = RunCatalogInspect(arguments, out, err);
  // Standard output is flushed in full before standard error is written, so any error text follows
  // the report rather than interleaving with it.
  Flush(out);
  std::fflush(stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  return status;
}
