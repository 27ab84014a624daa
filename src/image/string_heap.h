#pragma once

// "#Strings": texts back to back, each its characters and one zero byte, the
// empty string first. A text is referred to by the offset of its first
// character; a text that is the tail of a stored one is not stored again but
// referred to inside it. (That no stored text repeats another or its tail is
// checked by the tests: the check is quadratic, too costly to evaluate while
// compiling.)

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "format/byte_writer.h"
#include "format/catalog_format.h"
#include "format/description_check.h"

// Whether `text` ends with `tail`, compared from the last character (most
// texts differ there).
constexpr bool EndsWith(std::string_view text, std::string_view tail) {
  if (tail.size() > text.size()) return false;
  for (std::size_t i = 1; i <= tail.size(); ++i) {
    if (text[text.size() - i] != tail[tail.size() - i]) return false;
  }
  return true;
}

constexpr void EncodeStringHeap(ByteWriter& out, std::span<const std::string_view> texts) {
  Require(!texts.empty() && texts.front().empty(), "the string heap does not begin with \"\"");
  const std::size_t start = out.size;
  for (const std::string_view text : texts) {
    for (const char c : text) {
      Require(c >= 0x20 && c <= 0x7E, "a stored text has a character outside printable ASCII");
      AppendByte(out, static_cast<unsigned char>(c));
    }
    AppendByte(out, 0);
  }
  Require(out.size - start < NoValue, "the string heap is too large for 16-bit references");
}

// The reference of `text`: the stored text equal to it, else the first stored
// text that ends with it, at the tail's first character.
constexpr std::uint16_t StringRefOf(std::span<const std::string_view> texts,
                                    std::string_view text) {
  std::size_t offset = 0;
  for (const std::string_view stored : texts) {
    if (stored == text) return static_cast<std::uint16_t>(offset);
    offset += stored.size() + 1;
  }
  offset = 0;
  for (const std::string_view stored : texts) {
    if (EndsWith(stored, text)) {
      return static_cast<std::uint16_t>(offset + stored.size() - text.size());
    }
    offset += stored.size() + 1;
  }
  Require(false, "a string cell's text is neither stored nor the tail of a stored text");
  return NoValue;
}
