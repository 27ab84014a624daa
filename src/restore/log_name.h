#pragma once

// What a log's name stands for. A name that ends in a backslash or a slash,
// or that names an existing folder, stands for the file <COMPUTERNAME>.log in
// that folder, so that every machine has a file of its own and nobody waits;
// any other name is the log file itself. A closing separator says "folder"
// by itself, and the writer takes it so without asking the file system; any
// other name is looked at (GetFileAttributes) to tell a file from a folder
// (run_log.cpp). Plain characters: the restore tool has no C runtime.

#include "restore/platform/win32.h"

constexpr bool EndsInSeparator(const CHAR* name) {
  CHAR last = '\0';
  for (; *name != '\0'; ++name) last = *name;
  return last == '\\' || last == '/';
}
static_assert(EndsInSeparator("\\\\server\\share\\folder\\") && EndsInSeparator("logs/"));
static_assert(!EndsInSeparator("\\\\server\\share\\catalog.log") && !EndsInSeparator(""));
