#include "restore/platform_gate.h"

#include "restore/copy_text.h"
#include "restore/tool_texts.h"

bool IsTargetPlatform(const OSVERSIONINFOA& version) {
  if (version.dwPlatformId != VER_PLATFORM_WIN32_NT || version.dwMajorVersion != 5 ||
      version.dwMinorVersion != 0) {
    return false;
  }
  // The first 1 before the first NUL counts, wherever it stands in the text.
  for (const CHAR c : version.szCSDVersion) {
    if (c == '1') return true;
    if (c == '\0') return false;
  }
  return false;
}

RunOutcome ReportOsVersion(const OSVERSIONINFOA& version, RunReport& report) {
  // The field may fill its 128 bytes without a NUL: show those bytes at most.
  CHAR service_pack[sizeof version.szCSDVersion + 1];
  CopyText(version.szCSDVersion, service_pack, sizeof service_pack);

  // The fields are unsigned: shown as such, no value turns negative.
  wsprintfA(report.message, TextOf(ToolText::OsVersion), version.dwPlatformId,
            version.dwMajorVersion, version.dwMinorVersion, service_pack);
  SetMessageBox(report, TextOf(ToolText::OsVersionCaption), MB_ICONERROR);
  return RunOutcome::NotTarget;
}
