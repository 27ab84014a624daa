// The registry of the simulated Windows: its one state, the faults and the
// record of calls, and the test control that sets and reads them.

#include "simulated_windows/simulated_state.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "simulated_windows/host_paths.h"

namespace sim {

// One static Platform holds all state; Reset assigns a fresh Platform into it, so the reference
// returned here stays valid for the whole test run.
Platform& State() {
  static Platform platform;
  return platform;
}

void Record(Call call) {
  Platform& p = State();
  // A power cut ends the run at the call after power_cut_after recorded calls, and that call is
  // not recorded: with 2, the first two calls pass and the third throws PowerCut.
  if (p.power_cut_after >= 0 && static_cast<int>(p.calls.size()) >= p.power_cut_after) {
    throw PowerCut{};
  }
  p.calls.push_back(call);
  ++p.uses[static_cast<std::size_t>(call)];
}

bool RecordThenFault(Call call) {
  Record(call);
  Platform& p = State();
  // The use is read after Record has counted it, so the first use is 1, as Fault::nth counts.
  const int use = p.uses[static_cast<std::size_t>(call)];
  for (const Fault& fault : p.faults) {
    // With nth 3, a one-off fault fails only the third use and a persistent one fails the third
    // and every later use; the first matching fault in the order they were added sets the code.
    const bool hits = fault.persistent ? use >= fault.nth : use == fault.nth;
    if (fault.call == call && hits) {
      p.last_error = fault.error_code;
      return true;
    }
  }
  return false;
}

namespace {

// Validation happens at setup, so a test with an impossible fault throws at once instead of never
// firing.
void AddFault(Call call, int nth, bool persistent, DWORD error_code) {
  // A call that cannot fail has no fault to deliver, and a real call that
  // fails always leaves a code.
  if (!CanFail(call)) throw std::invalid_argument(std::string(CallName(call)) + " cannot fail");
  if (error_code == ERROR_SUCCESS) throw std::invalid_argument("a failed call sets a code");
  if (nth < 1) throw std::invalid_argument("uses are counted from 1");
  State().faults.push_back({call, nth, persistent, error_code});
}

}  // namespace

void Reset(const std::filesystem::path& drive_root) {
  // Descriptors and blocks are released first, while open_files and allocations still list them;
  // the assignment below would drop those lists and leave them open and allocated.
  CloseOpenFiles();
  FreeAllocations();
  Platform& p = State();
  p = Platform{};
  p.drive_root = drive_root;
  p.windows_directory = "C:\\WINNT";
  p.message_texts = SystemMessageTexts();
  SetVersion(VER_PLATFORM_WIN32_NT, 5, 0, "Service Pack 1");
  // Set after SetVersion, which leaves dwBuildNumber alone.
  p.version.dwBuildNumber = 2195;
  p.local_time = SYSTEMTIME{2026, 12, 4, 3, 7, 5, 9, 250};
  p.computer_name = "SIMULATED";
  p.tick_count_at_start = 5000;
}

void SetVersion(DWORD platform_id, DWORD major_version, DWORD minor_version,
                std::string_view service_pack) {
  OSVERSIONINFOA& v = State().version;
  v.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  v.dwPlatformId = platform_id;
  v.dwMajorVersion = major_version;
  v.dwMinorVersion = minor_version;
  // The field is zeroed and at most 127 bytes are copied, so it always ends in a zero byte; a
  // longer service-pack string is cut to its first 127 characters.
  std::memset(v.szCSDVersion, 0, sizeof v.szCSDVersion);
  std::memcpy(v.szCSDVersion, service_pack.data(),
              std::min(service_pack.size(), sizeof v.szCSDVersion - 1));
}

void SetServicePackField(const CHAR (&field)[128]) {
  // Unlike SetVersion, this copies all 128 bytes as given and adds no terminator.
  std::memcpy(State().version.szCSDVersion, field, sizeof field);
}

void SetWindowsDirectory(std::string text) {
  // Windows always has one; a query that fails is a fault, which sets a code.
  if (text.empty()) throw std::invalid_argument("the Windows directory is never empty");
  State().windows_directory = std::move(text);
}

void SetMessageText(DWORD code, std::string text) {
  State().message_texts[code] = std::move(text);
}

void SetLocalTime(const SYSTEMTIME& time) {
  State().local_time = time;
}

void SetTimeZone(LONG bias, LONG standard_bias, LONG daylight_bias, DWORD time_zone_id) {
  Platform& p = State();
  // The whole structure is cleared first, so nothing from an earlier setting survives in the
  // fields not set here.
  p.time_zone = TIME_ZONE_INFORMATION{};
  p.time_zone.Bias = bias;
  p.time_zone.StandardBias = standard_bias;
  p.time_zone.DaylightBias = daylight_bias;
  p.time_zone_id = time_zone_id;
}

void SetTickCount(DWORD milliseconds) {
  State().tick_count_at_start = milliseconds;
}

void SetBuiltInImage(const CatalogImage& image, std::uint32_t checksum) {
  State().image = image;
  State().image_checksum = checksum;
}

void SetComputerName(std::string name) {
  State().computer_name = std::move(name);
}

void FailCall(Call call, int nth, DWORD error_code) {
  AddFault(call, nth, false, error_code);
}

void FailEveryCallFrom(Call call, int nth, DWORD error_code) {
  AddFault(call, nth, true, error_code);
}

// WriteFile writes at most max_bytes per call; with error_code 0 the short write is reported as
// success.
void LimitWrite(DWORD max_bytes, DWORD error_code) {
  State().write_limit = max_bytes;
  State().write_limit_error = error_code;
}

void BeforeCreate(std::function<void()> action) {
  State().before_create = std::move(action);
}

void HoldOpenElsewhere(std::string_view windows_path) {
  // Read and write access with no sharing: any open of the file that asks for read, write or
  // delete access is refused.
  HoldOpenElsewhere(windows_path, GENERIC_READ | GENERIC_WRITE, 0);
}

void HoldOpenElsewhere(std::string_view windows_path, DWORD desired_access, DWORD share_mode) {
  // A new hold has no release (-1); it lasts until Reset or a power cut clears the holds.
  State().held_elsewhere.push_back({HostPath(windows_path), desired_access, share_mode, -1});
}

void ReleaseAfterSleeps(std::string_view windows_path, int sleeps) {
  // A release that could never come, or that came before the program ran,
  // is a mistake in the test.
  if (sleeps < 1) throw std::invalid_argument("a hold ends after one Sleep or more");
  const std::filesystem::path host_path = HostPath(windows_path);
  int holds = 0;
  for (HeldElsewhere& hold : State().held_elsewhere) {
    // Every hold on the path gets the same count of sleeps.
    if (hold.host_path != host_path) continue;
    hold.released_after_sleeps = sleeps;
    ++holds;
  }
  // This also throws for a path that HostPath could not map, since no hold is kept under the empty
  // path it returns.
  if (holds == 0) throw std::invalid_argument("nothing holds " + std::string(windows_path));
}

std::filesystem::path HostPath(std::string_view windows_path) {
  std::filesystem::path host_path;
  DWORD error = 0;
  // The Windows error code is dropped; a refused path yields an empty path.
  if (!ToHostPath(State().drive_root, windows_path, host_path, error)) return {};
  return host_path;
}

const std::vector<Call>& Calls() {
  return State().calls;
}
// This counts every recorded use, including ones that faulted; a call stopped by a power cut is
// not counted.
int CallCount(Call call) {
  return State().uses[static_cast<std::size_t>(call)];
}
const std::vector<MessageBoxShown>& MessageBoxes() {
  return State().message_boxes;
}
const std::vector<CreateFileArguments>& CreateFileCalls() {
  return State().create_file_calls;
}
const std::vector<MoveFileArguments>& MoveFileCalls() {
  return State().move_file_calls;
}
const std::vector<FormatMessageArguments>& FormatMessageCalls() {
  return State().format_message_calls;
}
const std::vector<DWORD>& WriteFileCounts() {
  return State().write_file_counts;
}
DWORD SleptMilliseconds() {
  return State().slept;
}
const std::vector<DWORD>& Pauses() {
  return State().pauses;
}
// CloseHandle erases its handle even when a fault makes it report failure, so a faulted close does
// not count here.
int OpenHandles() {
  return static_cast<int>(State().open_files.size());
}
int LiveAllocations() {
  return static_cast<int>(State().allocations.size());
}
int BadFrees() {
  return State().bad_frees;
}
int MissingArgumentReads() {
  return State().missing_argument_reads;
}

}  // namespace sim
