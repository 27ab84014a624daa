#include "restore/run_report.h"

namespace {

// Set once, from the command line, before the first box: one run, one thread.
bool quiet_run = false;

}  // namespace

void ShowReports(bool quiet) {
  quiet_run = quiet;
}

void ShowReport(LPCSTR text, LPCSTR caption, UINT icon) {
  if (!quiet_run) MessageBoxA(nullptr, text, caption, MB_OK | icon);
}
