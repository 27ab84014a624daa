// The registry of the simulated Windows: its one state, the faults and the
// record of calls, and the test control that sets and reads them.

#include "restore/platform/simulated_state.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "restore/platform/host_paths.h"

namespace sim {

// One function-local static Platform holds every setting, fault and record. It is built on first
// use, and each function in sim reaches it through here, so Reset replaces its contents rather
// than the object.
Platform& State() {
  static Platform platform;
  return platform;
}

void Record(Call call) {
  Platform& p = State();
  // A negative powerCutAfter turns the cut off. Otherwise the call throws PowerCut once the log
  // already holds that many calls, before this one is logged or counted. With powerCutAfter 2, the
  // first two calls are recorded and the third throws.
  if (p.powerCutAfter >= 0 && static_cast<int>(p.calls.size()) >= p.powerCutAfter) {
    throw PowerCut{};
  }
  p.calls.push_back(call);
  // uses is indexed by the enum value and incremented after the push, so the first use of a call
  // reads as 1.
  ++p.uses[static_cast<std::size_t>(call)];
}

// Records first, so a power cut wins over any fault. It then checks the faults in the order they
// were added; the first one that hits sets lastError and makes the caller fail.
bool RecordThenFault(Call call) {
  Record(call);
  Platform& p = State();
  const int use = p.uses[static_cast<std::size_t>(call)];
  for (const Fault& fault : p.faults) {
    // A one-time fault hits only on its nth use. A persistent one hits on that use and every later
    // one: nth 2 fails uses 2, 3, 4 and so on.
    const bool hits = fault.persistent ? use >= fault.nth : use == fault.nth;
    if (fault.call == call && hits) {
      p.lastError = fault.errorCode;
      return true;
    }
  }
  return false;
}

namespace {

void AddFault(Call call, int nth, bool persistent, DWORD errorCode) {
  // A call that cannot fail has no fault to deliver, and a real call that
  // fails always leaves a code.
  if (!CanFail(call)) throw std::invalid_argument(std::string(CallName(call)) + " cannot fail");
  if (errorCode == ERROR_SUCCESS) throw std::invalid_argument("a failed call sets a code");
  // Counts start at 1 in Record, so an nth below 1 could never hit.
  if (nth < 1) throw std::invalid_argument("uses are counted from 1");
  State().faults.push_back({call, nth, persistent, errorCode});
}

}  // namespace

void Reset(const std::filesystem::path& driveRoot) {
  // Open files and allocations are released before the Platform is replaced, because the
  // assignment below drops the lists that track them.
  CloseOpenFiles();
  FreeAllocations();
  Platform& p = State();
  p = Platform{};
  p.driveRoot = driveRoot;
  p.windowsDirectory = "C:\\WINNT";
  p.messageTexts = SystemMessageTexts();
  // SetVersion writes into State().version, so it must come after the assignment. The build number
  // is set afterwards because SetVersion leaves it alone.
  SetVersion(VER_PLATFORM_WIN32_NT, 5, 0, "Service Pack 1");
  p.version.dwBuildNumber = 2195;
  p.localTime = SYSTEMTIME{2026, 12, 4, 3, 7, 5, 9, 250};
  p.computerName = "SIMULATED";
}

void SetVersion(DWORD platformId, DWORD majorVersion, DWORD minorVersion,
                std::string_view servicePack) {
  OSVERSIONINFOA& v = State().version;
  v.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  v.dwPlatformId = platformId;
  v.dwMajorVersion = majorVersion;
  v.dwMinorVersion = minorVersion;
  // Clearing all 128 bytes and copying at most 127 keeps the last byte NUL. A longer service pack
  // string is cut to 127 characters.
  std::memset(v.szCSDVersion, 0, sizeof v.szCSDVersion);
  std::memcpy(v.szCSDVersion, servicePack.data(),
              std::min(servicePack.size(), sizeof v.szCSDVersion - 1));
}

void SetServicePackField(const CHAR (&field)[128]) {
  // All 128 bytes are copied as given and no NUL is added, so a field without a terminator reaches
  // the version record unchanged.
  std::memcpy(State().version.szCSDVersion, field, sizeof field);
}

void SetWindowsDirectory(std::string text) {
  // Windows always has one; a query that fails is a fault, which sets a code.
  if (text.empty()) throw std::invalid_argument("the Windows directory is never empty");
  State().windowsDirectory = std::move(text);
}

void SetMessageText(DWORD code, std::string text) {
  State().messageTexts[code] = std::move(text);
}

void SetLocalTime(const SYSTEMTIME& time) {
  State().localTime = time;
}

void SetComputerName(std::string name) {
  State().computerName = std::move(name);
}

void FailCall(Call call, int nth, DWORD errorCode) {
  AddFault(call, nth, false, errorCode);
}

void FailEveryCallFrom(Call call, int nth, DWORD errorCode) {
  AddFault(call, nth, true, errorCode);
}

void LimitWrite(DWORD maxBytes, DWORD errorCode) {
  // Both values stay in the shared state until the next Reset.
  State().writeLimit = maxBytes;
  State().writeLimitError = errorCode;
}

void BeforeCreate(std::function<void()> action) {
  State().beforeCreate = std::move(action);
}

void HoldOpenElsewhere(std::string_view windowsPath) {
  // The path goes through HostPath, so a Windows path it refuses inserts an empty host path.
  State().heldElsewhere.insert(HostPath(windowsPath));
}

std::filesystem::path HostPath(std::string_view windowsPath) {
  std::filesystem::path hostPath;
  DWORD error = 0;
  // A refused path yields an empty path, and the error code is dropped.
  if (!ToHostPath(State().driveRoot, windowsPath, hostPath, error)) return {};
  return hostPath;
}

const std::vector<Call>& Calls() {
  return State().calls;
}
int CallCount(Call call) {
  // Reads the counter kept by Record instead of scanning the call log.
  return State().uses[static_cast<std::size_t>(call)];
}
const std::vector<MessageBoxShown>& MessageBoxes() {
  return State().messageBoxes;
}
const std::vector<CreateFileArguments>& CreateFileCalls() {
  return State().createFileCalls;
}
const std::vector<MoveFileArguments>& MoveFileCalls() {
  return State().moveFileCalls;
}
const std::vector<FormatMessageArguments>& FormatMessageCalls() {
  return State().formatMessageCalls;
}
const std::vector<DWORD>& WriteFileCounts() {
  return State().writeFileCounts;
}
DWORD SleptMilliseconds() {
  return State().slept;
}
int OpenHandles() {
  return static_cast<int>(State().openFiles.size());
}
int LiveAllocations() {
  return static_cast<int>(State().allocations.size());
}
int BadFrees() {
  return State().badFrees;
}
int MissingArgumentReads() {
  return State().missingArgumentReads;
}

}  // namespace sim
