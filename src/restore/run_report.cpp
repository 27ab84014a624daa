/*
 * Stores a box's caption, icon and text in the report. An empty caption means no box, so
 * ShowReport shows only what was set.
 */
#include "restore/run_report.h"

#include "restore/copy_text.h"

void SetBox(RunReport& report, LPCSTR caption, UINT icon) {
  CopyText(caption, report.caption, MAX_PATH);
  report.icon = icon;
}

void SetMessageBox(RunReport& report, LPCSTR caption, UINT icon) {
  SetBox(report, caption, icon);
  // The box shows the same text the log line keeps.
  CopyText(report.message, report.box_text, BoxTextCapacity);
}

void ShowReport(const RunReport& report) {
  if (report.caption[0] != '\0') {
    MessageBoxA(nullptr, report.box_text, report.caption, MB_OK | report.icon);
  }
}
