#pragma once

// A GUID as the catalog stores it: the platform's in-memory layout, a 32-bit,
// a 16-bit and a 16-bit field (each little-endian), then 8 single bytes. Its
// text form is {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.

#include <array>
#include <cstdint>
#include <string_view>

struct Guid {
  std::uint32_t data1;
  std::uint16_t data2;
  std::uint16_t data3;
  std::array<std::uint8_t, 8> data4;

  friend constexpr bool operator==(const Guid&, const Guid&) = default;
};

inline constexpr std::size_t GuidSize = 16;
inline constexpr std::size_t GuidTextLength = 38;

// Value of one hexadecimal digit, or 16 for any other character.
constexpr unsigned HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return 16;
}

// Parses the braced text form. Returns false, leaving `out` unspecified, when
// the text is not exactly that form.
constexpr bool ParseGuid(std::string_view text, Guid& out) {
  if (text.size() != GuidTextLength || text.front() != '{' || text.back() != '}') return false;
  std::uint64_t fields[5] = {};
  constexpr std::size_t FieldDigits[5] = {8, 4, 4, 4, 12};
  std::size_t at = 1;
  for (std::size_t f = 0; f < 5; ++f) {
    if (f > 0 && text[at++] != '-') return false;
    for (std::size_t d = 0; d < FieldDigits[f]; ++d) {
      const unsigned digit = HexDigitValue(text[at++]);
      if (digit > 15) return false;
      fields[f] = fields[f] << 4 | digit;
    }
  }
  out.data1 = static_cast<std::uint32_t>(fields[0]);
  out.data2 = static_cast<std::uint16_t>(fields[1]);
  out.data3 = static_cast<std::uint16_t>(fields[2]);
  out.data4[0] = static_cast<std::uint8_t>(fields[3] >> 8);
  out.data4[1] = static_cast<std::uint8_t>(fields[3]);
  for (std::size_t i = 0; i < 6; ++i) {
    out.data4[2 + i] = static_cast<std::uint8_t>(fields[4] >> (8 * (5 - i)));
  }
  return true;
}
