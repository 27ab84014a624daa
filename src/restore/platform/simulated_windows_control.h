#pragma once

// Test control of the simulated Windows: what the platform answers, which call
// fails and how, and a record of what the program called and showed.
//
// Windows paths map onto a host folder: "C:\WINNT\x" is <root>/C/WINNT/x, so
// files the program creates really land on disk.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "restore/platform/simulated_windows.h"

namespace sim {

enum class Call {
  GetVersionExA,
  GetLastError,
  GetWindowsDirectoryA,
  lstrlenA,
  lstrcatA,
  GetFileAttributesA,
  CreateFileA,
  WriteFile,
  CloseHandle,
  DeleteFileA,
  FormatMessageA,
  LocalFree,
  wsprintfA,
  MessageBoxA,
};
std::string_view CallName(Call call);
// Calls that report a failure of their own, and so can be made to fail.
bool CanFail(Call call);

struct MessageBoxShown {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
  bool shown;  // false when the call failed: the user saw nothing
};

struct CreateFileArguments {
  std::string fileName;
  DWORD desiredAccess;
  DWORD shareMode;
  bool securityAttributes;
  DWORD creationDisposition;
  DWORD flagsAndAttributes;
  bool templateFile;
};

struct FormatMessageArguments {
  DWORD flags;
  bool source;
  DWORD messageId;
  DWORD languageId;
  DWORD size;
  bool arguments;
};

// Starts a fresh platform: Windows 2000 Service Pack 1 (NT 5.0, build 2195),
// Windows directory "C:\WINNT", drives under driveRoot, no faults, no records.
void Reset(const std::filesystem::path& driveRoot);

void SetVersion(DWORD platformId, DWORD majorVersion, DWORD minorVersion,
                std::string_view servicePack);
// The whole 128-byte service-pack field, NUL or not.
void SetServicePackField(const CHAR (&field)[128]);
// Never empty: a query that fails is set with FailCall.
void SetWindowsDirectory(std::string text);
// A system message text for a code, replacing or adding to the built-in ones.
void SetMessageText(DWORD code, std::string text);

// The nth use (counted from 1) of call fails with errorCode, which is never 0;
// only a call that CanFail can be made to fail.
void FailCall(Call call, int nth, DWORD errorCode);
// Writes stop after maxBytes; with errorCode 0 the write still reports success
// with the short count, otherwise it fails with that code.
void LimitWrite(DWORD maxBytes, DWORD errorCode);
// Runs just before the create takes effect: the moment another process could
// put something at the path.
void BeforeCreate(std::function<void()> action);

std::filesystem::path HostPath(std::string_view windowsPath);

const std::vector<Call>& Calls();
int CallCount(Call call);
const std::vector<MessageBoxShown>& MessageBoxes();
const std::vector<CreateFileArguments>& CreateFileCalls();
const std::vector<FormatMessageArguments>& FormatMessageCalls();
const std::vector<DWORD>& WriteFileCounts();
int OpenHandles();
int LiveAllocations();
// LocalFree calls with a block that was not allocated (or was already freed).
int BadFrees();

}  // namespace sim
