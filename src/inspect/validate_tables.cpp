// The table streams: each head against its table's description, the hash
// blocks against the stored indexes, the stream's length and fill, every
// cell's reference into its heap, and every link and bucket head against what
// the hash rule gives from the rows.

#include <algorithm>
#include <array>

#include "format/catalog_hash.h"
#include "format/layout.h"
#include "format/record_codec.h"
#include "inspect/validate_parts.h"
#include "inspect/value_text.h"

namespace {

bool AllZero(ByteSpan bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0; });
}

// One cell of a table; its Place is made only for a finding.
struct Cell {
  const TableStream& table;
  std::uint32_t table_number;
  std::uint32_t row;
  const ColumnDescriptor& column;
};

Place Where(const Cell& cell) {
  return CellPlace(cell.table, cell.table_number, cell.row, cell.column);
}

void NoteUse(HeapUse& use, std::size_t at, const Cell& cell) {
  if (at >= use.referenced.size()) return;
  if (use.referenced[at] == 0)
    use.first_cell[at] = CellRef{cell.table_number, cell.row, cell.column.ordinal};
  use.referenced[at] = 1;
}

void Prepare(HeapUse& use, std::size_t size) {
  use.referenced.assign(size, 0);
  use.first_cell.assign(size, CellRef{});
}

// What a table check needs besides the table itself.
struct Context {
  const Catalog& catalog;
  const std::vector<std::int32_t>& blob_entry_at;  // entry number by heap offset, -1 elsewhere
  CellUse& use;
  Findings& findings;
};

void CheckString(Context& cx, const Cell& cell, std::uint32_t ref) {
  const ColumnDescriptor& column = cell.column;
  if (!cx.catalog.strings) return;
  const Resolved<std::string_view> text = ResolveString(*cx.catalog.strings, ref);
  if (!text.error.empty()) {
    AddFinding(cx.findings, Where(cell), text.error);
    return;
  }
  if (ref != 0 && text.value.empty()) {
    AddFinding(cx.findings, Where(cell),
               "string reference " + Decimal(ref) +
                   " lands on the zero byte that ends a text; the empty string is reference 0");
    return;
  }
  if (column.limit != NoValue && text.value.size() > column.limit) {
    AddFinding(cx.findings, Where(cell),
               "the text has " + Decimal(text.value.size()) +
                   " characters, more than the column's limit of " + Decimal(column.limit));
  }
  NoteUse(cx.use.strings, ref, cell);
}

void CheckBlob(Context& cx, const Cell& cell, std::uint32_t ref) {
  const ColumnDescriptor& column = cell.column;
  if (!cx.catalog.blobs) return;
  const Resolved<ByteSpan> blob = ResolveBlob(*cx.catalog.blobs, ref);
  if (!blob.error.empty()) {
    AddFinding(cx.findings, Where(cell), blob.error);
    return;
  }
  const std::int32_t entry = ref < cx.blob_entry_at.size() ? cx.blob_entry_at[ref] : -1;
  if (entry < 0) {
    AddFinding(cx.findings, Where(cell),
               "blob reference " + Decimal(ref) + " is not the length byte of a blob entry");
  } else if (blob.value.empty()) {
    AddFinding(cx.findings, Where(cell), "blob reference " + Decimal(ref) + " is the empty blob");
  } else if (AllZero(blob.value)) {
    AddFinding(cx.findings, Where(cell), "blob reference " + Decimal(ref) + " is a filler entry");
  } else if (NextBlobReference(ref) != ref) {
    AddFinding(cx.findings, Where(cell),
               "the data of the blob at " + Decimal(ref) + " begin at " + Decimal(ref + 1) +
                   ", not at a multiple of 4");
  }
  if (column.limit != NoValue && blob.value.size() > column.limit) {
    AddFinding(cx.findings, Where(cell),
               "the blob has " + Decimal(blob.value.size()) +
                   " bytes, more than the column's limit of " + Decimal(column.limit));
  }
  NoteUse(cx.use.blobs, ref, cell);
}

void CheckCell(Context& cx, const TableStream& table, std::uint32_t t, std::uint32_t row,
               const ColumnDescriptor& column, std::uint32_t value) {
  if (column.type == ColumnType::Number32) return;
  const Cell cell{table, t, row, column};
  if (value == NoValue) {
    if ((column.flags & ColumnFlagNullable) == 0) {
      AddFinding(cx.findings, Where(cell),
                 "the cell holds no value, but the column is not flagged 0x01");
    }
    return;
  }
  switch (column.type) {
    case ColumnType::StringRef:
      CheckString(cx, cell, value);
      break;
    case ColumnType::BlobRef:
      CheckBlob(cx, cell, value);
      break;
    case ColumnType::GuidRef:
      if (!cx.catalog.guids) break;
      if (const Resolved<ByteSpan> guid = ResolveGuid(*cx.catalog.guids, value);
          !guid.error.empty()) {
        AddFinding(cx.findings, Where(cell), guid.error);
      } else {
        NoteUse(cx.use.guids, value, cell);
      }
      break;
    default:
      break;  // the schema check reports the unknown type
  }
}

