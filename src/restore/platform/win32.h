#pragma once

// The one seam between the restore logic and the operating system: the logic
// calls the Win32 functions by their own names. On Windows these are the real
// kernel32 and user32; on the host they come from the simulated Windows that
// the tests drive.

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include "restore/platform/host_windows_api.h"
#endif
