#pragma once

// What a log's name says by itself: a name that ends in a backslash or a
// slash stands for a folder (the file <COMPUTERNAME>.log in it), and the
// writer takes it so without asking the file system; any other name is looked
// at (GetFileAttributes) to tell a file from a folder. Plain characters: the
// restore tool has no C runtime.

#include "restore/platform/win32.h"

constexpr bool EndsInSeparator(const CHAR* name) {
  CHAR last = '\0';
  for (; *name != '\0'; ++name) last = *name;
  return last == '\\' || last == '/';
}
static_assert(EndsInSeparator("\\\\server\\share\\folder\\") && EndsInSeparator("logs/"));
static_assert(!EndsInSeparator("\\\\server\\share\\catalog.log") && !EndsInSeparator(""));
