/*
 * Resolves a table cell's heap reference to its text, blob bytes or GUID entry, and checks one
 * blob entry for the walk of the blob heap. Each resolver returns either a value with an empty
 * error or an empty value with an error in words that names the reference and the heap, so callers
 * can turn a failure into a finding. String lookups lean on the table that TextEnds builds once
 * per heap, so a string cell costs one lookup and not a scan. Offsets past that table fall back to
 * a memchr scan.
 */
#include "inspect/heap_reader.h"

#include <algorithm>

#include "inspect/value_text.h"

namespace {

// The offset of the zero byte that ends the text at `ref`, or the heap's size
// (ref is inside the heap).
std::size_t TextEndByScan(ByteSpan heap, std::size_t ref) {
  // The search runs from `ref` to the heap's end. A null result means the text runs off the heap,
  // and the heap's size is returned as the "no zero byte" mark.
  const void* zero = std::memchr(heap.data() + ref, 0, heap.size() - ref);
  return zero == nullptr
             ? heap.size()
             : static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - heap.data());
}

}  // namespace

// Built once per heap. A string cell then finds its text's end in one lookup, however long the
// text is.
std::vector<std::uint32_t> TextEnds(ByteSpan heap) {
  std::vector<std::uint32_t> end(std::min<std::size_t>(heap.size(), ReferenceReach));
  if (end.empty()) return end;
  // The table is filled backwards, so each offset takes the nearest zero at or after it. The seed
  // comes from a scan because the last covered offset's zero can lie past ReferenceReach. Example:
  // heap "ab\0c" gives 2, 2, 2, 4, where 4 is the heap's size: "c" has no end.
  auto next = static_cast<std::uint32_t>(TextEndByScan(heap, end.size() - 1));
  for (std::size_t at = end.size(); at-- > 0;) {
    if (heap[at] == 0) next = static_cast<std::uint32_t>(at);
    end[at] = next;
  }
  return end;
}

Resolved<std::string_view> ResolveStringFully(ByteSpan heap,
                                              std::span<const std::uint32_t> text_end,
                                              std::uint32_t ref) {
  // Checked first, so that the table lookup and the scan below only ever see offsets inside the
  // heap.
  if (ref >= heap.size()) {
    return {{},
            "string reference " + Decimal(ref) + " lies outside " + std::string(StringHeapName) +
                " (" + Decimal(heap.size()) + " bytes)"};
  }
  const std::size_t end = ref < text_end.size() ? text_end[ref] : TextEndByScan(heap, ref);
  // Both the table and the scan use the heap's size to mean that no zero byte follows.
  if (end == heap.size()) {
    return {{},
            "the text at string reference " + Decimal(ref) +
                " has no zero byte before the end of " + std::string(StringHeapName)};
  }
  return {{reinterpret_cast<const char*>(heap.data()) + ref, end - ref}, {}};
}

Resolved<ByteSpan> ResolveBlob(ByteSpan heap, std::uint32_t ref) {
  // The length byte stands at `ref`, so failing to read it means `ref` is outside the heap.
  const std::optional<std::uint8_t> length = ReadField<std::uint8_t>(heap, ref);
  if (!length) {
    return {{},
            "blob reference " + Decimal(ref) + " lies outside " + std::string(BlobHeapName) + " (" +
                Decimal(heap.size()) + " bytes)"};
  }
  // The data begins one byte after the length byte. The sum is taken in 64 bits, so `ref` + 1
  // cannot wrap. Example: ref 10 with length 3 is bytes 11 to 13.
  const std::optional<ByteSpan> data = BytesAt(heap, std::uint64_t{ref} + 1, *length);
  if (!data) {
    return {{},
            "the blob at reference " + Decimal(ref) + " with length " + Decimal(*length) +
                " runs past the end of " + std::string(BlobHeapName)};
  }
  return {*data, {}};
}

Resolved<ByteSpan> ResolveGuid(ByteSpan heap, std::uint32_t ref) {
  const std::uint64_t entries = heap.size() / GuidSize;
  // Entries are 1-based: entry n starts at (n - 1) * GuidSize, so ref 2 is bytes 16 to 31. Ref 0
  // is refused before the subtraction could wrap.
  const std::optional<ByteSpan> entry =
      ref == 0 ? std::nullopt : BytesAt(heap, GuidSize * (std::uint64_t{ref} - 1), GuidSize);
  if (!entry) {
    return {{},
            "GUID reference " + Decimal(ref) + " is not an entry of " + std::string(GuidHeapName) +
                " (entries 1 to " + Decimal(entries) + ")"};
  }
  return {*entry, {}};
}

std::size_t CountTexts(ByteSpan heap) {
  // Each text ends in one zero byte, so bytes after the last zero count as no text, as in
  // ForEachText.
  return static_cast<std::size_t>(std::count(heap.begin(), heap.end(), 0));
}

bool BlobEntryFits(ByteSpan heap, std::size_t at, std::uint32_t file_offset, Findings* findings) {
  const std::optional<std::uint8_t> length = ReadField<std::uint8_t>(heap, at);
  if (!length) return false;  // no entry starts past the end
  // The place is built only when a finding is added, which keeps the success path free of string
  // work.
  const auto place = [&] {
    return StreamPlace(BlobHeapName, file_offset + static_cast<std::uint32_t>(at));
  };
  // The length rule is tested before the fit. A length byte that is too large is reported as such,
  // even when its data would also overrun.
  if (*length > MaxBlobLength) {
    if (findings != nullptr) {
      AddFinding(*findings, place(),
                 "blob entry at heap offset " + Decimal(at) + " has length byte " +
                     Decimal(*length) + "; lengths of " + Decimal(MaxBlobLength + 1) +
                     " and more are not part of the format");
    }
    return false;
  }
  if (!Fits(heap, at + 1, *length)) {
    if (findings != nullptr) {
      AddFinding(*findings, place(),
                 "blob entry at heap offset " + Decimal(at) + " with length " + Decimal(*length) +
                     " runs past the end of the heap (" + Decimal(heap.size()) + " bytes)");
    }
    return false;
  }
  return true;
}
