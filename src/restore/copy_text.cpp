/*
 * Cuts an overlong text without a flag: capacity 4 and "hello" give "hel" and return 3.
 */
#include "restore/copy_text.h"

int CopyText(LPCSTR text, CHAR* out, int capacity) {
  int length = 0;
  for (; length < capacity - 1 && text[length] != '\0'; ++length) out[length] = text[length];
  out[length] = '\0';
  return length;
}
