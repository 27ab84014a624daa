#pragma once

// The simulated Windows: the Win32 calls of host_windows_api.h, on the host,
// for the tests of the restore logic, and the control through which a test
// sets what the platform answers, makes calls fail and sees what the program
// called, showed and left on the disk.
//
// The module, one job per file:
//   simulated_calls.h      the table of calls: each call's enum, name and
//                          whether it can fail, made from the tool's one
//                          list (restore/platform/windows_calls.h)
//   simulated_state.h/.cpp the registry: the one Platform state, the faults,
//                          the record of calls, and this control
//   host_paths.h/.cpp      Windows paths on the host: "C:\WINNT\x" is
//                          <drive root>/C/WINNT/x, "\\server\share\x" is
//                          <drive root>/UNC/server/share/x
//   simulated_system.cpp   GetVersionExA, GetWindowsDirectoryA, GetLastError,
//                          Sleep, GetLocalTime, GetTimeZoneInformation,
//                          GetTickCount, GetComputerNameA, and the built-in
//                          image with its checksum as the loader would map
//                          them (restore/platform/built_in_image.h)
//   simulated_files.cpp    the file calls on the disk, and the share modes
//                          that decide who may open, delete or rename a file
//                          that is open
//   simulated_text.cpp     lstrlenA, lstrcatA and wsprintfA
//   simulated_messages.cpp FormatMessageA and its texts, LocalFree, MessageBoxA
//   simulated_power.cpp    power cuts: when the power goes, what the disk keeps
//
// Each call records its arguments, then meets its fault, then takes effect
// (simulated_state.h shows the pattern); a call that fails, by a fault or by
// its own rules, always leaves the code the real one would.
//
// Faults: FailCall fails one use of a call (counted from 1 since Reset);
// FailEveryCallFrom fails that use and every later one, like a disk that stays
// full. Either way the call returns its failure result with the code given.
//
// The disk is a host folder: files the program creates really land there, and
// every byte written reaches the host file at once (simulated_files.cpp holds
// the open files), so a run that ends early leaves exactly what was written.
// What a power cut would take away is kept aside: the byte ranges written
// since each file's last flush.
//
// Sharing, as Windows checks it between handles (not processes: the program's
// own handles meet each other as they meet another process's holds). Every
// open keeps its access (GENERIC_READ reads, GENERIC_WRITE writes, DELETE
// deletes) and its share mode. A new open of a file that is open fails with
// ERROR_SHARING_VIOLATION when it wants an access that an earlier open does
// not share, or when its own share mode leaves out an access that an earlier
// open has; any other open succeeds. DeleteFileA and MoveFileExA's source want
// DELETE and share everything, so an open without FILE_SHARE_DELETE stops them
// (ERROR_SHARING_VIOLATION); a file that is open at all is never replaced by a
// rename (ERROR_ACCESS_DENIED), as on NTFS. A rename takes the file's opens
// along; a delete takes the name at once, where Windows keeps it, pending,
// until the last handle closes (the program shares delete with no one). An
// open with none of the three accesses, which Windows lets by unchecked, is
// checked here like any other: the program makes none.
//
// The crash model. CutPowerAfterCall(N) ends the run when the power goes:
// the call after the Nth (0: the first) throws PowerCut instead of running.
// LosePower then leaves on the drives what a real NTFS volume keeps after a
// power cut, in the worst case it allows:
// - Names: every create, delete and rename that has returned stands. NTFS
//   journals them. A real volume may lose the last few that were not written
//   through, but only in order, which leaves the names of an earlier instant
//   with no less of the data on the disk: no state this model does not have.
// - Data: NTFS journals no file data. A byte written since its file's last
//   FlushFileBuffers reads back as zero, and the file keeps its length (the
//   length is journaled, the bytes are not), as if the write-back cache never
//   reached the disk. Closing a handle flushes nothing; a flush survives any
//   later rename. Files the test put on the drives itself count as flushed.
// - Processes: every handle is gone, and so is another process's hold.
// So a name that survives can stand for zeros: the one harm a crash can do.
//
// Adding a call: its line in restore/platform/windows_calls.h (which declares
// it and puts it in the table), any constants in host_windows_api.h, its body
// in the file of its job, written in the order above, its argument record here
// if tests look at its arguments, and a case in
// tests/restore/simulated_windows_test.cpp that shows a fault on it is
// delivered (a test fails until it is there).

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "restore/platform/built_in_image.h"
#include "restore/platform/host_windows_api.h"
#include "simulated_windows/simulated_calls.h"

