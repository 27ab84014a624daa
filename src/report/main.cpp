// catalog-report: the fleet's state at a glance, from the logs that
// catalog-restore wrote.

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "report/report_main.h"

int main(int argc, char** argv) {
#ifdef _WIN32
  // The CSV's CR LF line ends go out as they are.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  ReportStreams streams;
  const int status =
      RunCatalogReport(arguments, static_cast<std::int64_t>(std::time(nullptr)), streams);
  std::fwrite(streams.out.data(), 1, streams.out.size(), stdout);
  std::fflush(stdout);
  std::fwrite(streams.err.data(), 1, streams.err.size(), stderr);
  return status;
}
