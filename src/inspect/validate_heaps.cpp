// The three heaps: each heap's own form (the empty string and the empty blob
// first, texts ended by their zero byte in printable ASCII, GUID entries of 16
// bytes), no value stored twice, and every text, blob with content and GUID
// entry referred to by at least one cell.
//
// Texts, blobs and entries beyond the reach of a 16-bit reference are
// reported as referred to by no cell, one finding each; the search for values
// stored twice covers the entries within reach, which are the only ones a
// cell can use.

#include <algorithm>

#include "format/catalog_format.h"
#include "format/layout.h"
#include "inspect/heap_reader.h"
#include "inspect/validate_parts.h"
#include "inspect/value_text.h"

namespace {

std::uint32_t FileOffset(const Catalog& catalog, ByteSpan heap, std::size_t at) {
  return static_cast<std::uint32_t>(heap.data() - catalog.file.data() +
                                    static_cast<std::ptrdiff_t>(at));
}

std::string CellName(const CellRef& cell) {
  return TableStreamNameText(cell.table) + " row " + Decimal(cell.row) + " column " +
         Decimal(cell.column);
}

// Orders texts by their characters read from the end, so that a text that is
// the tail of another stands directly before a text that ends with it.
bool ReverseLess(const StringEntry& a, const StringEntry& b) {
  return std::lexicographical_compare(a.text.rbegin(), a.text.rend(), b.text.rbegin(),
                                      b.text.rend());
}

void ValidateStrings(const Catalog& catalog, const HeapUse& use, bool complete,
                     Findings& findings) {
  const ByteSpan heap = *catalog.strings;
  const auto place = [&](std::size_t at) {
    return StreamPlace(StringHeapName, FileOffset(catalog, heap, at));
  };
  if (heap.empty() || heap[0] != 0) {
    AddFinding(findings, place(0),
               std::string(StringHeapName) + " does not begin with the empty string (a zero byte)");
    if (heap.empty()) return;
  }
  if (heap.back() != 0) {
    AddFinding(findings, place(heap.size() - 1),
               "the last text of " + std::string(StringHeapName) + " has no zero byte");
  }
  std::vector<StringEntry> within_reach;
  ForEachText(heap, [&](const StringEntry& text) {
    const auto bad = std::find_if(text.text.begin(), text.text.end(),
                                  [](char c) { return c < 0x20 || c > 0x7E; });
    if (bad != text.text.end()) {
      const auto at = text.at + static_cast<std::size_t>(bad - text.text.begin());
      AddFinding(
          findings, [&] { return place(at); },
          [&] {
            return "the text at " + Decimal(text.at) + " holds byte " +
                   Hex(static_cast<unsigned char>(*bad)) + " at heap offset " + Decimal(at) +
                   ", outside printable ASCII";
          });
    }
    if (text.at < ReferenceReach) within_reach.push_back(text);
    if (complete && (text.at >= use.referenced.size() || !use.referenced[text.at])) {
      AddFinding(
          findings, [&] { return place(text.at); },
          [&] {
            std::string inside;
            const std::size_t end = std::min(text.at + text.text.size(), use.referenced.size());
            for (std::size_t at = text.at + 1; at < end; ++at) {
              if (use.referenced[at]) {
                inside = "; " + CellName(use.first_cell[at]) + " refers into its middle, at " +
                         Decimal(at);
                break;
              }
            }
            return "the text " + QuotedText(text.text) + " at " + Decimal(text.at) +
                   " is referred to by no cell" + inside;
          });
    }
    return true;
  });
  // Stable: equal texts keep the heap's order, so a finding names the earlier one first.
  std::stable_sort(within_reach.begin(), within_reach.end(), ReverseLess);
  for (std::size_t i = 1; i < within_reach.size(); ++i) {
    const StringEntry& shorter = within_reach[i - 1];
    const StringEntry& longer = within_reach[i];
    if (!longer.text.ends_with(shorter.text)) continue;
    if (shorter.text.empty() && !longer.text.empty()) continue;  // "" ends every text
    AddFinding(
        findings, [&] { return place(shorter.at); },
        [&] {
          return "the text " + QuotedText(shorter.text) + " at " + Decimal(shorter.at) +
                 (shorter.text.size() == longer.text.size() ? " is stored again at "
                                                            : " is the tail of the text at ") +
                 Decimal(longer.at) + "; a text is stored once and tails are referred to inside it";
        });
  }
}

bool BytesLess(const BlobEntry& a, const BlobEntry& b) {
  return std::lexicographical_compare(a.data.begin(), a.data.end(), b.data.begin(), b.data.end());
}

void ValidateBlobs(const Catalog& catalog, const HeapUse& use, bool complete, Findings& findings) {
  const ByteSpan heap = *catalog.blobs;
  const auto place = [&](std::size_t at) {
    return StreamPlace(BlobHeapName, FileOffset(catalog, heap, at));
  };
  if (heap.empty() || heap[0] != 0) {
    AddFinding(
        findings, place(0),
        std::string(BlobHeapName) + " does not begin with the empty blob (a zero length byte)");
  }
  std::vector<BlobEntry> content;  // within reach
  // The reader reported where its walk of the heap stopped.
  ForEachBlobEntry(heap, 0, nullptr, [&](const BlobEntry& entry) {
    if (AllZero(entry.data)) return true;  // the empty blob and the fillers
    if (entry.at < ReferenceReach) content.push_back(entry);
    if (complete && (entry.at >= use.referenced.size() || !use.referenced[entry.at])) {
      AddFinding(
          findings, [&] { return place(entry.at); },
          [&] {
            return "the blob at " + Decimal(entry.at) + " (" + BlobText(entry.data) +
                   ") is referred to by no cell";
          });
    }
    return true;
  });
  // Stable: equal blobs keep the heap's order, so each copy is paired with the one before it.
  std::stable_sort(content.begin(), content.end(), BytesLess);
  for (std::size_t i = 1; i < content.size(); ++i) {
    if (BytesLess(content[i - 1], content[i])) continue;
    const auto first = std::min(content[i - 1].at, content[i].at);
    const auto second = std::max(content[i - 1].at, content[i].at);
    AddFinding(
        findings, [&] { return place(second); },
        [&] {
          return "the blob at " + Decimal(second) + " is stored again; it equals the blob at " +
                 Decimal(first);
        });
  }
}

void ValidateGuids(const Catalog& catalog, const HeapUse& use, bool complete, Findings& findings) {
  const ByteSpan heap = *catalog.guids;
  if (heap.size() % GuidSize != 0) {
    AddFinding(findings, StreamPlace(GuidHeapName, FileOffset(catalog, heap, 0)),
               std::string(GuidHeapName) + " has " + Decimal(heap.size()) +
                   " bytes, not a whole number of " + Decimal(GuidSize) + "-byte entries");
  }
  if (!complete) return;
  for (std::size_t entry = 1; entry <= heap.size() / GuidSize; ++entry) {
    if (entry < use.referenced.size() && use.referenced[entry]) continue;
    AddFinding(
        findings,
        [&] {
          return StreamPlace(GuidHeapName, FileOffset(catalog, heap, GuidSize * (entry - 1)));
        },
        [&] {
          return "GUID entry " + Decimal(entry) + " " +
                 GuidText(ResolveGuid(heap, static_cast<std::uint32_t>(entry)).value) +
                 " is referred to by no cell";
        });
  }
}

}  // namespace

void ValidateHeaps(const Catalog& catalog, const CellUse& use, Findings& findings) {
  if (catalog.strings) ValidateStrings(catalog, use.strings, use.complete, findings);
  if (catalog.blobs) ValidateBlobs(catalog, use.blobs, use.complete, findings);
  if (catalog.guids) ValidateGuids(catalog, use.guids, use.complete, findings);
}
