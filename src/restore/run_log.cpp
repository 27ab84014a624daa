// Appending a line to a log that many machines write at once, often on a
// share: the log is opened for writing with writes not shared, so that one
// writer at a time holds it; a writer that finds it held waits a moment and
// tries again, for about 30 seconds. While it holds the log it also locks one
// byte far past any log's end (offset 4 GiB), which writers that the share
// mode does not see (a file server without share modes between clients) wait
// on as well. The line goes in one write at the end of the file; a write that
// fails or falls short is cut off again, so the log only ever gains whole
// lines.

#include "restore/run_log.h"

#include "restore/catalog_restore.h"
#include "restore/run_report.h"

namespace {

constexpr DWORD RetryPause = 50;  // milliseconds
constexpr int RetryLimit = 30000 / RetryPause;
constexpr DWORD LockOffsetLow = 0;
constexpr DWORD LockOffsetHigh = 1;

struct Failure {
  LPCSTR call;
  DWORD code;
};

// Opens the log, created if missing, held by this run alone.
bool HoldLog(LPCSTR log_file, HANDLE& file, Failure& failure) {
  for (int retry = 0;; ++retry) {
    file = CreateFileA(log_file, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      failure = {"CreateFile", GetLastError()};
      if (failure.code != ERROR_SHARING_VIOLATION) return false;
    } else if (LockFile(file, LockOffsetLow, LockOffsetHigh, 1, 0)) {
      return true;
    } else {
      failure = {"LockFile", GetLastError()};
      // A file system without locks: the share mode alone keeps writers apart.
      if (failure.code != ERROR_LOCK_VIOLATION) return true;
      CloseHandle(file);
    }
    if (retry == RetryLimit) return false;
    Sleep(RetryPause);
  }
}

bool AppendLine(HANDLE file, LPCSTR line, DWORD length, Failure& failure) {
  LONG end_high = 0;
  SetLastError(NO_ERROR);
  const DWORD end_low = SetFilePointer(file, 0, &end_high, FILE_END);
  if (end_low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) {
    failure = {"SetFilePointer", GetLastError()};
    return false;
  }
  DWORD written = 0;
  const BOOL wrote = WriteFile(file, line, length, &written, nullptr);
  if (wrote && written == length) return true;
  // A short count that the write reported as success carries no code of its own.
  failure = {"WriteFile", wrote ? ERROR_WRITE_FAULT : GetLastError()};
  SetFilePointer(file, static_cast<LONG>(end_low), &end_high, FILE_BEGIN);
  SetEndOfFile(file);
  return false;
}

void ReportLogFailure(LPCSTR log_file, const Failure& failure) {
  Message api_failure;
  const LPSTR system_text = ComposeApiFailure(failure.call, failure.code, api_failure);
  CHAR text[640];
  wsprintfA(text, "Log not written; the exit status stands.\r\n%s\r\n%s", log_file, api_failure);
  ShowReport(text, "Log", MB_ICONERROR);
  if (system_text != nullptr) LocalFree(system_text);
}

}  // namespace

void LogRun(LPCSTR log_file, const RunFacts& facts) {
  SYSTEMTIME time;
  GetLocalTime(&time);
  CHAR computer_name[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = sizeof computer_name;
  if (!GetComputerNameA(computer_name, &size)) computer_name[0] = '\0';
  CHAR line[LogLineCapacity];
  const int length = ComposeLogLine(facts, time, computer_name, line);

  HANDLE file = INVALID_HANDLE_VALUE;
  Failure failure{};
  if (HoldLog(log_file, file, failure)) {
    const bool appended = AppendLine(file, line, static_cast<DWORD>(length), failure);
    UnlockFile(file, LockOffsetLow, LockOffsetHigh, 1, 0);
    CloseHandle(file);
    if (appended) return;
  }
  ReportLogFailure(log_file, failure);
}
