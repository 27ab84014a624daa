#pragma once

// The state of the simulated Windows, shared by the files that implement its
// calls (not for the tests, which use simulated_windows_control.h): what the
// platform answers, the faults set, the disk's open files, the blocks handed
// out, and the record of what the program called and showed.
//
// Every call is written in one order:
//   1. record: its arguments in its own record, if it has one;
//   2. fault:  `if (RecordThenFault(Call::X)) return <its failure result>;`
//              which adds the call to the list of calls and, when a fault is
//              set for this use of it, sets the fault's code as the last
//              error; a call that cannot fail only does `Record(Call::X)`;
//   3. effect: what the real call does; each failing path ends in
//              `return FailWith(code, <failure result>)`, so no call fails
//              without leaving the code the real one would.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "simulated_windows/simulated_windows_control.h"

namespace sim {

struct Fault {
  Call call;
  int nth;          // the use, counted from 1, that fails first
  bool persistent;  // every later use fails too
  DWORD error_code;
};

// A file the program holds open: a host descriptor, the host path it was
// opened by, and the access and share mode that later opens of it meet. Every
// byte written goes straight to the host file, so the disk is the host folder;
// what a power cut would take is kept in Platform::unflushed.
struct OpenFile {
  int descriptor;
  std::filesystem::path host_path;
  DWORD desired_access;  // as CreateFileA was given them
  DWORD share_mode;
};

// A file another process holds open, which the program's opens meet only
// through sharing: no descriptor, no bytes.
struct HeldElsewhere {
  std::filesystem::path host_path;
  DWORD desired_access;
  DWORD share_mode;
  int released_after_sleeps;  // the hold ends once the program has slept this often; -1: never
};

struct Platform {
  // What the platform answers, set by the tests.
  std::filesystem::path drive_root;
  OSVERSIONINFOA version{};
  std::string windows_directory;
  std::map<DWORD, std::string> message_texts;
  DWORD write_limit = 0xFFFFFFFF;
  DWORD write_limit_error = 0;
  std::function<void()> before_create;
  std::vector<HeldElsewhere> held_elsewhere;  // open in other processes
  int power_cut_after = -1;                   // calls before the power goes; -1: never
  SYSTEMTIME local_time{};
  TIME_ZONE_INFORMATION time_zone{};
  DWORD time_zone_id = TIME_ZONE_ID_UNKNOWN;
  DWORD tick_count_at_start = 0;  // GetTickCount before any Sleep
  std::string computer_name;
  CatalogImage image = DefaultCatalogImage;  // what BuiltInImage hands out
  std::uint32_t image_checksum = DefaultCatalogImageChecksum;
  std::vector<Fault> faults;

  // The running system.
  DWORD last_error = 0;
  std::map<std::uintptr_t, OpenFile> open_files;  // by handle value
  std::uintptr_t next_handle = 0x100;
  // Byte ranges (offset, length) written since each file's last flush, by the
  // file's host path; they follow the file through a rename.
  std::map<std::filesystem::path, std::vector<std::pair<off_t, off_t>>> unflushed;
  std::set<void*> allocations;  // blocks FormatMessageA handed out
  int bad_frees = 0;
  int missing_argument_reads = 0;  // lookups that would read arguments never passed
  DWORD slept = 0;                 // milliseconds, all Sleep calls together
  std::vector<DWORD> pauses;       // each Sleep's milliseconds, in order

  // What the program called and showed.
  std::vector<Call> calls;
  int uses[CallKinds] = {};
  std::vector<MessageBoxShown> message_boxes;
  std::vector<CreateFileArguments> create_file_calls;
  std::vector<MoveFileArguments> move_file_calls;
  std::vector<FormatMessageArguments> format_message_calls;
  std::vector<DWORD> write_file_counts;
};

Platform& State();

// Adds the call to the list of calls.
void Record(Call call);

// Record, then tells whether a fault fails this use of the call; when one
// does, the fault's code is already the last error.
bool RecordThenFault(Call call);

// Sets the last error and returns the call's failure result.
template <class Result>
Result FailWith(DWORD error_code, Result failed) {
  State().last_error = error_code;
  return failed;
}

// The system's own message texts, as a fresh platform has them.
std::map<DWORD, std::string> SystemMessageTexts();

// What the crash model needs to know of the disk: bytes written to a file, a
// file flushed, emptied or removed, a file renamed.
void NoteWritten(const std::filesystem::path& host_path, off_t offset, off_t length);
void NoteDurable(const std::filesystem::path& host_path);
void NoteRenamed(const std::filesystem::path& from, const std::filesystem::path& to);

// Closes what the program left open and frees what it left allocated.
void CloseOpenFiles();
void FreeAllocations();

}  // namespace sim
