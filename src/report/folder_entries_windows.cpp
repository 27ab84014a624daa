#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "report/folder_listing.h"
#include "report/utf16_text.h"

namespace {

// The system's text for the error code, without its closing line end and
// full stop, in UTF-8.
std::string SystemMessage(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length != 0 ? Utf8FromUtf16(std::u16string(text, text + length))
                                    : "error " + std::to_string(code);
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  return message;
}

// The wide form of a UTF-8 path; false when it is not UTF-8, which no path
// the report makes can be (they come from wide names).
bool WidePath(const std::string& path, std::wstring& wide, std::string& problem) {
  std::u16string units;
  if (!Utf16FromUtf8(path, units)) {
    problem = "the path is not UTF-8 text";
    return false;
  }
  wide.assign(units.begin(), units.end());
  return true;
}

// The full path of `path` (the current drive and folder put before it, . and
// .. taken away, / as \), as GetFullPathNameW makes it.
bool FullPath(const std::wstring& path, std::wstring& full, std::string& problem) {
  for (DWORD size = MAX_PATH;;) {
    full.resize(size);
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0) {
      problem = SystemMessage(GetLastError());
      return false;
    }
    if (length < size) {
      full.resize(length);
      return true;
    }
    size = length;  // the room it needs, with its NUL
  }
}

// The path as the file system names it, for the wide calls: its full path
// with \\?\ before it (\\?\UNC\server\share\... for a path on a share), which
// the system passes on without reading its names as Win32 reads them. Its
// last name is kept out of GetFullPathNameW, which reads CON.log, NUL.log,
// COM1.log (any device's name, with any extension) as the device and drops
// trailing dots and blanks: a placeholder takes its place there, and the
// name itself follows the full path of its folder. "." and ".." are no file's
// name: a path ending in them, or in a separator, is made full whole.
bool FileSystemPath(const std::string& path, std::wstring& literal, std::string& problem) {
  std::wstring wide;
  if (!WidePath(path, wide, problem)) return false;
  std::size_t name_start = wide.find_last_of(L"\\/");
  if (name_start != std::wstring::npos) {
    ++name_start;
  } else {
    name_start = wide.size() >= 2 && wide[1] == L':' ? 2 : 0;  // C:NAME, NAME
  }
  std::wstring name = wide.substr(name_start);
  if (name == L"." || name == L"..") name.clear();
  std::wstring full;
  if (name.empty()) {
    if (!FullPath(wide, full, problem)) return false;
  } else {
    constexpr wchar_t Placeholder = L'_';
    if (!FullPath(wide.substr(0, name_start) + Placeholder, full, problem)) return false;
    full.pop_back();
    full += name;
  }
  if (full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\")) {
    literal = full;  // already past Win32's reading of names
  } else if (full.starts_with(L"\\\\")) {
    literal = L"\\\\?\\UNC\\" + full.substr(2);
  } else {
    literal = L"\\\\?\\" + full;
  }
  return true;
}

// The handle as a C stream in binary mode; null when the C library cannot
// take it (then the handle is closed).
std::FILE* StreamOfHandle(HANDLE handle, int flags, const char* mode, std::string& problem) {
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (descriptor == -1) {
    problem = std::strerror(errno);
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE* const file = _fdopen(descriptor, mode);
  if (file == nullptr) {
    problem = std::strerror(errno);
    _close(descriptor);
  }
  return file;
}

EntryKind KindOfAttributes(DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::Folder;
  return (attributes & FILE_ATTRIBUTE_DEVICE) != 0 ? EntryKind::Device : EntryKind::RegularFile;
}

// The entry for a listed name: its UTF-8 name, or, for a name with a
// surrogate without its pair, which no UTF-8 path can name, that name shown
// with U+FFFD in the surrogate's place and its kind Unknown, with the reason.
FolderEntry EntryOfFound(const WIN32_FIND_DATAW& found) {
  const std::u16string name(found.cFileName, found.cFileName + wcslen(found.cFileName));
  FolderEntry entry{Utf8FromUtf16(name), KindOfAttributes(found.dwFileAttributes), {}};
  if (const char16_t unpaired = UnpairedSurrogate(name); unpaired != 0) {
    entry.kind = EntryKind::Unknown;
    entry.problem = "its name holds " + UnpairedSurrogateName(unpaired) +
                    ", which no UTF-8 path can name: rename the file";
  }
  return entry;
}

}  // namespace

PathKind KindOfPath(const std::string& path) {
  std::wstring literal;
  std::string problem;
  if (!FileSystemPath(path, literal, problem)) return PathKind::Missing;
  const DWORD attributes = GetFileAttributesW(literal.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PathKind::Folder;
  return (attributes & FILE_ATTRIBUTE_DEVICE) != 0 ? PathKind::Other : PathKind::RegularFile;
}

std::FILE* OpenFileToRead(const std::string& path, std::string& problem) {
  std::wstring literal;
  if (!FileSystemPath(path, literal, problem)) return nullptr;
  // As msvcrt's fopen shares a file it reads: a machine may append meanwhile.
  const HANDLE handle =
      CreateFileW(literal.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    problem = SystemMessage(GetLastError());
    return nullptr;
  }
  return StreamOfHandle(handle, _O_RDONLY, "rb", problem);
}

std::FILE* OpenFileToWrite(const std::string& path, std::string& problem) {
  std::wstring wide;
  if (!WidePath(path, wide, problem)) return nullptr;
  const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    problem = SystemMessage(GetLastError());
    return nullptr;
  }
  return StreamOfHandle(handle, _O_WRONLY, "wb", problem);
}

EntryKind KindOfOpenFile(std::FILE* file) {
  switch (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))))) {
    case FILE_TYPE_DISK:
      return EntryKind::RegularFile;
    case FILE_TYPE_PIPE:
      return EntryKind::Pipe;
    case FILE_TYPE_CHAR:
      return EntryKind::Device;
    default:
      return EntryKind::Unknown;
  }
}

bool IdentityOfOpenFile(std::FILE* file, FileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))),
                                  &information)) {
    return false;
  }
  identity =
      FileIdentity{information.dwVolumeSerialNumber,
                   (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
  return true;
}

FolderListing ListFolder(const std::string& folder) {
  FolderListing listing;
  std::wstring pattern;
  // "*", every name: "*.log" would also match names whose short 8.3 form
  // ends in .LOG, such as "a.logs".
  if (!FileSystemPath(JoinPath(folder, "*"), pattern, listing.problem)) return listing;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code != ERROR_FILE_NOT_FOUND) listing.problem = SystemMessage(code);
    return listing;
  }
  do {
    listing.entries.push_back(EntryOfFound(found));
  } while (FindNextFileW(search, &found));
  const DWORD code = GetLastError();
  FindClose(search);
  if (code != ERROR_NO_MORE_FILES) listing.problem = SystemMessage(code);
  return listing;
}
