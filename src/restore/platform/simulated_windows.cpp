/*
 * Simulates a set of kernel32 and user32 calls for tests, on top of the host file system. Windows
 * paths map to directories under a drive root, file handles are numbers tied to POSIX descriptors,
 * message texts come from a table, and wsprintfA is formatted here. Nearly every call passes
 * through Enter, which appends to the call log and, when a test set a fault for that use of the
 * call, sets the last error so the call fails. One static Platform returned by State holds all of
 * this. The sim functions at the end reset, configure and read it, and Reset fills in driveRoot
 * and the defaults, which are empty until it runs.
 */
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>

#include "restore/platform/simulated_windows_control.h"

namespace {

// A one-time fault: it hits only on the nth use of its call, with uses counted from 1.
struct Fault {
  sim::Call call;
  int nth;
  DWORD errorCode;
};

// Each descriptor stays open until CloseHandle or Reset closes it. hostPath lets DeleteFileA
// refuse a file that is still open.
struct OpenFile {
  int descriptor;
  std::filesystem::path hostPath;
};

struct Platform {
  std::filesystem::path driveRoot;
  OSVERSIONINFOA version{};
  std::string windowsDirectory;
  std::map<DWORD, std::string> messageTexts;
  std::vector<Fault> faults;
  // All ones means no cap, since taking the minimum with any DWORD count leaves the count
  // unchanged.
  DWORD writeLimit = 0xFFFFFFFF;
  // Zero lets a capped write report success with a short count.
  DWORD writeLimitError = 0;
  std::function<void()> beforeCreate;

  DWORD lastError = 0;
  std::map<std::uintptr_t, OpenFile> openFiles;
  // Handles start at 0x100 and step by 4, and they are not reused before Reset. A closed handle
  // therefore stays unknown, and no handle is ever null.
  std::uintptr_t nextHandle = 0x100;
  // Holds the blocks FormatMessageA hands out until LocalFree takes them back. badFrees counts
  // frees of pointers not in this set.
  std::set<void*> allocations;
  int badFrees = 0;

