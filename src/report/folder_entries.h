#pragma once

// The report's seam to the file system: what a path names, and the names and
// kinds of a folder's entries, nothing more; what the report makes of them
// (log_folder.h) is the same on every platform. One implementation a
// platform, chosen by CMake: folder_entries_posix.cpp (stat, opendir) and
// folder_entries_windows.cpp (GetFileAttributesA, FindFirstFileA:
// std::filesystem in MinGW calls functions that Windows 2000 lacks).

#include <string>
#include <vector>

#ifdef _WIN32
inline constexpr char PathSeparator = '\\';
#else
inline constexpr char PathSeparator = '/';
#endif

// The folder's path, a separator unless it ends in one, and the name.
inline std::string JoinPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) return folder + name;
  return folder + PathSeparator + name;
}

enum class PathKind { Folder, RegularFile, Missing, Other };

// What the path leads to.
PathKind KindOfPath(const std::string& path);

// What a folder's entry is; a link counts as what it leads to.
enum class EntryKind { RegularFile, Folder, Pipe, Socket, Device, Other, Unknown };

struct FolderEntry {
  std::string name;
  EntryKind kind = EntryKind::RegularFile;
  std::string problem;  // when Unknown: why its kind could not be had
};

struct FolderListing {
  std::vector<FolderEntry> entries;  // in the order the system gave them
  std::string problem;               // why the listing failed, after these entries; "" when whole
};

// Every entry directly in the folder, "." and ".." among them where the
// system gives them.
FolderListing ListFolder(const std::string& folder);
