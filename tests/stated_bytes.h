#pragma once

// Bytes written as the format states them, for tests that compare or damage an
// image: little-endian numbers, texts and concatenation.

#include <cstdint>
#include <string_view>
#include <vector>

namespace stated {

using Bytes = std::vector<unsigned char>;

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline Bytes U8(unsigned value) {
  return {static_cast<unsigned char>(value)};
}

inline Bytes U16(unsigned value) {
  return {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
}

inline Bytes U32(std::uint32_t value) {
  return U16(value & 0xFFFF) + U16(value >> 16);
}

// The characters alone, with no zero byte after them.
inline Bytes Chars(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

}  // namespace stated
