/*
 * Gives each Form its printed name, the log path its runs are given, and the rule for what a run
 * does after a refused open. The jitter forms delegate to the tool's NextLogPause with the default
 * or a 60 s budget. The old writer counts refusals against a fixed limit, and the folder form
 * never retries.
 */
#include "fleet_model/log_forms.h"

#include <cstdio>

#include "restore/log_name.h"

namespace fleet {

namespace {

// The old writer: a pause of 50 ms after each refusal and at most 30000 / 50
// retries, whatever time they took.
constexpr Micros OldRetryPause = 50'000;
constexpr int OldRetryLimit = 30000 / 50;

constexpr DWORD LongerBudget = 60000;  // milliseconds

constexpr char SharedFile[] = "\\\\fileserver\\logs\\catalog.log";
constexpr char LogFolder[] = "\\\\fileserver\\logs\\catalog\\";

}  // namespace

std::string_view FormName(Form form) {
  switch (form) {
    case Form::Jitter:
      return "jitter";
    case Form::Jitter60:
      return "jitter60";
    case Form::Folder:
      return "folder";
    case Form::OldFixed:
      return "old-fixed";
  }
  return "?";
}

std::optional<Form> ParseForm(std::string_view name) {
  for (const Form form : AllForms) {
    if (FormName(form) == name) return form;
  }
  return std::nullopt;
}

const char* LogName(Form form) {
  return form == Form::Folder ? LogFolder : SharedFile;
}

bool OwnFile(Form form) {
  return form == Form::Folder;
}

// Folder gets 0 because its path ends in a backslash. Jitter forms get 1 for the look at the name.
std::uint32_t RequestsBeforeOpen(Form form) {
  if (form == Form::OldFixed) return 0;
  return EndsInSeparator(LogName(form)) ? 0 : 1;
}

// The number is zero-padded to six digits. Larger numbers widen the name yet still fit the 16-byte
// buffer.
std::string MachineName(std::uint32_t index) {
  char name[16];
  std::snprintf(name, sizeof name, "PC-%06u", index);
  return name;
}

std::optional<Micros> PauseAfterRefusal(Form form, LogRetry& retry, DWORD tick_count) {
  DWORD pause = GiveUpLog;
  switch (form) {
    case Form::Jitter:
      pause = NextLogPause(retry, tick_count);
      break;
    case Form::Jitter60:
      pause = NextLogPause(retry, tick_count, LongerBudget);
      break;
    case Form::OldFixed:
      // Post-increment means the 601st refusal gives up, after 600 pauses.
      if (retry.refusals++ >= OldRetryLimit) return std::nullopt;
      return OldRetryPause;
    case Form::Folder:
      // pause stays GiveUpLog here, so a Folder call returns nothing.
      break;  // a machine's own file is never held
  }
  if (pause == GiveUpLog) return std::nullopt;
  // NextLogPause's milliseconds become model microseconds.
  return Micros{pause} * 1000;
}

}  // namespace fleet
