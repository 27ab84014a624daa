#pragma once

// The three ways a machine's run can append its line to the fleet's log, as
// the fleet model plays them: what a run does before it opens the log, and
// what it does when the open finds the log held by another machine.
//
//   fixed     today's shared file: a fixed pause of 50 ms after each refusal,
//             given up after 600 retries (601 attempts), however long they took
//   jitter    a shared file with the product's capped, jittered backoff
//             (restore/log_backoff.h), given up once LogWaitBudget (30 s) has
//             passed since the first refusal; the run first looks at the log's
//             name (GetFileAttributes), to tell a file from a folder
//   jitter60  the same with a budget of 60 s
//   folder    one file per machine in a log folder: the run looks at the
//             folder first (one request), then opens its own file, which no
//             other machine ever holds

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fleet {

using Micros = std::int64_t;  // model time, microseconds

enum class Form { Fixed, Jitter, Jitter60, Folder };

inline constexpr Form AllForms[] = {Form::Fixed, Form::Jitter, Form::Jitter60, Form::Folder};

std::string_view FormName(Form form);
std::optional<Form> ParseForm(std::string_view name);

// Whether each machine writes a file of its own (so never meets a held one).
bool OwnFile(Form form);

// The requests a run makes at the file server before it opens the log: the
// look at the log's name, which today's writer does not make.
std::uint32_t RequestsBeforeOpen(Form form);

// Where one machine stands in its retries.
struct RetryState {
  std::uint32_t refusals = 0;   // opens refused so far
  Micros first_refusal = 0;     // when the first refusal came back
  std::uint32_t generator = 0;  // the backoff's generator state (jittered forms)
};

// The computer name of machine `index`: PC-000123.
std::string MachineName(std::uint32_t index);

// A run's retry state at its first refusal, which came back at
// `first_refusal`. `tick_count` is the machine's tick count (milliseconds
// since it started) at that moment, which seeds the jittered forms together
// with the computer name.
RetryState StartRetries(Form form, const std::string& computer_name, std::uint32_t tick_count,
                        Micros first_refusal);

// Called when an open has been refused and the refusal has come back at
// `now`: the pause before the next attempt, or nothing when the run gives the
// line up.
std::optional<Micros> PauseAfterRefusal(Form form, RetryState& state, Micros now);

}  // namespace fleet
