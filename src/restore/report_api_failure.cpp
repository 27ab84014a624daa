#include "restore/catalog_restore.h"

void ReportApiFailure(LPCSTR apiName, DWORD errorCode) {
  LPSTR systemText = nullptr;
  const DWORD systemTextLength = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, errorCode,
      MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPSTR>(&systemText), 0, nullptr);

  CHAR text[260];
  if (systemTextLength == 0 || systemText == nullptr) {
    // No text for this code: name the code itself.
    wsprintfA(text, "%s: error %lu", apiName, errorCode);
  } else {
    // The system text is ours until it is released: cut it where the box text
    // would no longer fit, after the name, the colon and the blank.
    const int room = static_cast<int>(sizeof text) - 1 - lstrlenA(apiName) - 2;
    if (lstrlenA(systemText) > room) systemText[room] = '\0';
    wsprintfA(text, "%s: %s", apiName, systemText);
  }
  MessageBoxA(nullptr, text, "Error", MB_OK | MB_ICONERROR);

  if (systemText != nullptr) LocalFree(systemText);
}
