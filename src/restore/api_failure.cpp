#include "restore/api_failure.h"

#include "restore/copy_text.h"
#include "restore/tool_texts.h"

void ComposeApiFailure(const ApiFailure& failure, Message& text) {
  // A system text may hold insert sequences (%1, %2, ...) meant for arguments
  // that a failure report does not have: the lookup must leave them as they
  // stand rather than read arguments that were never passed.
  LPSTR system_text = nullptr;
  const DWORD system_text_length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, failure.error_code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
      reinterpret_cast<LPSTR>(&system_text), 0, nullptr);

  const int name_length = wsprintfA(text, "%s: ", failure.api_name);
  CHAR* const after_name = text + name_length;
  if (system_text_length == 0 || system_text == nullptr) {
    // No text for this code: name the code itself.
    wsprintfA(after_name, "error %lu", failure.error_code);
    return;
  }
  // The system text as it was delivered, cut where the message would no
  // longer fit.
  CopyText(system_text, after_name, MessageCapacity - name_length);
  LocalFree(system_text);
}

RunOutcome ReportApiFailure(const ApiFailure& failure, RunReport& report) {
  ComposeApiFailure(failure, report.message);
  SetMessageBox(report, TextOf(ToolText::ErrorCaption), MB_ICONERROR);
  return RunOutcome::Error;
}
