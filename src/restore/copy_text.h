#pragma once

// Copying a NUL-ended text into a buffer of its own: the restore tool has no
// C runtime, so no strcpy.

#include "restore/platform/win32.h"

// Copies text into out, a buffer of capacity characters (at least 1): at most
// capacity - 1 of them, then a NUL. Returns the number of characters copied.
int CopyText(LPCSTR text, CHAR* out, int capacity);
