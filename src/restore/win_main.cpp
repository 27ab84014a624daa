#include "restore/catalog_restore.h"
#include "restore/command_line.h"
#include "restore/report_usage.h"
#include "restore/run_log.h"
#include "restore/run_report.h"

// The ANSI version record, whose size the query is told.
static_assert(sizeof(OSVERSIONINFOA) == 148);

namespace {

// The version query, the gate, then the catalog file: the whole run when the
// command line asks for nothing else.
RunOutcome RestoreCatalog(OSVERSIONINFOA& version, bool& platform_known) {
  version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  if (!GetVersionExA(&version)) {
    ReportApiFailure("GetVersionEx", GetLastError());
    return RunOutcome::Error;
  }
  platform_known = true;
  if (IsTargetPlatform(version.dwPlatformId, version.dwMajorVersion, version.dwMinorVersion,
                       version.szCSDVersion)) {
    if (InstallCatalogFile() != 0) return RunOutcome::Error;
    return CatalogCreated() ? RunOutcome::Created : RunOutcome::Present;
  }
  ReportOsVersion(version.dwPlatformId, version.dwMajorVersion, version.dwMinorVersion,
                  version.szCSDVersion);
  return RunOutcome::NotTarget;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command_line, int) {
  CommandLineOptions options;
  ParseCommandLine(command_line, options);
  BeginReports(options.quiet);

  OSVERSIONINFOA version;
  RunFacts facts;
  facts.platform_known = false;
  if (options.help || options.problem != CommandLineProblem::None) {
    // A command line that was not understood leaves everything as it is.
    facts.outcome = RunOutcome::Usage;
    facts.status = ReportUsage(options);
  } else {
    facts.outcome = RestoreCatalog(version, facts.platform_known);
    facts.status =
        facts.outcome == RunOutcome::Created || facts.outcome == RunOutcome::Present ? 0 : 1;
  }

  if (options.log_file[0] != '\0') {
    if (facts.platform_known) {
      facts.platform_id = version.dwPlatformId;
      facts.major_version = version.dwMajorVersion;
      facts.minor_version = version.dwMinorVersion;
      facts.service_pack = version.szCSDVersion;
    }
    facts.message = KeptReport();
    LogRun(options.log_file, facts);
  }
  return facts.status;
}
