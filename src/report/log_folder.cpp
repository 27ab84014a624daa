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

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) return folder + name;
  return folder + Separator + name;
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
#endif

}  // namespace

bool HasLogSuffix(const std::string& name) {
  constexpr std::string_view Suffix = ".log";
  if (name.size() <= Suffix.size()) return false;
  for (std::size_t i = 0; i < Suffix.size(); ++i) {
    char c = name[name.size() - Suffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != Suffix[i]) return false;
  }
  return true;
}

#ifdef _WIN32

PathKind KindOfPath(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
             ? PathKind::Folder
             : PathKind::Other;
}

bool ListLogFiles(const std::string& folder, std::vector<std::string>& paths, std::string& err) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  // "*" and a check of the suffix: "*.log" would also match names whose
  // short 8.3 form ends in .LOG, such as "a.logs".
  const HANDLE search = FindFirstFileA(JoinPath(folder, "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND) return true;
    err += "catalog-report: cannot list the folder " + folder + ": " + SystemMessage(code) + "\n";
    return false;
  }
  do {
    const std::string name = found.cFileName;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && HasLogSuffix(name)) {
      names.push_back(name);
    }
  } while (FindNextFileA(search, &found));
  const DWORD code = GetLastError();
  FindClose(search);
  if (code != ERROR_NO_MORE_FILES) {
    err += "catalog-report: cannot list the folder " + folder + ": " + SystemMessage(code) + "\n";
    return false;
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) paths.push_back(JoinPath(folder, name));
  return true;
}

#else

PathKind KindOfPath(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) ? PathKind::Folder
                                                                     : PathKind::Other;
}

bool ListLogFiles(const std::string& folder, std::vector<std::string>& paths, std::string& err) {
  DIR* const directory = opendir(folder.c_str());
  if (directory == nullptr) {
    err += "catalog-report: cannot list the folder " + folder + ": " + std::strerror(errno) + "\n";
    return false;
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(directory)) {
    const std::string name = entry->d_name;
    if (!HasLogSuffix(name)) continue;
    if (entry->d_type == DT_DIR) continue;
    if (entry->d_type == DT_UNKNOWN && KindOfPath(JoinPath(folder, name)) == PathKind::Folder) {
      continue;
    }
    names.push_back(name);
  }
  closedir(directory);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) paths.push_back(JoinPath(folder, name));
  return true;
}

#endif
