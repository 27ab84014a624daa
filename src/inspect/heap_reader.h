#pragma once

// Reading the three heaps: resolving a cell's reference to its text, blob or
// GUID, and walking "#Strings" and "#Blob" entry by entry. Every offset and
// length is checked against the heap before it is used.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "format/catalog_format.h"
#include "inspect/file_view.h"
#include "inspect/findings.h"

// Heap references in cells are 16 bits wide, and 0xFFFF stands for no value:
// only heap offsets and entry numbers below this can be referred to.
inline constexpr std::uint32_t ReferenceReach = 0xFFFF;

// For each offset of `heap` below ReferenceReach: the offset of the zero byte
// that ends the text running from there, or the heap's size when none does
// (what ResolveString looks up).
std::vector<std::uint32_t> TextEnds(ByteSpan heap);

// The result of resolving a reference: the value, or why there is none.
template <typename Value>
struct Resolved {
  Value value{};
  std::string error;  // empty when `value` holds the referred-to value
};

// The text that starts at "#Strings" offset `ref`, up to its zero byte;
// `text_end` is TextEnds(heap). Resolved once per string cell: a reference
// whose text end is known takes no call.
Resolved<std::string_view> ResolveStringFully(ByteSpan heap,
                                              std::span<const std::uint32_t> text_end,
                                              std::uint32_t ref);
inline Resolved<std::string_view> ResolveString(ByteSpan heap,
                                                std::span<const std::uint32_t> text_end,
                                                std::uint32_t ref) {
  if (ref < text_end.size() && text_end[ref] != heap.size()) {  // ref < text_end.size() <= size
    return {{reinterpret_cast<const char*>(heap.data()) + ref, text_end[ref] - ref}, {}};
  }
  return ResolveStringFully(heap, text_end, ref);
}
// The data of the blob whose length byte stands at heap offset `ref`.
Resolved<ByteSpan> ResolveBlob(ByteSpan heap, std::uint32_t ref);
// The 16 bytes of GUID entry `ref` (1-based).
Resolved<ByteSpan> ResolveGuid(ByteSpan heap, std::uint32_t ref);

// One text of the string heap, found by splitting it at its zero bytes.
struct StringEntry {
  std::uint32_t at = 0;  // heap offset of the first character
  std::string_view text;
};

// Hands the string heap's texts to `visit` in order, while it returns true;
// bytes behind the last zero byte form no text.
template <class Visit>
void ForEachText(ByteSpan heap, Visit&& visit) {
  const char* const begin = reinterpret_cast<const char*>(heap.data());
  std::size_t start = 0;
  while (start < heap.size()) {
    std::size_t end = start;  // the empty text needs no search
    if (heap[start] != 0) {
      const void* zero = std::memchr(begin + start, 0, heap.size() - start);
      if (zero == nullptr) return;
      end = static_cast<std::size_t>(static_cast<const char*>(zero) - begin);
    }
    if (!visit(StringEntry{static_cast<std::uint32_t>(start), {begin + start, end - start}})) {
      return;
    }
    start = end + 1;
  }
}

// The number of texts in the string heap.
std::size_t CountTexts(ByteSpan heap);

// One entry of the blob heap, found by walking it from offset 0.
struct BlobEntry {
  std::uint32_t at = 0;  // heap offset of the length byte
  ByteSpan data;
};

// Whether a blob entry starts at heap offset `at`; if it does not, why the
// walk stops there (a finding at `file_offset` + `at`), when `findings` is given.
bool BlobEntryFits(ByteSpan heap, std::size_t at, std::uint32_t file_offset, Findings* findings);

// Hands the blob heap's entries to `visit` in order, while it returns true.
// Stops, with a finding in `findings` when given, where an entry runs past
// the heap or has a length byte of 128 or more (a length form this format does
// not use).
template <class Visit>
void ForEachBlobEntry(ByteSpan heap, std::uint32_t file_offset, Findings* findings, Visit&& visit) {
  for (std::size_t at = 0; at < heap.size(); at += 1 + std::size_t{heap[at]}) {
    // A run of empty blobs, one zero byte each, is walked byte by byte: the
    // next place does not wait for the length byte to be loaded.
    for (; at < heap.size() && heap[at] == 0; ++at) {
      if (!visit(BlobEntry{static_cast<std::uint32_t>(at), {}})) return;
    }
    if (at == heap.size()) return;
    const std::size_t length = heap[at];
    // Checked here first, without a call, for the heaps of millions of entries.
    const bool fits = length <= MaxBlobLength && length < heap.size() - at;
    if (!fits && !BlobEntryFits(heap, at, file_offset, findings)) return;
    if (!visit(BlobEntry{static_cast<std::uint32_t>(at), heap.subspan(at + 1, length)})) return;
  }
}
