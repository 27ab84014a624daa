#pragma once

// "#Strings": texts back to back, each its characters and one zero byte, the
// empty string first. A text is referred to by the offset of its first
// character; a text that is the tail of a stored one is not stored again but
// referred to inside it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "image/catalog_format.h"
#include "image/description_check.h"
#include "image/little_endian.h"

constexpr Bytes EncodeStringHeap(std::span<const std::string_view> texts) {
  Require(!texts.empty() && texts.front().empty(), "the string heap does not begin with \"\"");
  Bytes heap;
  for (const std::string_view text : texts) {
    for (const char c : text) {
      Require(c >= 0x20 && c <= 0x7E, "a stored text has a character outside printable ASCII");
      heap.push_back(static_cast<unsigned char>(c));
    }
    heap.push_back(0);
  }
  for (std::size_t a = 1; a < texts.size(); ++a) {
    for (std::size_t b = 1; b < texts.size(); ++b) {
      Require(a == b || !texts[b].ends_with(texts[a]),
              "a stored text is stored twice or is the tail of another");
    }
  }
  Require(heap.size() < NoValue, "the string heap is too large for 16-bit references");
  return heap;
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
    if (stored.ends_with(text)) {
      return static_cast<std::uint16_t>(offset + stored.size() - text.size());
    }
    offset += stored.size() + 1;
  }
  Require(false, "a string cell's text is neither stored nor the tail of a stored text");
  return NoValue;
}
