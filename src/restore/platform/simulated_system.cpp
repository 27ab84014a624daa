// The system's answers: the version record, the Windows directory and the
// thread's last error (kernel32).

#include <cstring>

#include "restore/platform/simulated_state.h"

BOOL GetVersionExA(OSVERSIONINFOA* versionInformation) {
  if (sim::RecordThenFault(sim::Call::GetVersionExA)) return false;
  // The ANSI record, or its longer Ex form, which starts with it.
  const DWORD size = versionInformation->dwOSVersionInfoSize;
  if (size != sizeof(OSVERSIONINFOA) && size != 156) {
    return sim::FailWith(ERROR_INSUFFICIENT_BUFFER, false);
  }
  *versionInformation = sim::State().version;
  versionInformation->dwOSVersionInfoSize = size;
  return true;
}

DWORD GetLastError() {
  sim::Record(sim::Call::GetLastError);
  return sim::State().lastError;
}

void SetLastError(DWORD errorCode) {
  sim::State().lastError = errorCode;
}

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) {
  if (sim::RecordThenFault(sim::Call::GetWindowsDirectoryA)) return 0;
  const std::string& text = sim::State().windowsDirectory;
  if (text.size() >= size) {
    // Too small: Windows returns the size needed and defines nothing in the
    // buffer. Leave it full of letters without a NUL to catch a reader.
    std::memset(buffer, 'Z', size);
    return static_cast<UINT>(text.size() + 1);
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<UINT>(text.size());
}
