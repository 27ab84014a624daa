#pragma once

// What a PATH on the command line names, and the logs of a folder: every
// file directly in it whose name ends in .log (any letter case), in name
// order, each the log of the computer its name names (<NAME>.log). Only
// regular files are logs: anything else so named (a pipe, a device, a socket,
// a folder) is named and skipped, never opened. On Windows through
// FindFirstFileA (std::filesystem in MinGW calls functions that Windows 2000
// lacks); elsewhere through opendir.

#include <string>
#include <vector>

#include "report/log_reader.h"
#include "report/warnings.h"

enum class PathKind { Folder, RegularFile, Missing, Other };

PathKind KindOfPath(const std::string& path);

// The logs (the folder's path, a separator, the name; the machine the name
// names), sorted by name. False, with a message naming the folder or the
// entry, when the folder cannot be listed or holds a .log that is not a
// regular file.
bool ListLogFiles(const std::string& folder, std::vector<LogSource>& logs, Warnings& warnings);

// True when the name ends in ".log" in any letter case and is more than that.
bool HasLogSuffix(const std::string& name);
