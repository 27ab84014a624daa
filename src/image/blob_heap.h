#pragma once

// "#Blob": entries back to back, each a length byte and that many bytes. The
// heap begins with the empty blob; each blob's data begin at a multiple of 4,
// brought there by a filler entry of zero bytes before it. A blob is referred
// to by the offset of its length byte.

#include <cstddef>
#include <cstdint>

#include "format/byte_writer.h"
#include "format/catalog_format.h"
#include "format/description_check.h"
#include "format/layout.h"

// The heap's first entry: the empty blob.
constexpr void BeginBlobHeap(ByteWriter& heap) {
  AppendByte(heap, 0);
}

// Writes the filler that a blob of `length` bytes needs and its length byte,
// and returns its reference; the blob's data follow. `heap_start` is where the
// heap begins in `heap`.
constexpr std::uint16_t BeginBlob(ByteWriter& heap, std::size_t heap_start, std::size_t length) {
  Require(length <= MaxBlobLength, "a blob is too long for a one-byte length");
  const std::size_t size = heap.size - heap_start;
  const std::size_t reference = NextBlobReference(size);
  Require(reference < NoValue, "the blob heap is too large for 16-bit references");
  if (reference > size) {
    const std::size_t filler_length = reference - size - 1;
    AppendByte(heap, static_cast<unsigned char>(filler_length));
    PadTo(heap, heap_start + reference);
  }
  AppendByte(heap, static_cast<unsigned char>(length));
  return static_cast<std::uint16_t>(reference);
}
