/*
 * Gives the host the Win32 types, structures, constants and kernel32/user32 declarations under
 * their Windows names, so code written for Windows builds here unchanged. WINAPI expands to
 * nothing because the host has no calling-convention keyword. SECURITY_ATTRIBUTES and OVERLAPPED
 * are declared but never defined, so callers can only pass pointers to them, such as null.
 */
#pragma once

// The part of the Win32 API that the restore tool uses, declared for the host
// with the Windows names, types, values and calling rules, so that the tool's
// sources compile unchanged. The functions behave as Windows documents them;
// simulated_windows_control.h lets tests configure the platform, inject faults
// and see what was called and shown.

#include <cstdint>

#define WINAPI

using BOOL = int;
using LONG = std::int32_t;
using PLONG = LONG*;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using CHAR = char;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPDWORD = DWORD*;
using HANDLE = void*;
using HLOCAL = void*;
using HINSTANCE = struct HINSTANCE__*;
using HWND = struct HWND__*;
using VaListPointer = void*;

struct SECURITY_ATTRIBUTES;
struct OVERLAPPED;

struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
};
// Five DWORDs (20 bytes) plus the 128-byte text make 148, so a caller that sets
// dwOSVersionInfoSize to sizeof gets the size Windows expects.
static_assert(sizeof(OSVERSIONINFOA) == 148);

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

// Counts the terminating NUL, so a full path holds at most 259 characters.
inline constexpr UINT MAX_PATH = 260;
inline constexpr DWORD VER_PLATFORM_WIN32s = 0;
inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_END = 2;
// This value is also a valid low half of a large offset, so a caller must clear the last error
// first and check it after.
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
inline constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;
// -1 passes through intptr_t so that every bit of the pointer is set at any pointer width. It is
// const rather than constexpr because reinterpret_cast is not allowed in a constant expression.
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

inline constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x0100;
inline constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x0200;
inline constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x1000;
inline constexpr WORD LANG_NEUTRAL = 0x00;
inline constexpr WORD SUBLANG_DEFAULT = 0x01;
// Puts the sublanguage above bit 10 and the primary language in the low ten bits. For example,
// MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT) gives (1 << 10) | 0 = 0x0400.
constexpr WORD MAKELANGID(WORD primary, WORD sub) {
  return static_cast<WORD>((sub << 10) | primary);
}

// These values are ORed together: the button set sits in the low bits and the icon in 0xF0.
inline constexpr UINT MB_OK = 0x00;
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr int IDOK = 1;

// The length excludes the NUL, so a name buffer needs 16 bytes.
inline constexpr DWORD MAX_COMPUTERNAME_LENGTH = 15;

inline constexpr DWORD ERROR_SUCCESS = 0;
// Same value as ERROR_SUCCESS; both names are in use.
inline constexpr DWORD NO_ERROR = 0;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_WRITE_FAULT = 29;
inline constexpr DWORD ERROR_SHARING_VIOLATION = 32;
inline constexpr DWORD ERROR_WRONG_DISK = 34;
inline constexpr DWORD ERROR_LOCK_VIOLATION = 33;
inline constexpr DWORD ERROR_FILE_EXISTS = 80;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_BUFFER_OVERFLOW = 111;
inline constexpr DWORD ERROR_DISK_FULL = 112;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_INVALID_NAME = 123;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;
inline constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr DWORD ERROR_MR_MID_NOT_FOUND = 317;

// kernel32
BOOL GetVersionExA(OSVERSIONINFOA* version_information);
DWORD GetLastError();
void SetLastError(DWORD error_code);
// Returns the length without the NUL on success, the size needed with its NUL when the buffer is
// too small, and 0 on failure.
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);
int lstrlenA(LPCSTR text);
LPSTR lstrcatA(LPSTR text, LPCSTR addition);
DWORD GetFileAttributesA(LPCSTR file_name);
HANDLE CreateFileA(LPCSTR file_name, DWORD desired_access, DWORD share_mode,
                   SECURITY_ATTRIBUTES* security_attributes, DWORD creation_disposition,
                   DWORD flags_and_attributes, HANDLE template_file);
// Can succeed and still write fewer bytes than asked, so callers must compare bytes_written with
// bytes_to_write.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytes_to_write, LPDWORD bytes_written,
               OVERLAPPED* overlapped);
BOOL FlushFileBuffers(HANDLE file);
BOOL CloseHandle(HANDLE object);
BOOL DeleteFileA(LPCSTR file_name);
BOOL MoveFileExA(LPCSTR existing_file_name, LPCSTR new_file_name, DWORD flags);
// With FORMAT_MESSAGE_ALLOCATE_BUFFER, buffer is really the address of an LPSTR that receives a
// block, which the caller releases with LocalFree.
DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD message_id, DWORD language_id, LPSTR buffer,
                     DWORD size, VaListPointer arguments);
HLOCAL LocalFree(HLOCAL memory);
// When distance_to_move_high is not null, it supplies and then receives the high 32 bits of the
// offset.
DWORD SetFilePointer(HANDLE file, LONG distance_to_move, PLONG distance_to_move_high,
                     DWORD move_method);
BOOL SetEndOfFile(HANDLE file);
BOOL LockFile(HANDLE file, DWORD offset_low, DWORD offset_high, DWORD bytes_low, DWORD bytes_high);
BOOL UnlockFile(HANDLE file, DWORD offset_low, DWORD offset_high, DWORD bytes_low,
                DWORD bytes_high);
void Sleep(DWORD milliseconds);
void GetLocalTime(SYSTEMTIME* time);
// size goes in as the buffer's size and comes back as the name's length without the NUL.
BOOL GetComputerNameA(LPSTR buffer, LPDWORD size);

// user32
int wsprintfA(LPSTR buffer, LPCSTR format, ...);
// Returns 0 on failure, or otherwise the button pressed, such as IDOK.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// The program's entry, called by the start-up code (by the tests on the host).
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous_instance, LPSTR command_line,
                   int show_command);
