#pragma once

// Every Windows call the restore tool makes, named once. From this list follow
// the host's declarations of the calls (host_windows_api.h), the simulated
// Windows's table of calls that its tests sweep, the calls that the
// end-to-end tests trace under Wine (scripts/wine/windows_calls.py reads this
// file) and the executable's imports, which a test holds to exactly this list.
// A new call is one more line here; its body then goes into the simulated
// Windows beside its tests.
//
// CALL(dll, result, name, (parameters), kind, trace, disk):
//   kind   Fails:   the call has a failure result and a last-error code, so a
//                   test can make it fail;
//          Never:   the call has no failure that a caller could see;
//          Startup: made only by the start-up code, which exists on Windows
//                   alone (nothing on the host declares or simulates it).
//   trace  Traced:  Wine's relay trace shows the call to the end-to-end
//                   tests: it matters to the disk or to what the user sees.
//          Untraced: it does not (text handling, the clock, the name).
//   disk   Changes: the call may change a file or a name on the disk (create,
//                   write, flush, truncate, delete, rename); CreateFileA
//                   counts so though it also opens files to read them.
//          Keeps:   it changes no file (reads, tests, closes, locks, and
//                   every call that is no file call).
//
// The list is read by a script as well: one CALL per line, its parameters in
// one pair of parentheses with none inside.

// clang-format off
#define RESTORE_WINDOWS_CALLS(CALL)                                                               \
  CALL(kernel32, BOOL,   GetVersionExA,        (OSVERSIONINFOA* version_information),              Fails,   Traced,   Keeps) \
  CALL(kernel32, DWORD,  GetLastError,         (),                                                 Never,   Traced,   Keeps) \
  CALL(kernel32, void,   SetLastError,         (DWORD error_code),                                 Never,   Untraced, Keeps) \
  CALL(kernel32, UINT,   GetWindowsDirectoryA, (LPSTR buffer, UINT size),                          Fails,   Traced,   Keeps) \
  CALL(kernel32, int,    lstrlenA,             (LPCSTR text),                                      Never,   Untraced, Keeps) \
  CALL(kernel32, LPSTR,  lstrcatA,             (LPSTR text, LPCSTR addition),                      Never,   Untraced, Keeps) \
  CALL(kernel32, DWORD,  GetFileAttributesA,   (LPCSTR file_name),                                 Fails,   Traced,   Keeps) \
  CALL(kernel32, HANDLE, CreateFileA,          (LPCSTR file_name, DWORD desired_access, DWORD share_mode, SECURITY_ATTRIBUTES* security_attributes, DWORD creation_disposition, DWORD flags_and_attributes, HANDLE template_file), Fails,   Traced,   Changes) \
  CALL(kernel32, BOOL,   ReadFile,             (HANDLE file, LPVOID buffer, DWORD bytes_to_read, LPDWORD bytes_read, OVERLAPPED* overlapped), Fails,   Traced,   Keeps) \
  CALL(kernel32, BOOL,   WriteFile,            (HANDLE file, LPCVOID buffer, DWORD bytes_to_write, LPDWORD bytes_written, OVERLAPPED* overlapped), Fails,   Traced,   Changes) \
  CALL(kernel32, BOOL,   FlushFileBuffers,     (HANDLE file),                                      Fails,   Traced,   Changes) \
  CALL(kernel32, BOOL,   CloseHandle,          (HANDLE object),                                    Fails,   Traced,   Keeps) \
  CALL(kernel32, BOOL,   DeleteFileA,          (LPCSTR file_name),                                 Fails,   Traced,   Changes) \
  CALL(kernel32, BOOL,   MoveFileExA,          (LPCSTR existing_file_name, LPCSTR new_file_name, DWORD flags), Fails,   Traced,   Changes) \
  CALL(kernel32, DWORD,  FormatMessageA,       (DWORD flags, LPCVOID source, DWORD message_id, DWORD language_id, LPSTR buffer, DWORD size, VaListPointer arguments), Fails,   Traced,   Keeps) \
  CALL(kernel32, HLOCAL, LocalFree,            (HLOCAL memory),                                    Never,   Traced,   Keeps) \
  CALL(kernel32, DWORD,  SetFilePointer,       (HANDLE file, LONG distance_to_move, PLONG distance_to_move_high, DWORD move_method), Fails,   Traced,   Keeps) \
  CALL(kernel32, BOOL,   SetEndOfFile,         (HANDLE file),                                      Fails,   Traced,   Changes) \
  CALL(kernel32, BOOL,   LockFile,             (HANDLE file, DWORD offset_low, DWORD offset_high, DWORD bytes_low, DWORD bytes_high), Fails,   Traced,   Keeps) \
  CALL(kernel32, BOOL,   UnlockFile,           (HANDLE file, DWORD offset_low, DWORD offset_high, DWORD bytes_low, DWORD bytes_high), Fails,   Traced,   Keeps) \
  CALL(kernel32, void,   Sleep,                (DWORD milliseconds),                               Never,   Traced,   Keeps) \
  CALL(kernel32, void,   GetLocalTime,         (SYSTEMTIME* time),                                 Never,   Untraced, Keeps) \
  CALL(kernel32, DWORD,  GetTimeZoneInformation, (TIME_ZONE_INFORMATION* time_zone),                 Fails,   Untraced, Keeps) \
  CALL(kernel32, DWORD,  GetTickCount,         (),                                                 Never,   Untraced, Keeps) \
  CALL(kernel32, BOOL,   GetComputerNameA,     (LPSTR buffer, LPDWORD size),                       Fails,   Untraced, Keeps) \
  CALL(kernel32, void,   GetStartupInfoA,      (STARTUPINFOA* startup_info),                       Startup, Untraced, Keeps) \
  CALL(kernel32, HMODULE, GetModuleHandleA,    (LPCSTR module_name),                               Startup, Untraced, Keeps) \
  CALL(kernel32, LPSTR,  GetCommandLineA,      (),                                                 Startup, Untraced, Keeps) \
  CALL(kernel32, void,   ExitProcess,          (UINT exit_code),                                   Startup, Traced,   Keeps) \
  CALL(user32,   int,    wsprintfA,            (LPSTR buffer, LPCSTR format, ...),                 Never,   Untraced, Keeps) \
  CALL(user32,   int,    MessageBoxA,          (HWND owner, LPCSTR text, LPCSTR caption, UINT type), Fails,   Traced,   Keeps)
// clang-format on
