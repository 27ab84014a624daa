#pragma once

// The table of calls: every Win32 call that the simulated Windows provides,
// with whether it reports a failure of its own, made from the tool's one list
// of calls (restore/platform/windows_calls.h). The start-up code's calls are
// not among them: it runs on Windows alone.
//
// Fails: the call has a failure result (FALSE, 0, INVALID_HANDLE_VALUE, ...)
// and a last-error code, so a test can make it fail. Never: the call has no
// failure that a caller could see (GetLastError, the string calls).

#include <cstddef>
#include <string_view>

#include "restore/platform/windows_calls.h"

// The list's simulated calls alone, as SIMULATED_CALL(name, kind, disk).
#define SIMULATED_CALL_Fails(name, kind, disk) SIMULATED_CALL(name, kind, disk)
#define SIMULATED_CALL_Never(name, kind, disk) SIMULATED_CALL(name, kind, disk)
#define SIMULATED_CALL_Startup(name, kind, disk)
#define SIMULATED_CALL_OF(dll, result, name, parameters, kind, trace, disk) \
  SIMULATED_CALL_##kind(name, kind, disk)

namespace sim {

enum class Call {
#define SIMULATED_CALL(name, kind, disk) name,
  RESTORE_WINDOWS_CALLS(SIMULATED_CALL_OF)
#undef SIMULATED_CALL
};

enum class Failure { Fails, Never };

// Changes: the call may change a file or a name on the disk.
enum class Disk { Changes, Keeps };

struct CallInfo {
  Call call;
  std::string_view name;
  Failure failure;
  Disk disk;
};

inline constexpr CallInfo CallTable[] = {
#define SIMULATED_CALL(name, kind, disk) {Call::name, #name, Failure::kind, Disk::disk},
    RESTORE_WINDOWS_CALLS(SIMULATED_CALL_OF)
#undef SIMULATED_CALL
};
inline constexpr std::size_t CallKinds = std::size(CallTable);

constexpr std::string_view CallName(Call call) {
  return CallTable[static_cast<std::size_t>(call)].name;
}

// Calls that report a failure of their own, and so can be made to fail.
constexpr bool CanFail(Call call) {
  return CallTable[static_cast<std::size_t>(call)].failure == Failure::Fails;
}

// Calls that may change a file or a name on the disk.
constexpr bool ChangesFiles(Call call) {
  return CallTable[static_cast<std::size_t>(call)].disk == Disk::Changes;
}

}  // namespace sim
