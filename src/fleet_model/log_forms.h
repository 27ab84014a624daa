#pragma once

// The ways a machine's run can append its line to the fleet's log, as the
// fleet model plays them: what a run does before it opens the log, and what
// it does when the open finds the log held by another machine.
//
//   jitter     the shipped writer on a shared file (\\fileserver\logs\catalog.log):
//              the run looks at the log's name first (GetFileAttributes), to
//              tell a file from a folder, then opens it; after a refusal it
//              follows restore/log_backoff.h's NextLogPause, the tool's own
//              rule: capped, jittered pauses, given up once LogWaitBudget
//              (30 s) has passed since the first refusal
//   jitter60   the same with a budget of 60 s
//   folder     the shipped writer on a log folder named with a closing
//              backslash (\\fileserver\logs\catalog\, as deploy/startup.cmd
//              has it): no look, the run opens its own file, which no other
//              machine ever holds
//   old-fixed  the old writer on a shared file: open at once, a fixed pause of
//              50 ms after each refusal, given up after 600 retries (601
//              attempts), however long they took
//
// Which requests come before the open follows from the log's name, by the
// tool's own rule (restore/log_name.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "restore/log_backoff.h"

namespace fleet {

using Micros = std::int64_t;  // model time, microseconds

enum class Form { Jitter, Jitter60, Folder, OldFixed };

inline constexpr Form AllForms[] = {Form::Jitter, Form::Jitter60, Form::Folder, Form::OldFixed};

std::string_view FormName(Form form);
std::optional<Form> ParseForm(std::string_view name);

// The /log name the runs are given.
const char* LogName(Form form);

// Whether each machine writes a file of its own (so never meets a held one).
bool OwnFile(Form form);

// The requests a run makes at the file server before it opens the log: the
// look at the log's name, unless the name ends in a separator (the old
// writer made none either).
std::uint32_t RequestsBeforeOpen(Form form);

// The computer name of machine `index`: PC-000123.
std::string MachineName(std::uint32_t index);

// Called when an open has been refused and the refusal has come back, with
// the machine's tick count (milliseconds since it started) at that moment:
// the pause before the next attempt, or nothing when the run gives the line
// up. `retry` starts as StartLogRetry(the computer name).
std::optional<Micros> PauseAfterRefusal(Form form, LogRetry& retry, DWORD tick_count);

}  // namespace fleet