// ColumnHash of a key cell, or why the hash rule does not give one.
Resolved<std::uint32_t> KeyCellHash(const Catalog& catalog, const TableStream& table,
                                    std::uint32_t row, const ColumnDescriptor& column) {
  const std::optional<std::uint32_t> cell = ReadCell(table, row, column);
  if (!cell) return {0, "the cell lies outside the record"};
  if (column.type == ColumnType::Number32) return {ColumnHash(*cell), {}};
  if (*cell == NoValue) return {0, "the key cell holds no value"};
  if (column.type == ColumnType::GuidRef && catalog.guids) {
    const Resolved<ByteSpan> guid = ResolveGuid(*catalog.guids, *cell);
    if (!guid.error.empty()) return {0, guid.error};
    return {ColumnHash(LoadField<Guid>(guid.value, 0)), {}};
  }
  if (column.type == ColumnType::StringRef && catalog.strings) {
    const Resolved<std::string_view> text = ResolveString(*catalog.strings, *cell);
    if (!text.error.empty()) return {0, text.error};
    return {ColumnHash(text.value), {}};
  }
  return {0, "the hash rule covers GUID, number and string keys only"};
}

// The links and heads of one stored index against the hash rule. Where a row
// cannot be hashed, the chains are still walked for their shape.
void CheckIndexHash(Context& cx, const TableStream& table, std::uint32_t t,
                    const TableSchema& schema, const IndexDescriptor& index,
                    const HashBlock& block) {
  if (index.bucket_count == 0 || index.key_count == 0 || index.key_count > MaxIndexKeys) return;
  if (std::uint32_t{index.link_offset} + 2 > table.head.record_size) return;
  for (std::size_t k = 0; k < index.key_count; ++k) {
    if (KeyOrdinal(index, k) == 0 || KeyOrdinal(index, k) > schema.columns.size()) return;
    const ColumnType type = schema.columns[KeyOrdinal(index, k) - 1u].type;
    if ((type == ColumnType::GuidRef && !cx.catalog.guids) ||
        (type == ColumnType::StringRef && !cx.catalog.strings)) {
      WalkChains(table, t, index, block, cx.findings);  // the reader said why the heap is missing
      return;
    }
  }
  std::vector<std::uint16_t> heads(index.bucket_count, NoValue);
  for (std::uint32_t row = 0; row < table.head.row_count; ++row) {
    std::array<std::uint32_t, MaxIndexKeys> hashes{};
    for (std::size_t k = 0; k < index.key_count; ++k) {
      const ColumnDescriptor& column = schema.columns[KeyOrdinal(index, k) - 1u];
      const Resolved<std::uint32_t> hash = KeyCellHash(cx.catalog, table, row, column);
      if (!hash.error.empty()) {
        Place place = CellPlace(table, t, row, column);
        place.index = index.ordinal;
        AddFinding(cx.findings, place,
                   "key column " + Decimal(column.ordinal) + " cannot be hashed (" + hash.error +
                       "); its chains are checked for shape only");
        WalkChains(table, t, index, block, cx.findings);
        return;
      }
      hashes[k] = hash.value;
    }
    const std::uint32_t bucket =
        KeyHash(std::span(hashes).first(index.key_count)) % index.bucket_count;
    const std::uint16_t link = *ReadLink(table, row, index);
    if (link != heads[bucket]) {
      Place place = RowPlace(table, t, row);
      *place.offset += index.link_offset;
      place.index = index.ordinal;
      AddFinding(
          cx.findings, place,
          "the link is " + (link == NoValue ? std::string("none") : "row " + Decimal(link)) +
              ", but the hash rule puts the row in bucket " + Decimal(bucket) + " behind " +
              (heads[bucket] == NoValue ? std::string("no row") : "row " + Decimal(heads[bucket])));
    }
    heads[bucket] = static_cast<std::uint16_t>(row);
  }
  for (std::size_t b = 0; b < std::min(heads.size(), block.heads.size()); ++b) {
    if (block.heads[b] == heads[b]) continue;
    Place place = StreamPlace(
        table.name, block.file_offset + static_cast<std::uint32_t>(RecordSize<HashIndexBlock> +
                                                                   sizeof(std::uint16_t) * b));
    place.table = t;
    place.index = index.ordinal;
    const auto row_text = [](std::uint16_t r) {
      return r == NoValue ? std::string("none") : "row " + Decimal(r);
    };
    AddFinding(cx.findings, place,
               "the head of bucket " + Decimal(b) + " is " + row_text(block.heads[b]) +
                   ", the hash rule gives " + row_text(heads[b]));
  }
}

