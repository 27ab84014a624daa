/*
 * Copies at most 259 characters, so the NUL always fits.
 */
#include "restore/run_outcome.h"

void KeepMessage(LPCSTR text, Message& message) {
  int i = 0;
  for (; i < MessageCapacity - 1 && text[i] != '\0'; ++i) message[i] = text[i];
  message[i] = '\0';
}
