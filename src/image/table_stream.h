/*
 * Writes one table's stream into a ByteWriter. EncodeTableStream writes the header, then one
 * record per row: it grows the buffer to the full record size first and then stores each cell at
 * its column's record offset. It then calls AppendHashIndex once for each stored index and pads
 * the whole stream. CellReference turns string, blob and GUID cells into 16-bit references through
 * HeapContents. AppendHashIndex must run after the records exist, because it writes each row's
 * link into the records already appended.
 */
#pragma once

// A table stream: TableStreamHeader, one record per row laid out by the
// table's description, one HashIndexBlock per stored index, zero fill to a
// multiple of 4. Each stored index links the rows of a bucket from the highest
// row down, and its block holds the head of every bucket.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "format/byte_writer.h"
#include "format/catalog_format.h"
#include "format/catalog_hash.h"
#include "format/description_check.h"
#include "format/guid.h"
#include "format/layout.h"
#include "format/little_endian.h"
#include "format/record_codec.h"
#include "image/guid_heap.h"
#include "image/string_heap.h"
#include "image/table_content.h"
#include "image/table_description.h"

// What cells refer to: the stored texts, each blob's reference by its place in
// the list of blobs, and the GUID heap's entries.
struct HeapContents {
  // StringRefOf looks each cell's text up in this list to find the reference it stores.
  std::span<const std::string_view> texts;
  // Indexed by a blob cell's `blob` number, which must be below this vector's size.
  std::vector<std::uint16_t> blob_refs;
  // GUID cells number their entries from 1, so entry n is element n - 1.
  std::vector<Guid> guid_entries;
};

// The 16-bit reference that a string, blob or GUID cell holds.
constexpr std::uint16_t CellReference(const Cell& cell, const ColumnDescriptor& column,
                                      const HeapContents& heaps) {
  // An absent cell is allowed only in a nullable column, and it stores NoValue whatever the
  // column's type.
  if (cell.kind == CellKind::Absent) {
    Require((column.flags & ColumnFlagNullable) != 0,
            "a cell holds no value in a column that must hold one");
    return NoValue;
  }
  switch (column.type) {
    case ColumnType::StringRef:
      Require(cell.kind == CellKind::Text, "a string column holds a cell that is not a text");
      // A limit of NoValue means the column has no length limit.
      Require(column.limit == NoValue || cell.text.size() <= column.limit,
              "a text is longer than its column's limit");
      return StringRefOf(heaps.texts, cell.text);
    case ColumnType::BlobRef:
      Require(cell.kind == CellKind::Blob && cell.blob < heaps.blob_refs.size(),
              "a blob column holds a cell that is not a blob");
      return heaps.blob_refs[cell.blob];
    case ColumnType::GuidRef:
      Require(cell.kind == CellKind::Guid, "a GUID column holds a cell that is not a GUID");
      // Both the entry number and the cell's text must agree: the text, parsed as a GUID, must
      // equal the entry it names.
      Require(cell.guid_entry >= 1 && cell.guid_entry <= heaps.guid_entries.size(),
              "a GUID cell names an entry that the GUID heap does not have");
      Require(heaps.guid_entries[cell.guid_entry - 1u] == GuidFromText(cell.text),
              "a GUID cell's value differs from the GUID in its entry");
      return cell.guid_entry;
    // Number32 cells hold no reference; EncodeTableStream stores them directly and never sends
    // them here.
    case ColumnType::Number32:
      break;
  }
  Require(false, "a column has an unknown type");
  return NoValue;
}

// ColumnHash of a key cell, by its column's type.
constexpr std::uint32_t KeyCellHash(const Cell& cell) {
  // Dispatches on the cell's kind. A GUID cell is hashed as the parsed GUID, not as its text.
  switch (cell.kind) {
    case CellKind::Number:
      return ColumnHash(cell.number);
    case CellKind::Text:
      return ColumnHash(cell.text);
    case CellKind::Guid:
      return ColumnHash(GuidFromText(cell.text));
    default:
      Require(false, "a key cell of a stored index holds no number, text or GUID");
      return 0;
  }
}

