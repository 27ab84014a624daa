/*
 * Converts text between UTF-16 and UTF-8 one character at a time. CharacterAt joins a high
 * surrogate and a following low one into one code point and leaves a lone surrogate as itself, so
 * UnpairedSurrogate can spot it by its range and Utf8FromUtf16 can swap it for U+FFFD before
 * AppendUtf8 encodes. Utf16FromUtf8 goes the other way, checking each UTF-8 sequence as it decodes
 * it and splitting characters above U+FFFF back into pairs.
 */
#include "report/utf16_text.h"

#include <cstdio>

namespace {

bool IsHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit < 0xDC00;
}
bool IsLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit < 0xE000;
}

// The code point's size picks the sequence length. U+00E9 is below 0x800, so it becomes 0xC0|0x03
// and 0x80|0x29, the bytes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The character at `at` and how many units it takes: a pair is one
// character, a surrogate without its pair is itself.
char32_t CharacterAt(std::u16string_view text, std::size_t at, std::size_t& units) {
  const char32_t unit = text[at];
  units = 1;
  if (IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
    units = 2;
    // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600, taking two units.
    return 0x10000 + ((unit - 0xD800) << 10) + (text[at + 1] - 0xDC00);
  }
  return unit;
}

}  // namespace

char16_t UnpairedSurrogate(std::u16string_view text) {
  std::size_t units = 1;
  // CharacterAt sets units before each step, so a pair is passed over whole and only a surrogate
  // left alone comes back in the surrogate ranges.
  for (std::size_t at = 0; at < text.size(); at += units) {
    const char32_t c = CharacterAt(text, at, units);
    if (IsHighSurrogate(c) || IsLowSurrogate(c)) return static_cast<char16_t>(c);
  }
  return 0;
}

std::string UnpairedSurrogateName(char16_t unit) {
  char name[8];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(unit));
  return std::string(name) + ", half of a UTF-16 pair without its other half";
}

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string out;
  // Every unit yields at least one byte, so the text's length is a floor for the output's size.
  out.reserve(text.size());
  std::size_t units = 1;
  for (std::size_t at = 0; at < text.size(); at += units) {
    const char32_t c = CharacterAt(text, at, units);
    AppendUtf8(out, IsHighSurrogate(c) || IsLowSurrogate(c) ? 0xFFFD : c);
  }
  return out;
}

bool Utf16FromUtf8(std::string_view text, std::u16string& wide) {
  wide.clear();
  wide.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The sequence's length, and the least character it may hold.
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC0 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF8 ? 4
                                             : 0;
    if (length == 0 || at + length > text.size()) return false;
    constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    // The lead byte keeps only the bits its length leaves free: 0x7F >> 2 is 0x1F for a two-byte
    // lead, so C3 A9 builds (0x03 << 6) | 0x29 = 0xE9.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    // Least rejects an overlong form: C0 80 builds 0, below 0x80. On any false, wide still holds
    // the units decoded before the bad sequence.
    if (c < Least[length] || c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c)) {
      return false;
    }
    if (c < 0x10000) {
      wide += static_cast<char16_t>(c);
    } else {
      // U+1F600 less 0x10000 is 0xF600. Its top ten bits, 0x3D, make D83D, and its low ten bits,
      // 0x200, make DE00.
      wide += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      wide += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    at += length;
  }
  return true;
}
