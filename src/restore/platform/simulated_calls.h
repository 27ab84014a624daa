#pragma once

// The table of calls: every Win32 call that the simulated Windows provides,
// named once, with whether it reports a failure of its own. The enum, the
// names and the table below are all made from this one list, so a new call is
// one more line here (then its declaration in simulated_windows.h and its body
// in the file of its job).
//
// Fails: the call has a failure result (FALSE, 0, INVALID_HANDLE_VALUE, ...)
// and a last-error code, so a test can make it fail. Never: the call has no
// failure that a caller could see (GetLastError, the string calls).

#include <cstddef>
#include <string_view>

#define SIMULATED_WINDOWS_CALLS(CALL) \
  CALL(GetVersionExA, Fails)          \
  CALL(GetLastError, Never)           \
  CALL(GetWindowsDirectoryA, Fails)   \
  CALL(lstrlenA, Never)               \
  CALL(lstrcatA, Never)               \
  CALL(GetFileAttributesA, Fails)     \
  CALL(CreateFileA, Fails)            \
  CALL(WriteFile, Fails)              \
  CALL(FlushFileBuffers, Fails)       \
  CALL(CloseHandle, Fails)            \
  CALL(DeleteFileA, Fails)            \
  CALL(MoveFileExA, Fails)            \
  CALL(FormatMessageA, Fails)         \
  CALL(LocalFree, Never)              \
  CALL(wsprintfA, Never)              \
  CALL(MessageBoxA, Fails)            \
  CALL(SetFilePointer, Fails)         \
  CALL(SetEndOfFile, Fails)           \
  CALL(LockFile, Fails)               \
  CALL(UnlockFile, Fails)             \
  CALL(Sleep, Never)                  \
  CALL(GetLocalTime, Never)           \
  CALL(GetComputerNameA, Fails)

namespace sim {

enum class Call {
#define SIMULATED_CALL_ENUM(name, failure) name,
  SIMULATED_WINDOWS_CALLS(SIMULATED_CALL_ENUM)
#undef SIMULATED_CALL_ENUM
};

enum class Failure { Fails, Never };

struct CallInfo {
  Call call;
  std::string_view name;
  Failure failure;
};

inline constexpr CallInfo CallTable[] = {
#define SIMULATED_CALL_INFO(name, failure) {Call::name, #name, Failure::failure},
    SIMULATED_WINDOWS_CALLS(SIMULATED_CALL_INFO)
#undef SIMULATED_CALL_INFO
};
inline constexpr std::size_t CallKinds = std::size(CallTable);

constexpr std::string_view CallName(Call call) {
  return CallTable[static_cast<std::size_t>(call)].name;
}

// Calls that report a failure of their own, and so can be made to fail.
constexpr bool CanFail(Call call) {
  return CallTable[static_cast<std::size_t>(call)].failure == Failure::Fails;
}

}  // namespace sim
