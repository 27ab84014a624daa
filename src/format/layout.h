#pragma once

// The layout rules of the catalog format: where things go and how large they
// are, every size taken from the record types. The encoder places what it
// writes by these functions and the reader finds and checks what it reads by
// the same ones.
//
//   directory entry   StreamEntry, then the name field: the name, one zero
//                     byte, zero bytes up to a multiple of 4
//   "#Schema"         SchemaPrefix, its count of prefix bytes, filler to a
//                     multiple of 4; the body: SchemaHeader, one 32-bit body
//                     offset per table, the descriptions
//   description       TableDescriptor, its ColumnDescriptors, its
//                     IndexDescriptors
//   record            Number32 columns, 2-byte columns, a link per stored
//                     index, the bit area, padding (LayOutRecord)
//   table stream      TableStreamHeader, the records, one HashIndexBlock per
//                     stored index, zero fill to a multiple of 4
//   "#Blob"           each blob's data at a multiple of 4

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "format/catalog_format.h"

template <std::unsigned_integral T>
constexpr T RoundUp(T value, std::type_identity_t<T> multiple) {
  return (value + multiple - 1) / multiple * multiple;
}

// ---------------------------------------------------------------------------
// Container

constexpr std::size_t StreamNameFieldSize(std::size_t name_length) {
  return RoundUp(name_length + 1, 4);
}

constexpr std::size_t DirectoryEntrySize(std::size_t name_length) {
  return RecordSize<StreamEntry> + StreamNameFieldSize(name_length);
}

// A stream's name, held by value so that computed names need no storage.
struct StreamName {
  std::array<char, 16> chars{};
  std::size_t length = 0;

  constexpr std::string_view View() const { return std::string_view(chars.data(), length); }
};

// Table stream k: "3_" and k in decimal, without leading zeros.
constexpr StreamName TableStreamName(std::size_t table) {
  StreamName name;
  for (const char c : TableStreamNamePrefix) name.chars[name.length++] = c;
  std::size_t place = 1;
  while (table / place >= 10) place *= 10;
  for (; place > 0; place /= 10) {
    name.chars[name.length++] = static_cast<char>('0' + table / place % 10);
  }
  return name;
}
static_assert(TableStreamName(0).View() == "3_0" && TableStreamName(12).View() == "3_12");

// The same as a string, for callers at run time.
inline std::string TableStreamNameText(std::size_t table) {
  return std::string(TableStreamName(table).View());
}

// ---------------------------------------------------------------------------
// Schema stream

// Stream offset of SchemaHeader: behind the prefix count, `prefix_count`
// prefix bytes and the filler.
constexpr std::uint64_t SchemaBodyStart(std::uint64_t prefix_count) {
  return RoundUp(RecordSize<SchemaPrefix> + prefix_count, 4);
}

// Body offset of the first description: behind SchemaHeader and the table of
// 32-bit description offsets.
constexpr std::size_t FirstDescriptionOffset(std::size_t table_count) {
  return RecordSize<SchemaHeader> + sizeof(std::uint32_t) * table_count;
}

constexpr std::size_t DescriptionSize(std::size_t column_count, std::size_t index_count) {
  return RecordSize<TableDescriptor> + RecordSize<ColumnDescriptor> * column_count +
         RecordSize<IndexDescriptor> * index_count;
}

// The table flags: TableFlagAlways, and TableFlagSoleKey when the first index
// has the sole-key kind.
constexpr std::uint8_t TableFlags(std::span<const IndexDescriptor> indexes) {
  const bool sole_key = !indexes.empty() && indexes[0].kind == IndexKindSoleKeyIndex;
  return static_cast<std::uint8_t>(TableFlagAlways | (sole_key ? TableFlagSoleKey : 0));
}

// Where a record's bit area begins and how long the record is.
struct RecordLayout {
  std::uint16_t bit_area_offset = NoBitArea;
  std::uint16_t record_size = 0;
};

// Lays out one table's record and sets the record offset of every column and
// the link offset of every index: Number32 columns first, then the 2-byte
// columns, each group in ordinal order; then a link field per stored index;
// then the bit area, when a column has a bit number. The record size is the
// offset reached, rounded up to 4 when the record holds a Number32 column or a
// bit area, else to 2. Indexes that are not stored get link offsets from
// 4 × (column count) on, 4 apart, outside the record.
constexpr RecordLayout LayOutRecord(std::span<ColumnDescriptor> columns,
                                    std::span<IndexDescriptor> indexes) {
  std::size_t offset = 0;
  bool has_number = false;
  bool has_bit = false;
  for (const bool four_bytes : {true, false}) {
    for (ColumnDescriptor& column : columns) {
      if ((column.type == ColumnType::Number32) != four_bytes) continue;
      column.record_offset = static_cast<std::uint16_t>(offset);
      offset += ColumnWidth(column.type);
      has_number = has_number || four_bytes;
    }
  }
  for (IndexDescriptor& index : indexes) {
    if (!IsStoredIndex(index.kind)) continue;
    index.link_offset = static_cast<std::uint16_t>(offset);
    offset += sizeof(std::uint16_t);
  }
  for (const ColumnDescriptor& column : columns)
    has_bit = has_bit || column.bit_number != NoBitNumber;
  RecordLayout layout;
  if (has_bit) {
    layout.bit_area_offset = static_cast<std::uint16_t>(offset);
    offset += BitAreaSize;
  }
  layout.record_size = static_cast<std::uint16_t>(RoundUp(offset, has_number || has_bit ? 4 : 2));
  std::size_t unstored = 4 * columns.size();
  for (IndexDescriptor& index : indexes) {
    if (IsStoredIndex(index.kind)) continue;
    index.link_offset = static_cast<std::uint16_t>(unstored);
    unstored += 4;
  }
  return layout;
}

// ---------------------------------------------------------------------------
// Table streams and heaps

// File offset of row `row` in a table stream that begins at `stream_offset`.
constexpr std::uint64_t RowOffset(std::uint64_t stream_offset, std::uint32_t row,
                                  std::uint16_t record_size) {
  return stream_offset + RecordSize<TableStreamHeader> + std::uint64_t{row} * record_size;
}

constexpr std::size_t HashIndexBlockSize(std::size_t bucket_count) {
  return RoundUp(RecordSize<HashIndexBlock> + sizeof(std::uint16_t) * bucket_count, 4);
}

// Where the length byte of the next blob goes in a blob heap of `heap_size`
// bytes: one below a multiple of 4, so that the data begin on one; a filler
// entry takes the bytes before it. A reference that is already such a place
// is its own result.
constexpr std::size_t NextBlobReference(std::size_t heap_size) {
  return RoundUp(heap_size + 1, 4) - 1;
}
