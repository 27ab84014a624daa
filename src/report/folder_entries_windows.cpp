#include <io.h>
#include <windows.h>

#include "report/folder_listing.h"

namespace {

// The system's text for the error code, without its closing line end and
// full stop.
std::string SystemMessage(DWORD code) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length != 0 ? std::string(text, length) : "error " + std::to_string(code);
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  return message;
}

EntryKind KindOfAttributes(DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::Folder;
  return (attributes & FILE_ATTRIBUTE_DEVICE) != 0 ? EntryKind::Device : EntryKind::RegularFile;
}

}  // namespace

PathKind KindOfPath(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PathKind::Folder;
  return (attributes & FILE_ATTRIBUTE_DEVICE) != 0 ? PathKind::Other : PathKind::RegularFile;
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
  WIN32_FIND_DATAA found;
  // "*", every name: "*.log" would also match names whose short 8.3 form
  // ends in .LOG, such as "a.logs".
  const HANDLE search = FindFirstFileA(JoinPath(folder, "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code != ERROR_FILE_NOT_FOUND) listing.problem = SystemMessage(code);
    return listing;
  }
  do {
    listing.entries.push_back(
        FolderEntry{found.cFileName, KindOfAttributes(found.dwFileAttributes), {}});
  } while (FindNextFileA(search, &found));
  const DWORD code = GetLastError();
  FindClose(search);
  if (code != ERROR_NO_MORE_FILES) listing.problem = SystemMessage(code);
  return listing;
}
