#include "restore/catalog_restore.h"
#include "restore/run_report.h"

bool IsTargetPlatform(DWORD platformId, DWORD majorVersion, DWORD minorVersion,
                      const CHAR (&servicePack)[128]) {
  if (platformId != VER_PLATFORM_WIN32_NT || majorVersion != 5 || minorVersion != 0) {
    return false;
  }
  // The first 1 before the first NUL counts, wherever it stands in the text.
  for (const CHAR c : servicePack) {
    if (c == '1') return true;
    if (c == '\0') return false;
  }
  return false;
}

void ReportOsVersion(DWORD platformId, DWORD majorVersion, DWORD minorVersion,
                     const CHAR (&servicePack)[128]) {
  // The field may fill its 128 bytes without a NUL: show those bytes at most.
  CHAR servicePackText[260];
  DWORD length = 0;
  while (length < sizeof servicePack && servicePack[length] != '\0') {
    servicePackText[length] = servicePack[length];
    ++length;
  }
  servicePackText[length] = '\0';

  // The fields are unsigned: shown as such, no value turns negative.
  CHAR text[260];
  wsprintfA(text, "PlatformId = %lu\r\nVersion = %lu.%lu\r\nszCSDVersion = %s", platformId,
            majorVersion, minorVersion, servicePackText);
  ShowReport(text, "OS Version", MB_ICONERROR);
}
