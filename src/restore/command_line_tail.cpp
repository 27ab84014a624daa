/*
 * Returns a pointer into the same buffer, just past the program's name and the blanks after it.
 */
#include "restore/command_line_tail.h"

#include "restore/blank.h"

char* CommandLineTail(char* command_line) {
  char* p = command_line;
  if (*p == '"') {
    ++p;
    while (*p != '\0' && *p != '"') ++p;
    if (*p == '"') ++p;
  } else {
    while (*p != '\0' && !IsBlank(*p)) ++p;
  }
  while (IsBlank(*p)) ++p;
  return p;
}
