#include "restore/run_outcome.h"

LPCSTR OutcomeWord(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Created:
      return "created";
    case RunOutcome::Completed:
      return "completed";
    case RunOutcome::Present:
      return "present";
    case RunOutcome::NotTarget:
      return "not-target";
    case RunOutcome::Error:
      return "error";
    case RunOutcome::Usage:
    case RunOutcome::UsageAsked:
      return "usage";
  }
  return "error";
}

int ExitStatus(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Created:
    case RunOutcome::Completed:
    case RunOutcome::Present:
    case RunOutcome::UsageAsked:
      return 0;
    case RunOutcome::NotTarget:
    case RunOutcome::Error:
    case RunOutcome::Usage:
      return 1;
  }
  return 1;
}

void KeepMessage(LPCSTR text, Message& message) {
  int i = 0;
  for (; i < MessageCapacity - 1 && text[i] != '\0'; ++i) message[i] = text[i];
  message[i] = '\0';
}
