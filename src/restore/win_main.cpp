#include "restore/api_failure.h"
#include "restore/command_line.h"
#include "restore/install_catalog_file.h"
#include "restore/platform_gate.h"
#include "restore/run_log.h"
#include "restore/run_report.h"
#include "restore/usage_report.h"

// The ANSI version record, whose size the query is told.
static_assert(sizeof(OSVERSIONINFOA) == 148);

namespace {

// The version query, the gate, then the catalog file, repaired or, with
// verify, only looked at: the whole run when the command line asks for
// nothing else.
RunOutcome RestoreCatalog(bool verify, OSVERSIONINFOA& version, bool& platform_known,
                          Message& message) {
  version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  if (!GetVersionExA(&version)) return ReportApiFailure("GetVersionEx", GetLastError(), message);
  platform_known = true;
  if (IsTargetPlatform(version.dwPlatformId, version.dwMajorVersion, version.dwMinorVersion,
                       version.szCSDVersion)) {
    return InstallCatalogFile(verify, message);
  }
  return ReportOsVersion(version.dwPlatformId, version.dwMajorVersion, version.dwMinorVersion,
                         version.szCSDVersion, message);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command_line, int) {
  CommandLineOptions options;
  ParseCommandLine(command_line, options);
  ShowReports(options.quiet);

  OSVERSIONINFOA version;
  Message message;
  RunFacts facts;
  // A command line that was not understood leaves everything as it is.
  facts.outcome = options.help || options.problem != CommandLineProblem::None
                      ? UsageReport(options, message)
                      : RestoreCatalog(options.verify, version, facts.platform_known, message);

  if (options.log_file[0] != '\0') {
    if (facts.platform_known) {
      facts.platform_id = version.dwPlatformId;
      facts.major_version = version.dwMajorVersion;
      facts.minor_version = version.dwMinorVersion;
      facts.service_pack = version.szCSDVersion;
    }
    facts.message = message;
    LogRun(options.log_file, facts);
  }
  return ExitStatus(facts.outcome);
}
