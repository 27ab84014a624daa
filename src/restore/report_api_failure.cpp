#include "restore/catalog_restore.h"
#include "restore/run_report.h"

LPSTR ComposeApiFailure(LPCSTR apiName, DWORD errorCode, CHAR (&text)[260]) {
  // A system text may hold insert sequences (%1, %2, ...) meant for arguments
  // that a failure report does not have: the lookup must leave them as they
  // stand rather than read arguments that were never passed.
  LPSTR systemText = nullptr;
  const DWORD systemTextLength = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, errorCode, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
      reinterpret_cast<LPSTR>(&systemText), 0, nullptr);

  if (systemTextLength == 0 || systemText == nullptr) {
    // No text for this code: name the code itself.
    wsprintfA(text, "%s: error %lu", apiName, errorCode);
    return nullptr;
  }
  // The system text is ours until it is released: cut it where the text would
  // no longer fit, after the name, the colon and the blank.
  const int room = static_cast<int>(sizeof text) - 1 - lstrlenA(apiName) - 2;
  if (lstrlenA(systemText) > room) systemText[room] = '\0';
  wsprintfA(text, "%s: %s", apiName, systemText);
  return systemText;
}

void ReportApiFailure(LPCSTR apiName, DWORD errorCode) {
  CHAR text[260];
  const LPSTR systemText = ComposeApiFailure(apiName, errorCode, text);
  ShowReport(text, "Error", MB_ICONERROR);
  if (systemText != nullptr) LocalFree(systemText);
}
