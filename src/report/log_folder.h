#pragma once

// The logs of a folder: every entry directly in it whose name ends in .log
// (any letter case), in name order, each the log of the computer its name
// names (<NAME>.log). Only regular files are logs: anything else so named (a
// pipe, a device, a socket, a folder) is named and skipped, never opened. The
// same on every platform, over the listing that folder_entries.h gives.

#include <string>
#include <vector>

#include "report/folder_entries.h"
#include "report/log_reader.h"
#include "report/warnings.h"

// The logs among the listing's entries (the folder's path, a separator, the
// name; the machine the name names), sorted by name, every other *.log named
// on `warnings`. False when the listing failed (then with no logs, after the
// message naming the folder) or held a *.log that is not a regular file.
bool LogFilesOfListing(const std::string& folder, const FolderListing& listing,
                       std::vector<LogSource>& logs, Warnings& warnings);

// The same for the folder as the system lists it.
bool ListLogFiles(const std::string& folder, std::vector<LogSource>& logs, Warnings& warnings);

// True when the name ends in ".log" in any letter case and is more than that.
bool HasLogSuffix(const std::string& name);
