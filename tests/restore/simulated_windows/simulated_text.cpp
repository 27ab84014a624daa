// The text calls: lstrlenA, lstrcatA (kernel32) and wsprintfA (user32). None
// of them has a failure of its own.

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "simulated_windows/simulated_state.h"

namespace {

// wsprintfA's conversions: %[-][0][width][.precision][l|h]type with the types
// d, i, u, x, X, c and s; integers are 32-bit, as on Windows, and the result
// is at most 1024 characters with its NUL.
int FormatWindowsText(LPSTR buffer, LPCSTR format, va_list arguments) {
  // The cap counts the NUL, so at most 1023 characters reach the buffer. The loop below stops
  // reading the format once out holds that many, and a last field that pushes past the cap is cut
  // at 176.
  constexpr std::size_t Limit = 1024;
  std::string out;
  for (const char* f = format; *f != '\0' && out.size() < Limit - 1; ++f) {
    if (*f != '%') {
      out += *f;
      continue;
    }
    ++f;
    bool left = false;
    char pad = ' ';
    // Flags may come in any order and may repeat. If both '-' and '0' appear, left still wins at
    // 171, because a left-aligned field is always filled with spaces.
    for (;; ++f) {
      if (*f == '-') {
        left = true;
      } else if (*f == '0') {
        pad = '0';
      } else {
        break;
      }
    }
    std::size_t width = 0;
    while (*f >= '0' && *f <= '9') width = width * 10 + static_cast<std::size_t>(*f++ - '0');
    std::size_t precision = std::string::npos;
    if (*f == '.') {
      precision = 0;
      ++f;
      while (*f >= '0' && *f <= '9')
        precision = precision * 10 + static_cast<std::size_t>(*f++ - '0');
    }
    // The size prefix is skipped and changes nothing, since each integer is read below as a 32-bit
    // int.
    if (*f == 'l' || *f == 'h') ++f;

    std::string field;
    switch (*f) {
      case 'd':
      case 'i':
        field = std::to_string(va_arg(arguments, int));
        break;
      case 'u':
        field = std::to_string(va_arg(arguments, unsigned int));
        break;
      case 'x':
      case 'X': {
        char hex[16];
        // For example, 255 gives "ff" with x and "FF" with X; 16 bytes hold the eight digits of
        // any 32-bit value.
        std::snprintf(hex, sizeof hex, *f == 'x' ? "%x" : "%X", va_arg(arguments, unsigned int));
        field = hex;
        break;
      }
      case 'c':
        field = std::string(1, static_cast<char>(va_arg(arguments, int)));
        break;
      case 's': {
        const char* text = va_arg(arguments, const char*);
        // Precision is honoured only here: "%.3s" of "abcdef" gives "abc". For other types it is
        // parsed and then ignored.
        field = text == nullptr ? "(null)" : text;
        if (precision != std::string::npos && field.size() > precision) field.resize(precision);
        break;
      }
      // A format that ends inside a conversion, as in "50%", steps back so the loop's ++f lands on
      // the NUL and ends the loop, writing nothing for the unfinished conversion.
      case '\0':
        --f;
        continue;
      // Any other character, "%%" among them, is written as it stands and consumes no argument.
      default:
        field = std::string(1, *f);
        break;
    }
    // Width pads and never cuts: "%5d" of 42 gives "   42" and "%-5d" gives "42   ".
    if (field.size() < width) {
      const std::string fill(width - field.size(), left ? ' ' : pad);
      field = left ? field + fill : fill + field;
    }
    out += field;
  }
  if (out.size() > Limit - 1) out.resize(Limit - 1);
  // The caller's buffer must hold out.size() + 1 bytes, up to 1024 with the NUL.
  std::memcpy(buffer, out.c_str(), out.size() + 1);
  return static_cast<int>(out.size());
}

}  // namespace

int lstrlenA(LPCSTR text) {
  sim::Record(sim::Call::lstrlenA);
  // A null pointer counts as an empty string instead of being read.
  return text == nullptr ? 0 : static_cast<int>(std::strlen(text));
}

LPSTR lstrcatA(LPSTR text, LPCSTR addition) {
  sim::Record(sim::Call::lstrcatA);
  // This also copies addition's NUL. The caller must make room for both strings, since nothing
  // checks the size.
  std::memcpy(text + std::strlen(text), addition, std::strlen(addition) + 1);
  return text;
}

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  sim::Record(sim::Call::wsprintfA);
  va_list arguments;
  va_start(arguments, format);
  // The returned length does not count the NUL.
  const int length = FormatWindowsText(buffer, format, arguments);
  va_end(arguments);
  return length;
}
