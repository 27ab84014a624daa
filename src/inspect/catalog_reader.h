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
#include <optional>
#include <span>
#include <string>
#include <string_view>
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

// The findings of one file.
using Findings = CappedList<Finding>;

inline void AddFinding(Findings& findings, Place place, std::string rule) {
  Add(findings, Finding{std::move(place), std::move(rule)});
}

// A place in a stream (or "head", "directory") at a file offset.
Place StreamPlace(std::string stream, std::uint32_t offset);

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
  bool complete = false;  // all stream-count entries were read
  std::uint32_t end = 0;  // file offset behind the last entry read
};

// A table description of the schema stream.
struct TableSchema {
  std::uint32_t body_offset = 0;  // from the description offset table
  TableDescriptor table{};
  std::vector<ColumnDescriptor> columns;
  std::vector<IndexDescriptor> indexes;
};

struct Schema {
  std::uint32_t file_offset = 0;  // of the stream
  std::uint32_t prefix_count = 0;
  ByteSpan prefix;               // the prefix_count bytes
  ByteSpan filler;               // up to the body
  std::uint32_t body_start = 0;  // stream offset of SchemaHeader
  SchemaHeader header{};
  std::vector<std::uint32_t> description_offsets;
  // One per description offset; empty where the description cannot be read.
  std::vector<std::optional<TableSchema>> tables;
};

struct HashBlock {
  std::uint32_t file_offset = 0;
  HashIndexBlock block{};
  std::vector<std::uint16_t> heads;  // one per bucket
  ByteSpan fill;
};

// One table stream, read by its head.
struct TableStream {
  std::string name;               // "3_k"
  std::uint32_t file_offset = 0;  // of the stream
  ByteSpan stream;
  TableStreamHeader head{};
  bool rows_read = false;  // the rows fit the stream; `rows` holds them
  ByteSpan rows;
  std::vector<HashBlock> blocks;  // the blocks read, in stream order
  bool blocks_read = false;       // all hash-block-count blocks were read
  ByteSpan fill;                  // the bytes behind the last block read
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
  // One per table of the schema, by table number; empty where stream "3_k"
  // is missing or its head cannot be read.
  std::vector<std::optional<TableStream>> tables;
};

// Reads `file`. Everything the result refers to stays inside `file`. Reasons
// why parts could not be read go to `findings`.
Catalog ReadCatalog(ByteSpan file, Findings& findings);

// The directory entry named `name`, or nullptr.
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

// ---- Heap references --------------------------------------------------------

// The result of resolving a reference: the value, or why there is none.
template <typename Value>
struct Resolved {
  Value value{};
  std::string error;  // empty when `value` holds the referred-to value
};

// The text that starts at heap offset `ref`, up to its zero byte.
Resolved<std::string_view> ResolveString(ByteSpan heap, std::uint32_t ref);
// The data of the blob whose length byte stands at heap offset `ref`.
Resolved<ByteSpan> ResolveBlob(ByteSpan heap, std::uint32_t ref);
// The 16 bytes of GUID entry `ref` (1-based).
Resolved<ByteSpan> ResolveGuid(ByteSpan heap, std::uint32_t ref);

// One text of the string heap, found by splitting it at its zero bytes.
struct StringEntry {
  std::uint32_t at = 0;  // heap offset of the first character
  std::string_view text;
};

// The string heap's texts in order; bytes behind the last zero byte form no
// text.
std::vector<StringEntry> WalkStringHeap(ByteSpan heap);

// One entry of the blob heap, found by walking it from offset 0.
struct BlobEntry {
  std::uint32_t at = 0;  // heap offset of the length byte
  ByteSpan data;
};

// The blob heap's entries in order. Stops with a finding where an entry runs
// past the heap or has a length byte of 128 or more (a length form this
// format does not use).
std::vector<BlobEntry> WalkBlobHeap(ByteSpan heap, std::uint32_t file_offset, Findings& findings);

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
