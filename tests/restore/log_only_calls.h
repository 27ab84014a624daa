#pragma once

// The calls that can fail which only a run with /log makes. The fault sweep's
// runs, without options, never reach them; the logged run's sweep
// (run_log_test.cpp) fails each of them in turn, but for those that even a
// logged run makes only after a log write stopped short, which the short
// writes' own tests fail instead. Together with the fault sweep's scenarios
// they make up every call that can fail.

#include "simulated_windows/simulated_windows_control.h"

struct LogOnlyCall {
  sim::Call call;
  bool after_a_short_write = false;  // made only to cut off the part a short write left
};

inline constexpr LogOnlyCall LogOnlyCalls[] = {
    {.call = sim::Call::SetFilePointer},
    {.call = sim::Call::SetEndOfFile, .after_a_short_write = true},
    {.call = sim::Call::LockFile},
    {.call = sim::Call::UnlockFile},
    {.call = sim::Call::GetComputerNameA},
    {.call = sim::Call::GetTimeZoneInformation},
};
