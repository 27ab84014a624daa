#pragma once

// A bounds-checked reader of catalog files. It takes any bytes, checks every
// offset, size and count it finds before it uses it, and turns the file into
// plain records: the head, the stream directory, the schema, the three heaps
// and the table streams with their rows and hash blocks. What it cannot read
// it reports as a finding that says where and why, and it reads on wherever
// the rest still makes sense. It judges no rule beyond what reading needs;
// the validator does that on the records.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "format/catalog_format.h"
#include "format/layout.h"
#include "inspect/capped_list.h"

using ByteSpan = std::span<const unsigned char>;

// Where a finding is: the stream (or "head", "directory"), the byte offset
// from the start of the file, and for table data the table, row, column or
// index (tables and rows from 0, columns and indexes from 1).
struct Place {
  std::string stream;
  std::optional<std::uint32_t> offset;
  std::optional<std::uint32_t> table;
  std::optional<std::uint32_t> row;
  std::optional<std::uint32_t> column;
  std::optional<std::uint32_t> index;
};

struct Finding {
  Place place;
  std::string rule;  // what is wrong, in words
};

// The findings of one file. A damaged file can break one rule in every cell;
// the rule of a finding past the cap is never put into words.
using Findings = CappedList<Finding>;

inline void AddFinding(Findings& findings, Place place, std::string rule) {
  Add(findings, Finding{std::move(place), std::move(rule)});
}

// The same with the rule made by `make_rule` only when the finding is listed:
// for checks that can fail once per cell, row or heap entry.
template <class MakeRule>
requires std::is_invocable_r_v<std::string, MakeRule&>
void AddFinding(Findings& findings, const Place& place, MakeRule&& make_rule) {
  AddMade(findings, [&] { return Finding{place, make_rule()}; });
}

// The same with the place made by `make_place` only when the finding is
// listed too: for checks that can fail once per heap entry, where even the
// place would cost more than the check.
template <class MakePlace, class MakeRule>
requires std::is_invocable_r_v<Place, MakePlace&> && std::is_invocable_r_v<std::string, MakeRule&>
void AddFinding(Findings& findings, MakePlace&& make_place, MakeRule&& make_rule) {
  AddMade(findings, [&] { return Finding{make_place(), make_rule()}; });
}

// A place in a stream (or "head", "directory") at a file offset.
Place StreamPlace(std::string stream, std::uint32_t offset);

// Heap references in cells are 16 bits wide, and 0xFFFF stands for no value:
// only heap offsets and entry numbers below this can be referred to.
inline constexpr std::uint32_t ReferenceReach = 0xFFFF;

// A table has at most 255 indexes (its index count is one byte), so at most
// 255 hash blocks; the reader reads no more than that from any table stream.
inline constexpr std::uint32_t MaxHashBlocks = 255;

// One directory entry as read.
struct DirectoryEntry {
  std::uint32_t at = 0;      // file offset of the entry
  std::uint32_t length = 0;  // 8 + the name field
  StreamEntry entry{};       // offset and size of the stream
  std::string name;
  ByteSpan name_field;  // the name, its zero byte and the padding
};

struct Directory {
  std::vector<DirectoryEntry> entries;
  // Entry numbers ordered by name, then by place in the directory: FindStream
  // looks a name up here rather than going through every entry.
  std::vector<std::uint32_t> by_name;
  bool complete = false;  // all stream-count entries were read
  std::uint32_t end = 0;  // file offset behind the last entry read
};

// A table description of the schema stream. Tables whose offsets name the
// same description share its columns and indexes, read once.
struct Description {
  std::uint32_t body_offset = 0;  // from the description offset table
  std::uint32_t first_table = 0;  // the first table whose offset names this description
  TableDescriptor table{};
  std::span<const ColumnDescriptor> columns;  // inside Schema::column_store
  std::span<const IndexDescriptor> indexes;   // inside Schema::index_store
};

// The schema as read. `descriptions` refers into the stores: a Schema is moved, never
// copied.
struct Schema {
  std::uint32_t file_offset = 0;  // of the stream
  std::uint32_t prefix_count = 0;
  ByteSpan prefix;               // the prefix_count bytes
  ByteSpan filler;               // up to the body
  std::uint32_t body_start = 0;  // stream offset of SchemaHeader
  SchemaHeader header{};
  std::vector<std::uint32_t> description_offsets;
  // One per description offset; empty where the description cannot be read.
  std::vector<std::optional<Description>> descriptions;
  std::vector<ColumnDescriptor> column_store;  // of each description read, once
  std::vector<IndexDescriptor> index_store;
};

