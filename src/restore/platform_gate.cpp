#include "restore/platform_gate.h"

#include "restore/copy_text.h"
#include "restore/tool_texts.h"

bool IsTargetPlatform(DWORD platform_id, DWORD major_version, DWORD minor_version,
                      const CHAR (&service_pack)[128]) {
  if (platform_id != VER_PLATFORM_WIN32_NT || major_version != 5 || minor_version != 0) {
    return false;
  }
  // The first 1 before the first NUL counts, wherever it stands in the text.
  for (const CHAR c : service_pack) {
    if (c == '1') return true;
    if (c == '\0') return false;
  }
  return false;
}

RunOutcome ReportOsVersion(DWORD platform_id, DWORD major_version, DWORD minor_version,
                           const CHAR (&service_pack)[128], RunReport& report) {
  // The field may fill its 128 bytes without a NUL: show those bytes at most.
  CHAR service_pack_text[sizeof service_pack + 1];
  CopyText(service_pack, service_pack_text, sizeof service_pack_text);

  // The fields are unsigned: shown as such, no value turns negative.
  wsprintfA(report.message, TextOf(ToolText::OsVersion), platform_id, major_version, minor_version,
            service_pack_text);
  SetMessageBox(report, TextOf(ToolText::OsVersionCaption), MB_ICONERROR);
  return RunOutcome::NotTarget;
}
