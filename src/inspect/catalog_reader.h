#pragma once

// A bounds-checked reader of catalog files. It takes any bytes and turns them
// into plain records: the head, the stream directory, the schema, the three
// heaps and the table streams with their rows and hash blocks. Every read goes
// through a FileView and is checked; what it cannot read it reports as a
// finding that says where and why, and it reads on wherever the rest still
// makes sense. It judges no rule beyond what reading needs: the validator
// (validate.h) judges the records.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "format/catalog_format.h"
#include "inspect/file_view.h"
#include "inspect/findings.h"
#include "inspect/heap_reader.h"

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

// The bytes of row `row`, or nothing when the row is not one of the rows read.
std::optional<ByteSpan> RowBytes(const TableStream& table, std::uint32_t row);

// The value of a column in a row: 32 bits for a 4-byte column, 16 bits for a
// 2-byte one. Empty when the row is not one of the rows read, the column does
// not lie inside the record, or its width is neither 2 nor 4.
std::optional<std::uint32_t> ReadCell(const TableStream& table, std::uint32_t row,
                                      const ColumnDescriptor& column);

// The link of a stored index in a row; empty when the row is not one of the
// rows read or the link does not lie inside the record.
std::optional<std::uint16_t> ReadLink(const TableStream& table, std::uint32_t row,
                                      const IndexDescriptor& index);

// The hash blocks behind the rows, in stream order: as many as the head counts
// and the stream holds, at most MaxHashBlocks.
std::vector<HashBlock> ReadHashBlocks(const TableStream& table);

// Why a reference into "#Strings" cannot resolve in a file without it.
Resolved<std::string_view> NoStringHeap(std::uint32_t ref);

// The text that a cell's string reference `ref` refers to, through the heap's
// text ends.
inline Resolved<std::string_view> ResolveString(const Catalog& catalog, std::uint32_t ref) {
  if (!catalog.strings) return NoStringHeap(ref);
  return ResolveString(*catalog.strings, catalog.text_end, ref);
}
