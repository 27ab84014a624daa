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
// After windows.h, whose types it uses.
#include <shellapi.h>
#endif

#include "report/fleet_decision.h"
#include "report/report_main.h"
#include "report/utf16_text.h"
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

// The local time's offset from UTC at that moment, in minutes: where the
// history's days begin when --now is not given.
int LocalOffsetMinutes([[maybe_unused]] std::int64_t moment) {
#ifdef _WIN32
  TIME_ZONE_INFORMATION zone;
  const DWORD kind = GetTimeZoneInformation(&zone);
  if (kind == TIME_ZONE_ID_INVALID) return 0;
  const LONG bias = zone.Bias + (kind == TIME_ZONE_ID_DAYLIGHT   ? zone.DaylightBias
                                 : kind == TIME_ZONE_ID_STANDARD ? zone.StandardBias
                                                                 : 0);
  return static_cast<int>(-bias);
#else
  const auto seconds = static_cast<std::time_t>(moment);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
#endif
}

#ifdef _WIN32
// The arguments after the program's name, in UTF-8 as the report's paths
// are, from the wide command line: argv holds them in the ANSI code page,
// where a name outside it arrives as another name (PC-Ω as PC-O) or as
// question marks. False, with a message, when the command line cannot be
// split or an argument holds a surrogate without its pair, which no UTF-8
// path can name.
bool WideArguments(std::vector<std::string>& arguments, Warnings& warnings) {
  int count = 0;
  wchar_t** const wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    Warn(warnings, "catalog-report: cannot split the command line into arguments (error " +
                       std::to_string(GetLastError()) + "); run it again\n");
    return false;
  }
  bool all_named = true;
  for (int i = 1; i < count && all_named; ++i) {
    const std::u16string argument(wide[i], wide[i] + wcslen(wide[i]));
    if (const char16_t unpaired = UnpairedSurrogate(argument); unpaired != 0) {
      Warn(warnings, "catalog-report: argument " + std::to_string(i) + " (" +
                         Printable(Utf8FromUtf16(argument)) + ") holds " +
                         UnpairedSurrogateName(unpaired) +
                         ", which no UTF-8 path can name: rename the file or folder\n");
      all_named = false;
    }
    arguments.push_back(Utf8FromUtf16(argument));
  }
  LocalFree(wide);
  return all_named;
}
#endif

}  // namespace

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
  ReportStreams streams;
  streams.err.file = stderr;
#ifdef _WIN32
  // The CSV's CR LF line ends go out as they are.
  _setmode(_fileno(stdout), _O_BINARY);
  std::vector<std::string> arguments;
  if (!WideArguments(arguments, streams.err)) return NotAllReadOrWritten;
#else
  const std::vector<std::string> arguments(argv + 1, argv + argc);
#endif
  streams.out_file = stdout;
  const std::int64_t now = CurrentMoment();
  const int status = RunCatalogReport(arguments, now, streams, LocalOffsetMinutes(now));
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
