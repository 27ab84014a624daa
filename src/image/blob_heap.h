#pragma once

// "#Blob": entries back to back, each a length byte and that many bytes. The
// heap begins with the empty blob; each blob's data begin at a multiple of 4,
// brought there by a filler entry of zero bytes before it. A blob is referred
// to by the offset of its length byte.

#include <cstddef>
#include <cstdint>

#include "image/catalog_format.h"
#include "image/description_check.h"
#include "image/little_endian.h"

inline constexpr std::size_t MaxBlobLength = 127;  // lengths are single bytes below 128

constexpr Bytes EmptyBlobHeap() {
  return Bytes{0};
}

// Appends `data` with the filler it needs and returns its reference.
constexpr std::uint16_t AppendBlob(Bytes& heap, const Bytes& data) {
  Require(data.size() <= MaxBlobLength, "a blob is too long for a one-byte length");
  if ((heap.size() + 1) % 4 != 0) {
    // The filler takes 1 + F bytes, F the smallest that puts the blob's length
    // byte one below a multiple of 4.
    const std::size_t filler_length = RoundUp(heap.size() + 2, 4) - (heap.size() + 2);
    heap.push_back(static_cast<unsigned char>(filler_length));
    GrowTo<unsigned char>(heap, heap.size() + filler_length);
  }
  const std::size_t reference = heap.size();
  heap.push_back(static_cast<unsigned char>(data.size()));
  AppendBytes(heap, data);
  Require(reference < NoValue, "the blob heap is too large for 16-bit references");
  return static_cast<std::uint16_t>(reference);
}
