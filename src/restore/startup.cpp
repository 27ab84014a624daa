// The program's entry point, in place of a C runtime: it hands WinMain what a
// runtime's start-up would and makes WinMain's result the exit status.

#include "restore/command_line_tail.h"
#include "restore/platform/win32.h"

extern "C" [[noreturn]] __attribute__((force_align_arg_pointer)) void WinMainCRTStartup() {
  STARTUPINFOA startup;
  startup.cb = sizeof startup;
  GetStartupInfoA(&startup);
  const int show =
      (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWDEFAULT;
  const int status =
      WinMain(GetModuleHandleA(nullptr), nullptr, CommandLineTail(GetCommandLineA()), show);
  ExitProcess(static_cast<UINT>(status));
}