  std::vector<sim::Call> calls;
  std::vector<sim::MessageBoxShown> messageBoxes;
  std::vector<sim::CreateFileArguments> createFileCalls;
  std::vector<sim::FormatMessageArguments> formatMessageCalls;
  std::vector<DWORD> writeFileCounts;
};

Platform& State() {
  static Platform platform;
  return platform;
}

// The system's texts for the codes the restore tool can meet, as Windows
// delivers them: one line ended by a carriage return and a line feed.
std::map<DWORD, std::string> SystemMessageTexts() {
  return {
      {ERROR_SUCCESS, "The operation completed successfully.\r\n"},
      {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
      {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified.\r\n"},
      {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
      {ERROR_INVALID_HANDLE, "The handle is invalid.\r\n"},
      {ERROR_NOT_ENOUGH_MEMORY, "Not enough storage is available to process this command.\r\n"},
      {ERROR_WRITE_FAULT, "The system cannot write to the specified device.\r\n"},
      {ERROR_SHARING_VIOLATION,
       "The process cannot access the file because it is being used by another process.\r\n"},
      {ERROR_FILE_EXISTS, "The file exists.\r\n"},
      {ERROR_INVALID_PARAMETER, "The parameter is incorrect.\r\n"},
      {ERROR_DISK_FULL, "There is not enough space on the disk.\r\n"},
      {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small.\r\n"},
      {ERROR_INVALID_NAME,
       "The filename, directory name, or volume label syntax is incorrect.\r\n"},
      {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long.\r\n"},
  };
}

// Records the call and tells whether a fault was set for this use of it.
const Fault* Enter(sim::Call call) {
  // The call is pushed before counting, so the first use counts as 1. The count scans the whole
  // log each time.
  Platform& p = State();
  p.calls.push_back(call);
  const int use = static_cast<int>(std::count(p.calls.begin(), p.calls.end(), call));
  for (const Fault& fault : p.faults) {
    // The first fault added that matches both the call and this exact use wins. The returned
    // pointer points into faults and stays valid while faults is unchanged.
    if (fault.call == call && fault.nth == use) {
      p.lastError = fault.errorCode;
      return &fault;
    }
  }
  return nullptr;
}

// Returns false so a BOOL function can return it directly. FormatMessageA's DWORD return turns it
// into 0.
bool Fail(DWORD errorCode) {
  State().lastError = errorCode;
  return false;
}

// Maps "X:\a\b" to <root>/X/a/b; false, with the Windows error code, for a
// path this platform does not take.
bool ToHostPath(std::string_view windowsPath, std::filesystem::path& hostPath, DWORD& error) {
  // Every refusal below reports ERROR_INVALID_NAME, except a path that is too long.
  error = ERROR_INVALID_NAME;
  // MAX_PATH includes the NUL, so a path of MAX_PATH characters or more is refused.
  if (windowsPath.size() >= MAX_PATH) {
    error = ERROR_FILENAME_EXCED_RANGE;
    return false;
  }
  // Only the full "X:\" form is taken: "C:" and "C:a" are refused.
  if (windowsPath.size() < 3 || windowsPath[1] != ':' || windowsPath[2] != '\\') return false;
  const char drive = windowsPath[0];
  if (!((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'))) return false;

  // The drive letter is kept as written, so "c:\a" and "C:\a" map to different host directories.
  hostPath = State().driveRoot / std::string(1, drive);
  std::string_view rest = windowsPath.substr(3);
  while (!rest.empty()) {
    // find returns npos when no backslash is left, and min turns that into rest.size(), so the
    // last part is the whole remainder.
    const std::size_t end = std::min(rest.find('\\'), rest.size());
    const std::string_view part = rest.substr(0, end);
    // Drops the part and its backslash; min keeps the step within rest at the end.
    rest.remove_prefix(std::min(end + 1, rest.size()));
    // Doubled and trailing backslashes give empty parts, which are skipped: "C:\a\\b\" maps to
    // root/C/a/b.
    if (part.empty()) continue;
    // Refusing "." and ".." keeps every result under the drive directory. '/' is refused because
    // the host would read it as a separator.
    if (part == "." || part == ".." || part.find_first_of("<>:\"/|?*") != std::string_view::npos) {
      return false;
    }
    hostPath /= std::string(part);
  }
  return true;
}

DWORD MissingError(const std::filesystem::path& hostPath) {
  std::error_code ec;
  // Picks the error by whether the parent directory exists: a missing file in an existing folder
  // gets ERROR_FILE_NOT_FOUND, and a missing folder gets ERROR_PATH_NOT_FOUND.
  return std::filesystem::is_directory(hostPath.parent_path(), ec) ? ERROR_FILE_NOT_FOUND
                                                                   : ERROR_PATH_NOT_FOUND;
}

OpenFile* FindOpenFile(HANDLE handle) {
  auto& files = State().openFiles;
  const auto found = files.find(reinterpret_cast<std::uintptr_t>(handle));
  return found == files.end() ? nullptr : &found->second;
}

// wsprintfA's conversions: %[-][0][width][.precision][l|h]type with the types
// d, i, u, x, X, c and s; integers are 32-bit, as on Windows, and the result
// is at most 1024 characters with its NUL.
int FormatWindowsText(LPSTR buffer, LPCSTR format, va_list arguments) {
  constexpr std::size_t Limit = 1024;
  std::string out;
  // Stops reading the format once 1023 characters are out, which leaves room for the NUL.
  for (const char* f = format; *f != '\0' && out.size() < Limit - 1; ++f) {
    if (*f != '%') {
      out += *f;
      continue;
    }
    ++f;
    bool left = false;
    char pad = ' ';
    // Repeated '-' and '0' flags are accepted in any order.
    for (;; ++f) {
      if (*f == '-') {
        left = true;
      } else if (*f == '0') {
        pad = '0';
      } else {
        break;
      }
    }
    std::size_t width = 0;
    while (*f >= '0' && *f <= '9') width = width * 10 + static_cast<std::size_t>(*f++ - '0');
    std::size_t precision = std::string::npos;
    if (*f == '.') {
      precision = 0;
      ++f;
      while (*f >= '0' && *f <= '9')
        precision = precision * 10 + static_cast<std::size_t>(*f++ - '0');
    }
    // One size letter is skipped. Integers are always read as 32-bit int, so "%ld" and "%d" behave
    // alike.
    if (*f == 'l' || *f == 'h') ++f;

    std::string field;
    switch (*f) {
      case 'd':
      case 'i':
        field = std::to_string(va_arg(arguments, int));
        break;
      case 'u':
        field = std::to_string(va_arg(arguments, unsigned int));
        break;
      case 'x':
      case 'X': {
        char hex[16];
        // Sixteen bytes hold the at most eight hex digits of a 32-bit value and the NUL.
        std::snprintf(hex, sizeof hex, *f == 'x' ? "%x" : "%X", va_arg(arguments, unsigned int));
        field = hex;
        break;
      }
      case 'c':
        field = std::string(1, static_cast<char>(va_arg(arguments, int)));
        break;
      case 's': {
        const char* text = va_arg(arguments, const char*);
        field = text == nullptr ? "(null)" : text;
        // Precision applies only to %s, where it cuts the text: "%.3s" of "abcdef" gives "abc".
        if (precision != std::string::npos && field.size() > precision) field.resize(precision);
        break;
      }
      case '\0':
        // A '%' at the very end steps back so that the loop's ++f lands on the NUL and ends;
        // nothing is appended.
        --f;
        continue;
      default:
        // Any other character, including a second '%', is copied as itself: "%%" gives "%".
        field = std::string(1, *f);
        break;
    }
    if (field.size() < width) {
      // Left alignment always pads with spaces: 42 gives "00042" with "%05d" and "42   " with
      // "%-05d".
      const std::string fill(width - field.size(), left ? ' ' : pad);
      field = left ? field + fill : fill + field;
    }
    out += field;
  }
  // The last field can run past 1023 characters, so the text is cut here. The buffer must hold
  // out.size() + 1 bytes.
  if (out.size() > Limit - 1) out.resize(Limit - 1);
  std::memcpy(buffer, out.c_str(), out.size() + 1);
  return static_cast<int>(out.size());
}

}  // namespace

// ---- kernel32 ---------------------------------------------------------------

BOOL GetVersionExA(OSVERSIONINFOA* versionInformation) {
  if (Enter(sim::Call::GetVersionExA) != nullptr) return false;
  const DWORD size = versionInformation->dwOSVersionInfoSize;
  // Two sizes are taken: OSVERSIONINFOA and 156. Only the OSVERSIONINFOA part is copied, and the
  // caller's size is written back.
  if (size != sizeof(OSVERSIONINFOA) && size != 156) return Fail(ERROR_INSUFFICIENT_BUFFER);
  *versionInformation = State().version;
  versionInformation->dwOSVersionInfoSize = size;
  return true;
}

DWORD GetLastError() {
  // GetLastError cannot be given a fault, so Enter only logs it and lastError is returned
  // unchanged.
  Enter(sim::Call::GetLastError);
  return State().lastError;
}

void SetLastError(DWORD errorCode) {
  State().lastError = errorCode;
}

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) {
  if (Enter(sim::Call::GetWindowsDirectoryA) != nullptr) return 0;
  const std::string& text = State().windowsDirectory;
  // A size equal to the text length is too small because the NUL needs room. With "C:\WINNT" (8
  // characters), size 8 returns 9 and leaves eight 'Z's; size 9 copies 9 bytes and returns 8.
  if (text.size() >= size) {
    // Too small: Windows returns the size needed and defines nothing in the
    // buffer. Leave it full of letters without a NUL to catch a reader.
    std::memset(buffer, 'Z', size);
    return static_cast<UINT>(text.size() + 1);
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<UINT>(text.size());
}

int lstrlenA(LPCSTR text) {
  Enter(sim::Call::lstrlenA);
  // A null pointer counts as length 0.
  return text == nullptr ? 0 : static_cast<int>(std::strlen(text));
}

LPSTR lstrcatA(LPSTR text, LPCSTR addition) {
  Enter(sim::Call::lstrcatA);
  // Appends addition with its NUL at the end of text and returns text.
  std::memcpy(text + std::strlen(text), addition, std::strlen(addition) + 1);
  return text;
}

DWORD GetFileAttributesA(LPCSTR fileName) {
  if (Enter(sim::Call::GetFileAttributesA) != nullptr) return INVALID_FILE_ATTRIBUTES;
  std::filesystem::path hostPath;
  DWORD error = 0;
  if (!ToHostPath(fileName, hostPath, error)) {
    Fail(error);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::error_code ec;
  const auto status = std::filesystem::status(hostPath, ec);
  if (!std::filesystem::exists(status)) {
    Fail(MissingError(hostPath));
    return INVALID_FILE_ATTRIBUTES;
  }
  // Only two attribute values come back: directory, or archive for anything else that exists.
  // status follows symbolic links.
  return std::filesystem::is_directory(status) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
}

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   SECURITY_ATTRIBUTES* securityAttributes, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile) {
  Platform& p = State();
  // The arguments are logged before beforeCreate and Enter, so even a faulted or refused call
  // appears in createFileCalls. The hook runs first, so a test can change the disk just before the
  // create.
  p.createFileCalls.push_back({fileName, desiredAccess, shareMode, securityAttributes != nullptr,
                               creationDisposition, flagsAndAttributes, templateFile != nullptr});
  if (p.beforeCreate) p.beforeCreate();
  if (Enter(sim::Call::CreateFileA) != nullptr) return INVALID_HANDLE_VALUE;
  if (creationDisposition != CREATE_NEW) {  // the only disposition modelled
    Fail(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::filesystem::path hostPath;
  DWORD error = 0;
  if (!ToHostPath(fileName, hostPath, error)) {
    Fail(error);
    return INVALID_HANDLE_VALUE;
  }
  std::error_code ec;
  // symlink_status counts a dangling link as an existing file.
  if (std::filesystem::exists(std::filesystem::symlink_status(hostPath, ec))) {
    Fail(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
  }
  if (!std::filesystem::is_directory(hostPath.parent_path(), ec)) {
    Fail(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // O_EXCL makes creation fail if the file appeared after the check above; EEXIST then maps to
  // ERROR_FILE_EXISTS and any other error to ERROR_ACCESS_DENIED.
  const int descriptor = ::open(hostPath.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    Fail(errno == EEXIST ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  const std::uintptr_t handle = p.nextHandle;
  p.nextHandle += 4;
  p.openFiles[handle] = {descriptor, hostPath};
  return reinterpret_cast<HANDLE>(handle);
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               OVERLAPPED* overlapped) {
  Platform& p = State();
  // The requested count is logged before any check, so every call appears in writeFileCounts.
  p.writeFileCounts.push_back(bytesToWrite);
  // Zeroed before the fault check, so any failure leaves the reported count at 0.
  if (bytesWritten != nullptr) *bytesWritten = 0;
  if (Enter(sim::Call::WriteFile) != nullptr) return false;
  const OpenFile* open = FindOpenFile(file);
  // An open handle, a non-null count pointer and no OVERLAPPED are all needed. An unknown handle
  // reports ERROR_INVALID_HANDLE even when the other checks also fail.
  if (open == nullptr || bytesWritten == nullptr || overlapped != nullptr) {
    return Fail(open == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
  }
  // With a cap of 10 and a request of 25, 10 bytes are written and reported. The call then fails
  // with writeLimitError if one is set, and otherwise succeeds with the short count.
  const DWORD count = std::min(bytesToWrite, p.writeLimit);
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  DWORD done = 0;
  while (done < count) {
    const ssize_t n = ::write(open->descriptor, bytes + done, count - done);
    // *bytesWritten is set only after the loop, so here it stays 0 even when part of the data
    // reached the file.
    if (n <= 0) return Fail(ERROR_DISK_FULL);
    done += static_cast<DWORD>(n);
  }
  *bytesWritten = done;
  if (done < bytesToWrite && p.writeLimitError != 0) return Fail(p.writeLimitError);
  return true;
}

BOOL CloseHandle(HANDLE object) {
  // A fault does not stop the close: the descriptor is closed and the handle dropped, then false
  // is returned. For an unknown handle, ERROR_INVALID_HANDLE replaces any fault code.
  const Fault* fault = Enter(sim::Call::CloseHandle);
  OpenFile* open = FindOpenFile(object);
  if (open == nullptr) return Fail(ERROR_INVALID_HANDLE);
  ::close(open->descriptor);
  State().openFiles.erase(reinterpret_cast<std::uintptr_t>(object));
  return fault == nullptr;
}

BOOL DeleteFileA(LPCSTR fileName) {
  if (Enter(sim::Call::DeleteFileA) != nullptr) return false;
  std::filesystem::path hostPath;
  DWORD error = 0;
  if (!ToHostPath(fileName, hostPath, error)) return Fail(error);
  // While any open handle maps to the same host path, deletion fails before the disk is checked.
  for (const auto& [handle, open] : State().openFiles) {
    // Opened without sharing: nobody may delete it until it is closed.
    if (open.hostPath == hostPath) return Fail(ERROR_SHARING_VIOLATION);
  }
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(hostPath, ec);
  if (!std::filesystem::exists(status)) return Fail(MissingError(hostPath));
  // A directory is refused with ERROR_ACCESS_DENIED, as is a removal the host turns down.
  if (std::filesystem::is_directory(status)) return Fail(ERROR_ACCESS_DENIED);
  if (!std::filesystem::remove(hostPath, ec)) return Fail(ERROR_ACCESS_DENIED);
  return true;
}

DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer,
                     DWORD size, va_list_ptr arguments) {
  Platform& p = State();
  // Logged before the fault check, so faulted and refused calls are recorded as well.
  p.formatMessageCalls.push_back(
      {flags, source != nullptr, messageId, languageId, size, arguments != nullptr});
  if (Enter(sim::Call::FormatMessageA) != nullptr) return 0;
  constexpr DWORD Modelled = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER;
  // FROM_SYSTEM and ALLOCATE_BUFFER must both be set; any other flags are ignored.
  if ((flags & Modelled) != Modelled) return Fail(ERROR_INVALID_PARAMETER);
  const auto found = p.messageTexts.find(messageId);
  if (found == p.messageTexts.end()) return Fail(ERROR_MR_MID_NOT_FOUND);

  const std::string& text = found->second;
  // The block comes from new[] and is tracked until LocalFree. buffer is read as a char** that
  // receives it, and the return excludes the NUL: "Access is denied.\r\n" gives 19.
  char* block = new char[text.size() + 1];
  std::memcpy(block, text.c_str(), text.size() + 1);
  p.allocations.insert(block);
  *reinterpret_cast<char**>(buffer) = block;
  return static_cast<DWORD>(text.size());
}

// A null pointer returns null. An untracked pointer is counted in badFrees, sets
// ERROR_INVALID_HANDLE and is returned unchanged. A tracked block is deleted and null is returned.
HLOCAL LocalFree(HLOCAL memory) {
  Enter(sim::Call::LocalFree);
  if (memory == nullptr) return nullptr;
  Platform& p = State();
  if (p.allocations.erase(memory) == 0) {
    ++p.badFrees;
    Fail(ERROR_INVALID_HANDLE);
    return memory;
  }
  delete[] static_cast<char*>(memory);
  return nullptr;
}

// ---- user32 -----------------------------------------------------------------

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  // Logged only; CanFail rejects faults for wsprintfA.
  Enter(sim::Call::wsprintfA);
  va_list arguments;
  va_start(arguments, format);
  const int length = FormatWindowsText(buffer, format, arguments);
  va_end(arguments);
  return length;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  auto& boxes = State().messageBoxes;
  // The box is logged before Enter with shown false. On a fault it stays unshown and 0 is
  // returned; otherwise it is marked shown and IDOK is returned.
  boxes.push_back({owner, text, caption, type, false});
  if (Enter(sim::Call::MessageBoxA) != nullptr) return 0;
  boxes.back().shown = true;
  return IDOK;
}

// ---- test control -----------------------------------------------------------

namespace sim {

std::string_view CallName(Call call) {
  switch (call) {
    case Call::GetVersionExA:
      return "GetVersionExA";
    case Call::GetLastError:
      return "GetLastError";
    case Call::GetWindowsDirectoryA:
      return "GetWindowsDirectoryA";
    case Call::lstrlenA:
      return "lstrlenA";
    case Call::lstrcatA:
      return "lstrcatA";
    case Call::GetFileAttributesA:
      return "GetFileAttributesA";
    case Call::CreateFileA:
      return "CreateFileA";
    case Call::WriteFile:
      return "WriteFile";
    case Call::CloseHandle:
      return "CloseHandle";
    case Call::DeleteFileA:
      return "DeleteFileA";
    case Call::FormatMessageA:
      return "FormatMessageA";
    case Call::LocalFree:
      return "LocalFree";
    case Call::wsprintfA:
      return "wsprintfA";
    case Call::MessageBoxA:
      return "MessageBoxA";
  }
  // Reached only for a value outside the enum.
  return "?";
}

bool CanFail(Call call) {
  // These five calls cannot take faults, and FailCall refuses them.
  switch (call) {
    case Call::GetLastError:
    case Call::lstrlenA:
    case Call::lstrcatA:
    case Call::wsprintfA:
    case Call::LocalFree:
      return false;
    default:
      return true;
  }
}

void Reset(const std::filesystem::path& driveRoot) {
  Platform& p = State();
  // Descriptors and blocks are released first, because assigning Platform{} drops the maps that
  // hold them.
  for (const auto& [handle, open] : p.openFiles) ::close(open.descriptor);
  for (void* block : p.allocations) delete[] static_cast<char*>(block);
  p = Platform{};
  p.driveRoot = driveRoot;
  p.windowsDirectory = "C:\\WINNT";
  p.messageTexts = SystemMessageTexts();
  // SetVersion writes into State().version, so it follows the assignment. The build number is set
  // after it because SetVersion leaves it alone.
  SetVersion(VER_PLATFORM_WIN32_NT, 5, 0, "Service Pack 1");
  p.version.dwBuildNumber = 2195;
}

void SetVersion(DWORD platformId, DWORD majorVersion, DWORD minorVersion,
                std::string_view servicePack) {
  OSVERSIONINFOA& v = State().version;
  v.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  v.dwPlatformId = platformId;
  v.dwMajorVersion = majorVersion;
  v.dwMinorVersion = minorVersion;
  std::memset(v.szCSDVersion, 0, sizeof v.szCSDVersion);
  std::memcpy(v.szCSDVersion, servicePack.data(),
              std::min(servicePack.size(), sizeof v.szCSDVersion - 1));
}

void SetServicePackField(const CHAR (&field)[128]) {
  // All 128 bytes are copied unchanged and no NUL is added.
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

void FailCall(Call call, int nth, DWORD errorCode) {
  // A call that cannot fail has no fault to deliver, and a real call that
  // fails always leaves a code.
  if (!CanFail(call)) throw std::invalid_argument(std::string(CallName(call)) + " cannot fail");
  if (errorCode == ERROR_SUCCESS) throw std::invalid_argument("a failed call sets a code");
  // nth is stored as given; since Enter counts from 1, a value below 1 never hits.
  State().faults.push_back({call, nth, errorCode});
}

void LimitWrite(DWORD maxBytes, DWORD errorCode) {
  // The cap and its code last until the next Reset.
  State().writeLimit = maxBytes;
  State().writeLimitError = errorCode;
}

void BeforeCreate(std::function<void()> action) {
  // One action is kept; a new call replaces it, and it runs on every CreateFileA until Reset.
  State().beforeCreate = std::move(action);
}

std::filesystem::path HostPath(std::string_view windowsPath) {
  std::filesystem::path hostPath;
  DWORD error = 0;
  // Returns an empty path when ToHostPath refuses, and the error code is dropped.
  if (!ToHostPath(windowsPath, hostPath, error)) return {};
  return hostPath;
}

const std::vector<Call>& Calls() {
  return State().calls;
}

int CallCount(Call call) {
  const auto& calls = State().calls;
  // Counts the log on each call, so the cost grows with the number of calls made.
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

const std::vector<MessageBoxShown>& MessageBoxes() {
  return State().messageBoxes;
}
const std::vector<CreateFileArguments>& CreateFileCalls() {
  return State().createFileCalls;
}
const std::vector<FormatMessageArguments>& FormatMessageCalls() {
  return State().formatMessageCalls;
}
const std::vector<DWORD>& WriteFileCounts() {
  return State().writeFileCounts;
}
int OpenHandles() {
  // Counts handles that CreateFileA opened and CloseHandle has not yet removed.
  return static_cast<int>(State().openFiles.size());
}
int LiveAllocations() {
  return static_cast<int>(State().allocations.size());
}
int BadFrees() {
  return State().badFrees;
}

}  // namespace sim