struct HashBlock {
  std::uint32_t file_offset = 0;
  HashIndexBlock block{};
  std::vector<std::uint16_t> heads;  // one per bucket
  ByteSpan fill;
};

// One table stream, read by its head. The hash blocks behind the rows are
// only measured here (several tables may name one stream); ReadHashBlocks
// reads them where they are checked.
struct TableStream {
  std::string name;               // "3_k"
  std::uint32_t file_offset = 0;  // of the stream
  ByteSpan stream;
  TableStreamHeader head{};
  bool rows_read = false;  // the rows fit the stream; `rows` holds them
  ByteSpan rows;
  bool blocks_read = false;  // all hash-block-count blocks fit the stream
  ByteSpan fill;             // the bytes behind the last block that fits
};

struct Catalog {
  ByteSpan file;
  std::optional<ImageHeader> header;
  ByteSpan extra;  // the extra block behind the head
  Directory directory;
  std::optional<Schema> schema;
  std::optional<ByteSpan> strings;  // "#Strings"
  std::optional<ByteSpan> blobs;    // "#Blob"
  std::optional<ByteSpan> guids;    // "#GUID"
  // For each "#Strings" offset below ReferenceReach: the offset of the zero
  // byte that ends the text running from there, or the heap's size when none
  // does. Resolving a string reference then costs no scan.
  std::vector<std::uint32_t> text_end;
  // The walk of "#Blob" from offset 0, done once: the entries it finds, and,
  // below ReferenceReach, the heap offsets at which one starts.
  std::size_t blob_entry_count = 0;
  std::vector<bool> blob_entry_starts;
  // One per table of the schema, by table number; empty where stream "3_k"
  // is missing or its head cannot be read.
  std::vector<std::optional<TableStream>> tables;
};

// Reads `file`. Everything the result refers to stays inside `file`. Reasons
// why parts could not be read go to `findings`.
Catalog ReadCatalog(ByteSpan file, Findings& findings);

// The directory entry named `name` (the first, where several are), or nullptr.
const DirectoryEntry* FindStream(const Directory& directory, std::string_view name);

// The stream of `entry` when it lies inside the file.
std::optional<ByteSpan> StreamBytes(ByteSpan file, const DirectoryEntry& entry);

// ---- Rows and cells ---------------------------------------------------------

// The bytes of row `row` (row < head.row_count, rows read).
ByteSpan RowBytes(const TableStream& table, std::uint32_t row);

// The value of a column in a row: 32 bits for a 4-byte column, 16 bits for a
// 2-byte one. Empty when the column does not lie inside the record or its
// width is neither 2 nor 4.
std::optional<std::uint32_t> ReadCell(const TableStream& table, std::uint32_t row,
                                      const ColumnDescriptor& column);

// The link of a stored index in a row; empty when the link does not lie inside
// the record.
std::optional<std::uint16_t> ReadLink(const TableStream& table, std::uint32_t row,
                                      const IndexDescriptor& index);

// The hash blocks behind the rows, in stream order: as many as the head counts
// and the stream holds, at most MaxHashBlocks.
std::vector<HashBlock> ReadHashBlocks(const TableStream& table);

// ---- Heap references --------------------------------------------------------

// The result of resolving a reference: the value, or why there is none.
template <typename Value>
struct Resolved {
  Value value{};
  std::string error;  // empty when `value` holds the referred-to value
};

// The text that starts at "#Strings" offset `ref`, up to its zero byte
// (catalog.strings is present).
Resolved<std::string_view> ResolveString(const Catalog& catalog, std::uint32_t ref);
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

// Byte ranges already taken, [start, end) by start, none overlapping another.
using ByteRanges = std::map<std::uint64_t, std::uint64_t>;

// The start of a range of `taken` that overlaps [start, end), if one does.
std::optional<std::uint64_t> Overlapping(const ByteRanges& taken, std::uint64_t start,
                                         std::uint64_t end);

// ---- Hash chains ------------------------------------------------------------

// The chains of one stored index, followed from the bucket heads through the
// rows' links down to the end marker. `bucket_of_row[r]` is the bucket whose
// chain visited row r, or -1 when none did. Every way a chain leaves the rules
// (a row number outside the table, a link that does not go to a lower row, a
// row on two chains, a row on none) is a finding.
struct ChainWalk {
  std::vector<std::int32_t> bucket_of_row;
  std::uint32_t visits = 0;  // rows visited, counting repeats
};

ChainWalk WalkChains(const TableStream& table, std::uint32_t table_number,
                     const IndexDescriptor& index, const HashBlock& block, Findings& findings);
