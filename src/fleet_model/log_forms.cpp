#include "fleet_model/log_forms.h"

#include <cstdio>

#include "restore/log_backoff.h"

namespace fleet {

namespace {

// Today's writer (restore/run_log.cpp): a pause of 50 ms after each refusal
// and at most 30000 / 50 retries, whatever time they took.
constexpr Micros TodayRetryPause = 50'000;
constexpr std::uint32_t TodayRetryLimit = 30000 / 50;

constexpr Micros LongerBudget = 60'000'000;

constexpr Micros Milliseconds(DWORD milliseconds) {
  return Micros{milliseconds} * 1000;
}

Micros Budget(Form form) {
  return form == Form::Jitter60 ? LongerBudget : Milliseconds(LogWaitBudget);
}

}  // namespace

std::string_view FormName(Form form) {
  switch (form) {
    case Form::Fixed:
      return "fixed";
    case Form::Jitter:
      return "jitter";
    case Form::Jitter60:
      return "jitter60";
    case Form::Folder:
      return "folder";
  }
  return "?";
}

std::optional<Form> ParseForm(std::string_view name) {
  for (const Form form : AllForms) {
    if (FormName(form) == name) return form;
  }
  return std::nullopt;
}

bool OwnFile(Form form) {
  return form == Form::Folder;
}

std::uint32_t RequestsBeforeOpen(Form form) {
  return form == Form::Fixed ? 0 : 1;
}

std::string MachineName(std::uint32_t index) {
  char name[16];
  std::snprintf(name, sizeof name, "PC-%06u", index);
  return name;
}

RetryState StartRetries(Form form, const std::string& computer_name, std::uint32_t tick_count,
                        Micros first_refusal) {
  RetryState state;
  state.first_refusal = first_refusal;
  if (form == Form::Jitter || form == Form::Jitter60) {
    state.generator = BackoffSeed(computer_name.c_str(), tick_count);
  }
  return state;
}

std::optional<Micros> PauseAfterRefusal(Form form, RetryState& state, Micros now) {
  const int attempt = static_cast<int>(state.refusals);  // k = 0 after the first refusal
  ++state.refusals;
  switch (form) {
    case Form::Fixed:
      if (state.refusals > TodayRetryLimit) return std::nullopt;
      return TodayRetryPause;
    case Form::Jitter:
    case Form::Jitter60:
      if (now - state.first_refusal >= Budget(form)) return std::nullopt;
      return Milliseconds(BackoffPause(attempt, state.generator));
    case Form::Folder:
      break;
  }
  return std::nullopt;  // a machine's own file is never held
}

}  // namespace fleet
