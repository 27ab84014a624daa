#pragma once

// What a PATH on the command line names, and the log files of a folder: every
// file directly in it whose name ends in .log (any letter case), in name
// order. On Windows through FindFirstFileA (std::filesystem in MinGW calls
// functions that Windows 2000 lacks); elsewhere through opendir.

#include <string>
#include <vector>

enum class PathKind { Folder, Other };

PathKind KindOfPath(const std::string& path);

// The files' paths (the folder's path, a separator, the name), sorted by
// name; false with a message naming the folder in `err` when it cannot be
// listed.
bool ListLogFiles(const std::string& folder, std::vector<std::string>& paths, std::string& err);

// True when the name ends in ".log" in any letter case and is more than that.
bool HasLogSuffix(const std::string& name);
