#include "report/log_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace {

#ifdef _WIN32
constexpr char Separator = '\\';
#else
constexpr char Separator = '/';
#endif

constexpr std::string_view LogSuffix = ".log";

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) return folder + name;
  return folder + Separator + name;
}

// The listing's names, sorted, as the logs of the machines they name.
void AddLogs(const std::string& folder, std::vector<std::string>& names,
             std::vector<LogSource>& logs) {
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    logs.push_back(
        LogSource{JoinPath(folder, name), name.substr(0, name.size() - LogSuffix.size())});
  }
}

#ifdef _WIN32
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
#else
std::string_view KindName(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a file";
}
#endif

}  // namespace

bool HasLogSuffix(const std::string& name) {
  if (name.size() <= LogSuffix.size()) return false;
  for (std::size_t i = 0; i < LogSuffix.size(); ++i) {
    char c = name[name.size() - LogSuffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != LogSuffix[i]) return false;
  }
  return true;
}

#ifdef _WIN32

PathKind KindOfPath(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PathKind::Folder;
  return (attributes & FILE_ATTRIBUTE_DEVICE) != 0 ? PathKind::Other : PathKind::RegularFile;
}

bool ListLogFiles(const std::string& folder, std::vector<LogSource>& logs, Warnings& warnings) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  // "*" and a check of the suffix: "*.log" would also match names whose
  // short 8.3 form ends in .LOG, such as "a.logs".
  const HANDLE search = FindFirstFileA(JoinPath(folder, "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND) return true;
    WarnCannot(warnings, "list the folder", folder, SystemMessage(code));
    return false;
  }
  bool all_files = true;
  do {
    const std::string name = found.cFileName;
    if (!HasLogSuffix(name)) continue;
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
      WarnNotAFile(
          warnings, JoinPath(folder, name),
          (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? "a folder" : "a device");
      all_files = false;
      continue;
    }
    names.push_back(name);
  } while (FindNextFileA(search, &found));
  const DWORD code = GetLastError();
  FindClose(search);
  if (code != ERROR_NO_MORE_FILES) {
    WarnCannot(warnings, "list the folder", folder, SystemMessage(code));
    return false;
  }
  AddLogs(folder, names, logs);
  return all_files;
}

#else

PathKind KindOfPath(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return PathKind::Missing;
  if (S_ISDIR(status.st_mode)) return PathKind::Folder;
  return S_ISREG(status.st_mode) ? PathKind::RegularFile : PathKind::Other;
}

bool ListLogFiles(const std::string& folder, std::vector<LogSource>& logs, Warnings& warnings) {
  DIR* const directory = opendir(folder.c_str());
  if (directory == nullptr) {
    WarnCannot(warnings, "list the folder", folder, std::strerror(errno));
    return false;
  }
  std::vector<std::string> names;
  bool all_files = true;
  while (const dirent* entry = readdir(directory)) {
    const std::string name = entry->d_name;
    if (!HasLogSuffix(name)) continue;
    if (entry->d_type != DT_REG) {
      // A link, or a file system that does not say: what it leads to decides.
      struct stat status {};
      const std::string path = JoinPath(folder, name);
      if (stat(path.c_str(), &status) != 0) {
        WarnCannot(warnings, "read", path, std::strerror(errno));
        all_files = false;
        continue;
      }
      if (!S_ISREG(status.st_mode)) {
        WarnNotAFile(warnings, path, KindName(status.st_mode));
        all_files = false;
        continue;
      }
    }
    names.push_back(name);
  }
  closedir(directory);
  AddLogs(folder, names, logs);
  return all_files;
}

#endif
