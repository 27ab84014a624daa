#include "restore/run_report.h"

namespace {

// One run, one thread: the run's reports live as long as the process.
struct Reports {
  bool quiet;
  bool catalog_created;
  CHAR kept[260];
};
Reports reports;

}  // namespace

void BeginReports(bool quiet) {
  reports.quiet = quiet;
  reports.catalog_created = false;
  reports.kept[0] = '\0';
}

void ShowReport(LPCSTR text, LPCSTR caption, UINT icon) {
  KeepReport(text);
  if (!reports.quiet) MessageBoxA(nullptr, text, caption, MB_OK | icon);
}

void KeepReport(LPCSTR text) {
  int i = 0;
  for (; i < static_cast<int>(sizeof reports.kept) - 1 && text[i] != '\0'; ++i) {
    reports.kept[i] = text[i];
  }
  reports.kept[i] = '\0';
}

LPCSTR KeptReport() {
  return reports.kept;
}

void NoteCatalogCreated() {
  reports.catalog_created = true;
}

bool CatalogCreated() {
  return reports.catalog_created;
}
