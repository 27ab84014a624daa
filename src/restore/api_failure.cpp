#include "restore/api_failure.h"

#include "restore/tool_texts.h"

void ComposeApiFailure(LPCSTR api_name, DWORD error_code, Message& text) {
  // A system text may hold insert sequences (%1, %2, ...) meant for arguments
  // that a failure report does not have: the lookup must leave them as they
  // stand rather than read arguments that were never passed.
  LPSTR system_text = nullptr;
  const DWORD system_text_length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error_code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
      reinterpret_cast<LPSTR>(&system_text), 0, nullptr);

  if (system_text_length == 0 || system_text == nullptr) {
    // No text for this code: name the code itself.
    wsprintfA(text, "%s: error %lu", api_name, error_code);
    return;
  }
  // The system text is ours until it is released: cut it where the text would
  // no longer fit, after the name, the colon and the blank.
  const int room = MessageCapacity - 1 - lstrlenA(api_name) - 2;
  if (lstrlenA(system_text) > room) system_text[room] = '\0';
  wsprintfA(text, "%s: %s", api_name, system_text);
  LocalFree(system_text);
}

ApiFailure WriteFailure(BOOL wrote) {
  return {TextOf(ToolText::WriteFileFailed), wrote ? ERROR_WRITE_FAULT : GetLastError()};
}

RunOutcome ReportApiFailure(LPCSTR api_name, DWORD error_code, RunReport& report) {
  ComposeApiFailure(api_name, error_code, report.message);
  SetMessageBox(report, TextOf(ToolText::ErrorCaption), MB_ICONERROR);
  return RunOutcome::Error;
}
