// Appending a line to a log, often on a share: a file of each machine's own
// in a folder, or one file that many machines share (log_name.h). A shared
// file is opened for writing with writes not shared, so that one writer at a
// time holds it; a writer that finds it held waits a while and tries again
// (log_backoff.h), for about 30 seconds. While it holds the log it also locks
// one byte far past any log's end (offset 4 GiB), which writers that the share
// mode does not see (a file server without share modes between clients) wait
// on as well. The line goes in one write at the end of the file; a write that
// fails or falls short is cut off again, so the log only ever gains whole
// lines, and when even the cut fails the "Log" box says that a part of the
// line may be left.

#include "restore/run_log.h"

#include "restore/api_failure.h"
#include "restore/copy_text.h"
#include "restore/log_backoff.h"
#include "restore/log_name.h"
#include "restore/log_time_of.h"
#include "restore/tool_texts.h"

namespace {

constexpr DWORD LockOffsetLow = 0;
constexpr DWORD LockOffsetHigh = 1;
constexpr char LogExtension[] = ".log";

// The file that log_name stands for (log_name.h). False, with the failure,
// when a folder's file cannot be named: no computer name (name_failure says
// why), or a path too long. The command line holds log_name to MAX_PATH with
// its NUL.
bool LogFilePath(LPCSTR log_name, LPCSTR computer_name, const ApiFailure& name_failure,
                 CHAR (&path)[MAX_PATH], ApiFailure& failure) {
  const int length = CopyText(log_name, path, MAX_PATH);
  const bool ends_in_separator = EndsInSeparator(log_name);
  if (!ends_in_separator) {
    const DWORD attributes = GetFileAttributesA(log_name);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      return true;  // a file, or nothing yet: the log file itself
    }
  }
  if (computer_name[0] == '\0') {
    failure = name_failure;
    return false;
  }
  const int separator = ends_in_separator ? 0 : 1;
  if (length + separator + lstrlenA(computer_name) + lstrlenA(LogExtension) >=
      static_cast<int>(MAX_PATH)) {
    failure = {TextOf(ToolText::CreateFileFailed), ERROR_FILENAME_EXCED_RANGE};
    return false;
  }
  if (separator != 0) lstrcatA(path, "\\");
  lstrcatA(path, computer_name);
  lstrcatA(path, LogExtension);
  return true;
}

// Opens the log, created if missing, held by this run alone. A log that
// another writer holds is tried again after each pause of the backoff, until
// the budget is spent (NextLogPause).
bool HoldLog(LPCSTR log_path, LPCSTR computer_name, HANDLE& file, ApiFailure& failure) {
  LogRetry retry = StartLogRetry(computer_name);
  for (;;) {
    file = CreateFileA(log_path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      failure = {TextOf(ToolText::CreateFileFailed), GetLastError()};
      if (failure.error_code != ERROR_SHARING_VIOLATION) return false;
    } else if (LockFile(file, LockOffsetLow, LockOffsetHigh, 1, 0)) {
      return true;
    } else {
      failure = {TextOf(ToolText::LockFileFailed), GetLastError()};
      // A file system without locks: the share mode alone keeps writers apart.
      if (failure.error_code != ERROR_LOCK_VIOLATION) return true;
      CloseHandle(file);
    }
    const DWORD pause = NextLogPause(retry, GetTickCount());
    if (pause == GiveUpLog) return false;
    Sleep(pause);
  }
}

// Appends the line at the end of the file. A write that fails or falls short
// is cut off again; cut_off tells whether that worked, so that the log holds
// no part of the line.
bool AppendLine(HANDLE file, LPCSTR line, DWORD length, ApiFailure& failure, bool& cut_off) {
  cut_off = true;
  LONG end_high = 0;
  SetLastError(NO_ERROR);
  const DWORD end_low = SetFilePointer(file, 0, &end_high, FILE_END);
  if (end_low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) {
    failure = {TextOf(ToolText::SetFilePointerFailed), GetLastError()};
    return false;
  }
  DWORD written = 0;
  const BOOL wrote = WriteFile(file, line, length, &written, nullptr);
  if (wrote && written == length) return true;
  failure = WriteFailure(wrote);
  LONG back_high = end_high;
  SetLastError(NO_ERROR);
  const DWORD back_low = SetFilePointer(file, static_cast<LONG>(end_low), &back_high, FILE_BEGIN);
  const bool moved_back = back_low != INVALID_SET_FILE_POINTER || GetLastError() == NO_ERROR;
  cut_off = moved_back && SetEndOfFile(file);
  return false;
}

void ReportLogFailure(LPCSTR log_path, const ApiFailure& failure, bool cut_off, RunReport& report) {
  Message api_failure;
  ComposeApiFailure(failure, api_failure);
  wsprintfA(report.box_text,
            cut_off ? TextOf(ToolText::LogNotWritten) : TextOf(ToolText::LogPartLeft), log_path,
            api_failure);
  SetBox(report, TextOf(ToolText::LogCaption), MB_ICONERROR);
}

// The run's moment: local time, with its offset from UTC when the system
// tells its time zone.
log_format::LogTime ReadLogTime() {
  SYSTEMTIME local;
  GetLocalTime(&local);
  TIME_ZONE_INFORMATION zone;
  const DWORD zone_id = GetTimeZoneInformation(&zone);
  return LogTimeOf(local, zone, zone_id);
}

// The computer's name, put into name; an empty name, with the failure, when
// the system would not tell it.
LPCSTR ReadComputerName(CHAR (&name)[log_format::LongestComputerName + 1], ApiFailure& failure) {
  DWORD size = sizeof name;
  failure = {TextOf(ToolText::GetComputerNameFailed), NO_ERROR};
  if (!GetComputerNameA(name, &size)) {
    failure.error_code = GetLastError();
    name[0] = '\0';
  }
  return name;
}

}  // namespace

void LogRun(LPCSTR log_name, RunOutcome outcome, const OSVERSIONINFOA* version, LPCSTR message,
            RunReport& report) {
  report.caption[0] = '\0';  // no box, unless the line cannot be written
  CHAR computer_name[log_format::LongestComputerName + 1];
  ApiFailure name_failure;
  // The run's facts, all of them in one place: what the run learnt, then the
  // time and the computer's name, read in that order.
  const bool platform_known = version != nullptr;
  const log_format::RunFacts facts{.platform_known = platform_known,
                                   .platform_id = platform_known ? version->dwPlatformId : 0,
                                   .major_version = platform_known ? version->dwMajorVersion : 0,
                                   .minor_version = platform_known ? version->dwMinorVersion : 0,
                                   .service_pack = platform_known ? version->szCSDVersion : nullptr,
                                   .outcome = outcome,
                                   .message = message,
                                   .time = ReadLogTime(),
                                   .computer = ReadComputerName(computer_name, name_failure)};
  CHAR line[log_format::LogLineCapacity];
  const int length = log_format::ComposeLogLine(facts, line);

  CHAR log_path[MAX_PATH];
  HANDLE file = INVALID_HANDLE_VALUE;
  ApiFailure failure{};
  bool cut_off = true;
  if (LogFilePath(log_name, computer_name, name_failure, log_path, failure) &&
      HoldLog(log_path, computer_name, file, failure)) {
    const bool appended = AppendLine(file, line, static_cast<DWORD>(length), failure, cut_off);
    UnlockFile(file, LockOffsetLow, LockOffsetHigh, 1, 0);
    CloseHandle(file);
    if (appended) return;
  }
  ReportLogFailure(log_path, failure, cut_off, report);
}
