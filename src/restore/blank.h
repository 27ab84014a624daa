#pragma once

// A blank between the words of a command line: a space, a tab or any other
// control character, but not the NUL that ends the line.
constexpr bool IsBlank(char c) {
  return c != '\0' && static_cast<unsigned char>(c) <= ' ';
}
