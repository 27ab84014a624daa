// The three heaps: each heap's own form (the empty string and the empty blob
// first, texts ended by their zero byte in printable ASCII, GUID entries of 16
// bytes), no value stored twice, and every text, blob with content and GUID
// entry referred to by at least one cell.

#include <algorithm>

#include "format/catalog_format.h"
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
    return StreamPlace(std::string(StringHeapName), FileOffset(catalog, heap, at));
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
  std::vector<StringEntry> texts = WalkStringHeap(heap);
  for (const StringEntry& text : texts) {
    const auto bad = std::find_if(text.text.begin(), text.text.end(),
                                  [](char c) { return c < 0x20 || c > 0x7E; });
    if (bad != text.text.end()) {
      const auto at = text.at + static_cast<std::size_t>(bad - text.text.begin());
      AddFinding(findings, place(at),
                 "the text at " + Decimal(text.at) + " holds byte " +
                     Hex(static_cast<unsigned char>(*bad)) + " at heap offset " + Decimal(at) +
                     ", outside printable ASCII");
    }
  }
  if (complete) {
    for (const StringEntry& text : texts) {
      if (use.referenced[text.at] != 0) continue;
      std::string inside;
      for (std::size_t at = text.at + 1; at < text.at + text.text.size(); ++at) {
        if (use.referenced[at] != 0) {
          inside =
              "; " + CellName(use.first_cell[at]) + " refers into its middle, at " + Decimal(at);
          break;
        }
      }
      AddFinding(findings, place(text.at),
                 "the text " + QuotedText(text.text) + " at " + Decimal(text.at) +
                     " is referred to by no cell" + inside);
    }
  }
  std::sort(texts.begin(), texts.end(), ReverseLess);
  for (std::size_t i = 1; i < texts.size(); ++i) {
    const StringEntry& shorter = texts[i - 1];
    const StringEntry& longer = texts[i];
    if (!longer.text.ends_with(shorter.text)) continue;
    if (shorter.text.empty() && !longer.text.empty()) continue;  // "" ends every text
    AddFinding(findings, place(shorter.at),
               "the text " + QuotedText(shorter.text) + " at " + Decimal(shorter.at) +
                   (shorter.text.size() == longer.text.size() ? " is stored again at "
                                                              : " is the tail of the text at ") +
                   Decimal(longer.at) +
                   "; a text is stored once and tails are referred to inside it");
  }
}

bool BytesLess(const BlobEntry* a, const BlobEntry* b) {
  return std::lexicographical_compare(a->data.begin(), a->data.end(), b->data.begin(),
                                      b->data.end());
}

void ValidateBlobs(const Catalog& catalog, const std::vector<BlobEntry>& entries,
                   const HeapUse& use, bool complete, Findings& findings) {
  const ByteSpan heap = *catalog.blobs;
  const auto place = [&](std::size_t at) {
    return StreamPlace(std::string(BlobHeapName), FileOffset(catalog, heap, at));
  };
  if (heap.empty() || heap[0] != 0) {
    AddFinding(
        findings, place(0),
        std::string(BlobHeapName) + " does not begin with the empty blob (a zero length byte)");
  }
  std::vector<const BlobEntry*> content;
  for (const BlobEntry& entry : entries) {
    const bool filler =
        std::all_of(entry.data.begin(), entry.data.end(), [](unsigned char b) { return b == 0; });
    if (filler) continue;  // the empty blob and the fillers
    content.push_back(&entry);
    if (complete && use.referenced[entry.at] == 0) {
      AddFinding(findings, place(entry.at),
                 "the blob at " + Decimal(entry.at) + " (" + BlobText(entry.data) +
                     ") is referred to by no cell");
    }
  }
  std::sort(content.begin(), content.end(), BytesLess);
  for (std::size_t i = 1; i < content.size(); ++i) {
    if (BytesLess(content[i - 1], content[i])) continue;
    const auto [first, second] = std::minmax(content[i - 1]->at, content[i]->at);
    AddFinding(findings, place(second),
               "the blob at " + Decimal(second) + " is stored again; it equals the blob at " +
                   Decimal(first));
  }
}

void ValidateGuids(const Catalog& catalog, const HeapUse& use, bool complete, Findings& findings) {
  const ByteSpan heap = *catalog.guids;
  if (heap.size() % GuidSize != 0) {
    AddFinding(findings, StreamPlace(std::string(GuidHeapName), FileOffset(catalog, heap, 0)),
               std::string(GuidHeapName) + " has " + Decimal(heap.size()) +
                   " bytes, not a whole number of " + Decimal(GuidSize) + "-byte entries");
  }
  if (!complete) return;
  for (std::size_t entry = 1; entry <= heap.size() / GuidSize; ++entry) {
    if (use.referenced[entry] != 0) continue;
    AddFinding(
        findings,
        StreamPlace(std::string(GuidHeapName), FileOffset(catalog, heap, GuidSize * (entry - 1))),
        "GUID entry " + Decimal(entry) + " " +
            GuidText(heap.subspan(GuidSize * (entry - 1), GuidSize)) +
            " is referred to by no cell");
  }
}

}  // namespace

void ValidateHeaps(const Catalog& catalog, const std::vector<BlobEntry>& blob_entries,
                   const CellUse& use, Findings& findings) {
  if (catalog.strings) ValidateStrings(catalog, use.strings, use.complete, findings);
  if (catalog.blobs) ValidateBlobs(catalog, blob_entries, use.blobs, use.complete, findings);
  if (catalog.guids) ValidateGuids(catalog, use.guids, use.complete, findings);
}
