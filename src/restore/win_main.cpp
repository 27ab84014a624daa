// One run of the tool: the command line, then the step it asks for (the
// usage, or the version query, the gate, the image's check and the catalog
// file, repaired or, with /verify, audited). The step returns the outcome and
// writes what it has to tell into the run's report, which starts empty; the
// run shows the report's box unless quiet, then logs the run when asked to,
// and ends with the outcome's exit status.

#include "restore/api_failure.h"
#include "restore/audit_catalog_file.h"
#include "restore/command_line.h"
#include "restore/image_check.h"
#include "restore/install_catalog_file.h"
#include "restore/platform_gate.h"
#include "restore/run_log.h"
#include "restore/run_report.h"
#include "restore/tool_texts.h"
#include "restore/usage_report.h"

// The ANSI version record, whose size the query is told.
static_assert(sizeof(OSVERSIONINFOA) == 148);

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command_line, int) {
  CommandLineOptions options;
  ParseCommandLine(command_line, options);

  RunReport report{};
  OSVERSIONINFOA version;
  version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  const OSVERSIONINFOA* platform = nullptr;  // the version, once the query answered
  RunOutcome outcome;
  if (options.help || options.problem != CommandLineProblem::None) {
    // A command line that was not understood leaves everything as it is.
    outcome = UsageReport(options, report);
  } else if (!GetVersionExA(&version)) {
    outcome = ReportApiFailure({TextOf(ToolText::GetVersionExFailed), GetLastError()}, report);
  } else {
    platform = &version;
    if (!IsTargetPlatform(version)) {
      outcome = ReportOsVersion(version, report);
    } else if (IsBuiltInImageDamaged()) {
      outcome = ReportDamagedImage(report);
    } else {
      outcome = options.verify ? AuditCatalogFile(report) : InstallCatalogFile(report);
    }
  }
  if (!options.quiet) ShowReport(report);

  if (options.log_file[0] != '\0') {
    RunReport log_report;  // LogRun gives it the "Log" box, or none
    LogRun(options.log_file, outcome, platform, report.message, log_report);
    if (!options.quiet) ShowReport(log_report);
  }
  return log_format::ExitStatusOf(outcome);
}