// Links the rows of one stored index, whose records begin at `rows_at` in
// `out`, and appends its block.
constexpr void AppendHashIndex(ByteWriter& out, const IndexDescriptor& index, const TableRows& rows,
                               std::size_t rows_at, std::size_t record_size) {
  Require(index.bucket_count > 0, "a stored index has no buckets");
  // 256 slots hold every possible 8-bit bucket count; only the first bucket_count are used, and
  // each starts as NoValue, an empty bucket.
  std::array<std::uint16_t, 256> heads{};
  for (std::size_t b = 0; b < index.bucket_count; ++b) heads[b] = NoValue;
  for (std::size_t r = 0; r < rows.row_count; ++r) {
    std::array<std::uint32_t, MaxIndexKeys> column_hashes{};
    for (std::size_t k = 0; k < index.key_count; ++k) {
      // Cells are stored row-major, and key ordinals count from 1, hence the - 1.
      column_hashes[k] = KeyCellHash(rows.cells[r * rows.column_count + KeyOrdinal(index, k) - 1]);
    }
    // Example with 3 buckets: rows 0 and 2 both land in bucket 1. Row 0's link gets NoValue and
    // becomes the head. Row 2's link then gets 0 and becomes the head, so the chain runs 2 → 0 →
    // end.
    const std::uint32_t bucket = KeyHash(column_hashes) % index.bucket_count;
    StoreLittleEndian(out.buffer, rows_at + r * record_size + index.link_offset, heads[bucket]);
    heads[bucket] = static_cast<std::uint16_t>(r);
  }
  // The block's start is kept so that the padding below is measured from it.
  const std::size_t block = out.size;
  AppendRecord(out, HashIndexBlock{.bucket_count = index.bucket_count,
                                   .kind = index.kind,
                                   .ordinal = index.ordinal,
                                   .tag = IndexTag});
  for (std::size_t b = 0; b < index.bucket_count; ++b) AppendLittleEndian(out, heads[b]);
  // Extends the block to its full HashIndexBlockSize past the bucket heads.
  PadTo(out, block + HashIndexBlockSize(index.bucket_count));
}

constexpr void EncodeTableStream(ByteWriter& out, const TableDescription& d, const TableRows& rows,
                                 const HeapContents& heaps) {
  const TableDescriptor& table = d.table;
  Require(rows.column_count == table.column_count, "a table's rows have the wrong column count");
  // Links and bucket heads are 16-bit and NoValue ends a chain, so every row number must stay
  // below NoValue.
  Require(rows.row_count < NoValue, "a table has too many rows for 16-bit links");
  const bool has_bit_area = table.bit_area_offset != NoBitArea;
  // Bit areas are required exactly when the description places a bit area, one per row.
  Require(has_bit_area == (rows.bit_areas.size() == rows.row_count),
          "bit areas are given for a table without one, or missing");
  const std::span<const IndexDescriptor> indexes(d.indexes.data(), table.index_count);
  // The header counts only the indexes that get a hash block.
  const auto stored = static_cast<std::uint16_t>(StoredIndexCount(indexes));

  const std::size_t start = out.size;
  AppendRecord(out, TableStreamHeader{.row_count = static_cast<std::uint32_t>(rows.row_count),
                                      .record_size = table.record_size,
                                      .hash_block_count = stored});
  // Row r's record lies at rows_at + r * record_size; AppendHashIndex relies on this to find link
  // fields.
  const std::size_t rows_at = out.size;
  for (std::size_t r = 0; r < rows.row_count; ++r) {
    const std::size_t record = out.size;
    // The record is grown to its full size before any cell is stored, so every store lands inside
    // the buffer.
    PadTo(out, record + table.record_size);
    for (std::size_t c = 0; c < table.column_count; ++c) {
      const ColumnDescriptor& column = d.columns[c];
      const Cell& cell = rows.cells[r * rows.column_count + c];
      const std::size_t at = record + column.record_offset;
      if (column.type == ColumnType::Number32) {
        Require(cell.kind == CellKind::Number,
                "a Number32 column holds a cell that is not a number");
        StoreLittleEndian(out.buffer, at, cell.number);
      } else {
        StoreLittleEndian(out.buffer, at, CellReference(cell, column, heaps));
      }
    }
    if (has_bit_area) {
      // The row's BitAreaSize bytes are copied as given, starting at the description's bit area
      // offset.
      for (std::size_t i = 0; i < BitAreaSize; ++i) {
        out.buffer[record + table.bit_area_offset + i] = rows.bit_areas[r][i];
      }
    }
  }
  for (const IndexDescriptor& index : indexes) {
    if (IsStoredIndex(index.kind)) AppendHashIndex(out, index, rows, rows_at, table.record_size);
  }
  // Padding counts from this stream's start, not from the writer's start, so the stream's own
  // length becomes a multiple of 4.
  PadTo(out, start + RoundUp(out.size - start, 4));
}
