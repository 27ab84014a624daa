/*
 * Fills the run report for a built-in image that fails its checksum: the message, an Error box,
 * and the Error outcome.
 */
#include "restore/image_check.h"

#include "restore/copy_text.h"
#include "restore/tool_texts.h"

RunOutcome ReportDamagedImage(RunReport& report) {
  CopyText(TextOf(ToolText::DamagedImage), report.message, MessageCapacity);
  SetMessageBox(report, TextOf(ToolText::ErrorCaption), MB_ICONERROR);
  return RunOutcome::Error;
}
