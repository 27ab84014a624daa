// The system's answers: the version record, the Windows directory, the
// thread's last error, the clock and the time zone, the computer's name, and
// the pause (kernel32); and, in the loader's place, the image and checksum
// built into the program.

#include <cstring>

#include "simulated_windows/simulated_state.h"

BOOL GetVersionExA(OSVERSIONINFOA* version_information) {
  if (sim::RecordThenFault(sim::Call::GetVersionExA)) return false;
  // The ANSI record, or its longer Ex form, which starts with it.
  const DWORD size = version_information->dwOSVersionInfoSize;
  if (size != sizeof(OSVERSIONINFOA) && size != 156) {
    return sim::FailWith(ERROR_INSUFFICIENT_BUFFER, false);
  }
  *version_information = sim::State().version;
  version_information->dwOSVersionInfoSize = size;
  return true;
}

DWORD GetLastError() {
  sim::Record(sim::Call::GetLastError);
  return sim::State().last_error;
}

void SetLastError(DWORD error_code) {
  sim::Record(sim::Call::SetLastError);
  sim::State().last_error = error_code;
}

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) {
  if (sim::RecordThenFault(sim::Call::GetWindowsDirectoryA)) return 0;
  const std::string& text = sim::State().windows_directory;
  if (text.size() >= size) {
    // Too small: Windows returns the size needed and defines nothing in the
    // buffer. Leave it full of letters without a NUL to catch a reader.
    std::memset(buffer, 'Z', size);
    return static_cast<UINT>(text.size() + 1);
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<UINT>(text.size());
}

void Sleep(DWORD milliseconds) {
  sim::Record(sim::Call::Sleep);
  sim::State().slept += milliseconds;
  sim::State().pauses.push_back(milliseconds);
}

void GetLocalTime(SYSTEMTIME* time) {
  sim::Record(sim::Call::GetLocalTime);
  *time = sim::State().local_time;
}

DWORD GetTimeZoneInformation(TIME_ZONE_INFORMATION* time_zone) {
  if (sim::RecordThenFault(sim::Call::GetTimeZoneInformation)) return TIME_ZONE_ID_INVALID;
  *time_zone = sim::State().time_zone;
  return sim::State().time_zone_id;
}

// The clock runs only while the program sleeps: a run's pauses are its whole
// elapsed time.
DWORD GetTickCount() {
  sim::Record(sim::Call::GetTickCount);
  return sim::State().tick_count_at_start + sim::State().slept;
}

BOOL GetComputerNameA(LPSTR buffer, LPDWORD size) {
  if (sim::RecordThenFault(sim::Call::GetComputerNameA)) return false;
  const std::string& name = sim::State().computer_name;
  if (*size < name.size() + 1) {
    *size = static_cast<DWORD>(name.size() + 1);
    return sim::FailWith(ERROR_BUFFER_OVERFLOW, false);
  }
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size());
  return true;
}

// Not a Windows call: the executable reads these where the loader put them,
// with nothing to record and nothing that can fail.
const CatalogImage& BuiltInImage() {
  return sim::State().image;
}

std::uint32_t BuiltInImageChecksum() {
  return sim::State().image_checksum;
}
