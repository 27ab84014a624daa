// catalog-report: the fleet's state at a glance, from the logs that
// catalog-restore wrote.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

#include "report/fleet_decision.h"
#include "report/report_main.h"
#include "report/warnings.h"

namespace {

// Seconds since 1970-01-01T00:00:00 UTC. On Windows from the system time
// (FILETIME: 100 ns since 1601), since msvcrt's time() is 32-bit.
std::int64_t CurrentMoment() {
#ifdef _WIN32
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const auto ticks = (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  constexpr std::int64_t SecondsFrom1601To1970 = 11644473600;
  return static_cast<std::int64_t>(ticks / 10000000) - SecondsFrom1601To1970;
#else
  return static_cast<std::int64_t>(std::time(nullptr));
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // The CSV's CR LF line ends go out as they are.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  ReportStreams streams;
  streams.out_file = stdout;
  streams.err.file = stderr;
  const int status = RunCatalogReport(arguments, CurrentMoment(), streams);
  // What goes to standard output (the summary, or the CSV or page for "-")
  // counts only when it was written whole: a full disk or a closed output
  // must not leave an empty file behind a status that vouches for it.
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int error = streams.out_failed ? streams.out_error : errno;
  if (!flushed || streams.out_failed || std::ferror(stdout)) {
    WarnCannot(streams.err, "write", "standard output",
               std::string(error != 0 ? std::strerror(error) : "write failed") +
                   "; what it should hold is lost: write to a file with room (--csv FILE, "
                   "--html FILE, or a redirection to another disk)",
               true);
    return NotAllReadOrWritten;
  }
  return status;
}