void CheckBlocks(Context& cx, const TableStream& table, std::uint32_t t,
                 const TableSchema& schema) {
  std::vector<const IndexDescriptor*> stored;
  for (const IndexDescriptor& index : schema.indexes) {
    if (IsStoredIndex(index.kind)) stored.push_back(&index);
  }
  if (table.head.hash_block_count != stored.size()) {
    AddFinding(cx.findings, TablePlace(table, t),
               "the head counts " + Decimal(table.head.hash_block_count) +
                   " hash blocks, but the table has " + Decimal(stored.size()) + " stored indexes");
  }
  for (std::size_t b = 0; b < std::min(stored.size(), table.blocks.size()); ++b) {
    const HashBlock& block = table.blocks[b];
    const IndexDescriptor& index = *stored[b];
    Place place = StreamPlace(table.name, block.file_offset);
    place.table = t;
    place.index = index.ordinal;
    const std::string what = "hash block " + Decimal(b + 1);
    const auto equal = [&](std::uint64_t actual, std::uint64_t expected, const char* field) {
      if (actual != expected) {
        AddFinding(cx.findings, place,
                   what + ": " + field + " is " + Decimal(actual) + ", index " +
                       Decimal(index.ordinal) + " gives " + Decimal(expected));
      }
    };
    equal(block.block.bucket_count, index.bucket_count, "the bucket count");
    equal(block.block.kind, index.kind, "the kind");
    equal(block.block.ordinal, index.ordinal, "the index ordinal");
    if (block.block.tag != IndexTag) AddFinding(cx.findings, place, what + ": the tag is not 0x58");
    if (!AllZero(block.fill))
      AddFinding(cx.findings, place, what + ": the fill behind the heads is not zero");
    if (table.rows_read) CheckIndexHash(cx, table, t, schema, index, block);
  }
}

// The stream holds exactly its head, rows and blocks, zero-filled to 4.
void CheckLength(Context& cx, const TableStream& table, std::uint32_t t) {
  if (!table.rows_read || !table.blocks_read) return;
  const std::size_t used = table.stream.size() - table.fill.size();
  const std::uint64_t expected = RoundUp(used, 4);
  if (table.stream.size() != expected) {
    AddFinding(cx.findings, TablePlace(table, t),
               "the stream has " + Decimal(table.stream.size()) +
                   " bytes; its head, rows and hash blocks take " + Decimal(used) +
                   ", filled to a multiple of 4: " + Decimal(expected));
  } else if (!AllZero(table.fill)) {
    AddFinding(cx.findings,
               StreamPlace(table.name, table.file_offset + static_cast<std::uint32_t>(used)),
               "the fill at the end of the stream is not zero");
  }
}

// Returns whether every cell of the table was read.
bool CheckTable(Context& cx, const TableStream& table, std::uint32_t t, const TableSchema& schema) {
  if (table.head.record_size != schema.table.record_size) {
    AddFinding(cx.findings, TablePlace(table, t),
               "the head's record size " + Decimal(table.head.record_size) +
                   " differs from the schema's " + Decimal(schema.table.record_size));
  }
  CheckBlocks(cx, table, t, schema);
  CheckLength(cx, table, t);
  if (!table.rows_read) return false;
  bool complete = true;
  for (const ColumnDescriptor& column : schema.columns) {
    if (table.head.row_count == 0) break;
    if (!ReadCell(table, 0, column)) {
      Place place = TablePlace(table, t);
      place.column = column.ordinal;
      AddFinding(cx.findings, place,
                 "the column (record offset " + Decimal(column.record_offset) + ", width " +
                     Decimal(column.width) + ") does not lie inside the " +
                     Decimal(table.head.record_size) + "-byte record");
      complete = false;
      continue;
    }
    for (std::uint32_t row = 0; row < table.head.row_count; ++row) {
      CheckCell(cx, table, t, row, column, *ReadCell(table, row, column));
    }
  }
  return complete;
}

}  // namespace

CellUse ValidateTables(const Catalog& catalog, const std::vector<BlobEntry>& blob_entries,
                       Findings& findings) {
  CellUse use;
  if (catalog.strings) Prepare(use.strings, catalog.strings->size());
  if (catalog.blobs) Prepare(use.blobs, catalog.blobs->size());
  if (catalog.guids) Prepare(use.guids, catalog.guids->size() / GuidSize + 1);
  std::vector<std::int32_t> blob_entry_at(catalog.blobs ? catalog.blobs->size() : 0, -1);
  for (std::size_t e = 0; e < blob_entries.size(); ++e) {
    blob_entry_at[blob_entries[e].at] = static_cast<std::int32_t>(e);
  }
  if (!catalog.schema) return use;
  Context cx{catalog, blob_entry_at, use, findings};
  use.complete = catalog.tables.size() == catalog.schema->tables.size();
  for (std::uint32_t t = 0; t < catalog.tables.size(); ++t) {
    if (!catalog.tables[t] || !catalog.schema->tables[t]) {
      use.complete = false;
      continue;
    }
    use.complete =
        CheckTable(cx, *catalog.tables[t], t, *catalog.schema->tables[t]) && use.complete;
  }
  return use;
}
