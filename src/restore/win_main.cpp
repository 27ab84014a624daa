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
RunOutcome RestoreCatalog(OSVERSIONINFOA& version, bool& platformKnown) {
  version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  if (!GetVersionExA(&version)) {
    ReportApiFailure("GetVersionEx", GetLastError());
    return RunOutcome::Error;
  }
  platformKnown = true;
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

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  CommandLineOptions options;
  ParseCommandLine(commandLine, options);
  BeginReports(options.quiet);

  OSVERSIONINFOA version;
  RunFacts facts;
  facts.platformKnown = false;
  if (options.help || options.problem != CommandLineProblem::None) {
    // A command line that was not understood leaves everything as it is.
    facts.outcome = RunOutcome::Usage;
    facts.status = ReportUsage(options);
  } else {
    facts.outcome = RestoreCatalog(version, facts.platformKnown);
    facts.status =
        facts.outcome == RunOutcome::Created || facts.outcome == RunOutcome::Present ? 0 : 1;
  }

  if (options.logFile[0] != '\0') {
    if (facts.platformKnown) {
      facts.platformId = version.dwPlatformId;
      facts.majorVersion = version.dwMajorVersion;
      facts.minorVersion = version.dwMinorVersion;
      facts.servicePack = version.szCSDVersion;
    }
    facts.message = KeptReport();
    LogRun(options.logFile, facts);
  }
  return facts.status;
}