namespace sim {

// A call as test failures name it.
inline void PrintTo(Call call, std::ostream* out) {
  *out << CallName(call);
}

struct MessageBoxShown {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
  bool shown;  // false when the call failed: the user saw nothing
};

struct CreateFileArguments {
  std::string file_name;
  DWORD desired_access;
  DWORD share_mode;
  bool security_attributes;
  DWORD creation_disposition;
  DWORD flags_and_attributes;
  bool template_file;
};

struct MoveFileArguments {
  std::string existing_file_name;
  std::string new_file_name;
  DWORD flags;
};

struct FormatMessageArguments {
  DWORD flags;
  bool source;
  DWORD message_id;
  DWORD language_id;
  DWORD size;
  bool arguments;
};

// Starts a fresh platform: Windows 2000 Service Pack 1 (NT 5.0, build 2195),
// Windows directory "C:\WINNT", drives under drive_root, no faults, no records.
void Reset(const std::filesystem::path& drive_root);

void SetVersion(DWORD platform_id, DWORD major_version, DWORD minor_version,
                std::string_view service_pack);
// The whole 128-byte service-pack field, NUL or not.
void SetServicePackField(const CHAR (&field)[128]);
// Never empty: a query that fails is set with FailCall.
void SetWindowsDirectory(std::string text);
// A system message text for a code, replacing or adding to the built-in ones.
void SetMessageText(DWORD code, std::string text);
// What GetLocalTime and GetComputerNameA answer (on a fresh platform
// 2026-12-03 07:05:09.250 and "SIMULATED").
void SetLocalTime(const SYSTEMTIME& time);
void SetComputerName(std::string name);
// What GetTimeZoneInformation answers: the biases in minutes (UTC = local time
// + bias + the standard or daylight bias) and which of them holds now (on a
// fresh platform: UTC, TIME_ZONE_ID_UNKNOWN). A failing query is a fault.
void SetTimeZone(LONG bias, LONG standard_bias, LONG daylight_bias, DWORD time_zone_id);
// GetTickCount before the program's first Sleep (fresh: 5000); every Sleep
// then moves it on.
void SetTickCount(DWORD milliseconds);
// The image and checksum that the program finds built into itself (fresh:
// the default image and its CRC-32): a damaged copy of the program has bytes
// that do not match the checksum.
void SetBuiltInImage(const CatalogImage& image, std::uint32_t checksum);

// The nth use (counted from 1) of call fails with error_code, which is never 0;
// only a call that CanFail can be made to fail.
void FailCall(Call call, int nth, DWORD error_code);
// The nth use of call and every later one fail with error_code.
void FailEveryCallFrom(Call call, int nth, DWORD error_code);
// Writes stop after max_bytes; with error_code 0 the write still reports success
// with the short count, otherwise it fails with that code.
void LimitWrite(DWORD max_bytes, DWORD error_code);
// Runs just before the create takes effect: the moment another process could
// put something at the path.
void BeforeCreate(std::function<void()> action);

// Power cuts, as the crash model above has them: the power goes after the
// given number of calls (the next call throws PowerCut), and LosePower leaves
// the drives as the volume would keep them. A test then starts the machine
// again with Reset, which keeps the drives.
struct PowerCut {};
void CutPowerAfterCall(int calls);
void LosePower();

// Win32's values of the share modes and the access right that only the
// sharing above and its tests use (host_windows_api.h holds what the program
// uses); in namespace sim, so that they can never clash with it.
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD FILE_SHARE_DELETE = 0x4;
inline constexpr DWORD DELETE = 0x00010000;

// Another process holds the file open without sharing, as a running copy of
// the program holds its work file: nobody else may open, delete or rename it.
// The same as HoldOpenElsewhere(windows_path, GENERIC_READ | GENERIC_WRITE, 0).
void HoldOpenElsewhere(std::string_view windows_path);
// Another process holds the file open with this access (GENERIC_READ,
// GENERIC_WRITE, DELETE) and share mode (FILE_SHARE_READ, FILE_SHARE_WRITE,
// FILE_SHARE_DELETE): another machine's writer of a shared log, say. The
// program's opens, deletes and renames of the file meet it as sharing has them
// (above). Each call adds one hold on a file that is there.
void HoldOpenElsewhere(std::string_view windows_path, DWORD desired_access, DWORD share_mode);
// Every hold on the file so far ends once the program has called Sleep
// `sleeps` times since Reset: another writer that finishes while the program
// waits. The program sees the file free from its next call after that Sleep.
void ReleaseAfterSleeps(std::string_view windows_path, int sleeps);

std::filesystem::path HostPath(std::string_view windows_path);

const std::vector<Call>& Calls();
int CallCount(Call call);
const std::vector<MessageBoxShown>& MessageBoxes();
const std::vector<CreateFileArguments>& CreateFileCalls();
const std::vector<MoveFileArguments>& MoveFileCalls();
const std::vector<FormatMessageArguments>& FormatMessageCalls();
const std::vector<DWORD>& WriteFileCounts();
// The milliseconds that Sleep was asked for, all calls together.
DWORD SleptMilliseconds();
// Each Sleep's milliseconds, in the order slept.
const std::vector<DWORD>& Pauses();
int OpenHandles();
int LiveAllocations();
// LocalFree calls with a block that was not allocated (or was already freed).
int BadFrees();
// FormatMessageA calls that would have read insert arguments from a list that
// was never passed: on Windows a read through a null pointer.
int MissingArgumentReads();

}  // namespace sim
