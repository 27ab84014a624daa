// The table streams: each head against its table's description, the hash
// blocks against the stored indexes, the stream's length and fill, every
// cell's reference into its heap, and every link and bucket head against what
// the hash rule gives from the rows.
//
// The work stays proportional to the file: a stream whose bytes overlap the
// stream of a table checked before is not checked again, a column whose record
// bytes overlap an earlier column's has its cells left unchecked, and so has a
// stored index whose link overlaps an earlier one; each of these is a
// finding. String keys are hashed once per reference.

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>

#include "format/catalog_hash.h"
#include "format/layout.h"
#include "format/record_codec.h"
#include "inspect/byte_ranges.h"
#include "inspect/heap_reader.h"
#include "inspect/validate_parts.h"
#include "inspect/value_text.h"

namespace {

// The cell being checked: where it is, with the table stream and the column
// that it is read through. Its Place is made only for a finding.
struct CheckedCell {
  const TableStream& table;
  const ColumnDescriptor& column;
  CellRef ref;
};

Place Where(const CheckedCell& cell) {
  return CellPlace(cell.table, cell.ref.table, cell.ref.row, cell.column);
}

void NoteUse(HeapUse& use, std::size_t at, const CheckedCell& cell) {
  if (at >= use.referenced.size()) return;
  if (!use.referenced[at]) use.first_cell[at] = cell.ref;
  use.referenced[at] = true;
}

void Prepare(HeapUse& use, std::size_t size) {
  const std::size_t reach = std::min<std::size_t>(size, ReferenceReach);
  use.referenced.assign(reach, false);
  use.first_cell.assign(reach, CellRef{});
}

// String columns have limits of at most 1,024 characters; a key text longer
// than its column's limit, or than this, is not hashed.
constexpr std::size_t LongestKeyText = 1024;

// The ColumnHash of the text at each string reference, computed once.
struct TextHashes {
  std::vector<std::uint32_t> hash;
  std::vector<bool> known;
};

// Which columns and stored indexes of a description have their cells and
// links checked: those whose record bytes no earlier one has taken.
struct CheckPlan {
  std::vector<std::uint32_t> columns;          // positions in the description's columns
  std::vector<const IndexDescriptor*> stored;  // every stored index, in ordinal order
  std::vector<bool> link_checked;              // per entry of `stored`
  bool all_columns = true;
};

// What a table check needs besides the table itself.
struct Context {
  const Catalog& catalog;
  CellUse& use;
  Findings& findings;
  TextHashes text_hashes;
  ByteRanges checked_streams;                        // of tables checked so far
  std::map<std::uint32_t, std::uint32_t> stream_of;  // start of a checked stream -> its table
  std::map<std::uint32_t, CheckPlan> plans;          // by the description's first table
};

void CheckString(Context& cx, const CheckedCell& cell, std::uint32_t ref) {
  const ColumnDescriptor& column = cell.column;
  if (!cx.catalog.strings) return;
  const Resolved<std::string_view> text = ResolveString(cx.catalog, ref);
  if (!text.error.empty()) {
    AddFinding(cx.findings, Where(cell), text.error);
    return;
  }
  if (ref != 0 && text.value.empty()) {
    AddFinding(cx.findings, Where(cell), [&] {
      return "string reference " + Decimal(ref) +
             " lands on the zero byte that ends a text; the empty string is reference 0";
    });
    return;
  }
  if (column.limit != NoValue && text.value.size() > column.limit) {
    AddFinding(cx.findings, Where(cell), [&] {
      return "the text has " + Decimal(text.value.size()) +
             " characters, more than the column's limit of " + Decimal(column.limit);
    });
  }
  NoteUse(cx.use.strings, ref, cell);
}

void CheckBlob(Context& cx, const CheckedCell& cell, std::uint32_t ref) {
  const ColumnDescriptor& column = cell.column;
  if (!cx.catalog.blobs) return;
  const Resolved<ByteSpan> blob = ResolveBlob(*cx.catalog.blobs, ref);
  if (!blob.error.empty()) {
    AddFinding(cx.findings, Where(cell), blob.error);
    return;
  }
  const std::vector<bool>& starts = cx.catalog.blob_entry_starts;
  const bool entry = ref < starts.size() && starts[ref];
  if (!entry) {
    AddFinding(cx.findings, Where(cell), [&] {
      return "blob reference " + Decimal(ref) + " is not the length byte of a blob entry";
    });
  } else if (blob.value.empty()) {
    AddFinding(cx.findings, Where(cell),
               [&] { return "blob reference " + Decimal(ref) + " is the empty blob"; });
  } else if (AllZero(blob.value)) {
    AddFinding(cx.findings, Where(cell),
               [&] { return "blob reference " + Decimal(ref) + " is a filler entry"; });
  } else if (NextBlobReference(ref) != ref) {
    AddFinding(cx.findings, Where(cell), [&] {
      return "the data of the blob at " + Decimal(ref) + " begin at " + Decimal(ref + 1) +
             ", not at a multiple of 4";
    });
  }
  if (column.limit != NoValue && blob.value.size() > column.limit) {
    AddFinding(cx.findings, Where(cell), [&] {
      return "the blob has " + Decimal(blob.value.size()) +
             " bytes, more than the column's limit of " + Decimal(column.limit);
    });
  }
  NoteUse(cx.use.blobs, ref, cell);
}

void CheckCell(Context& cx, const TableStream& table, std::uint32_t t, std::uint32_t row,
               const ColumnDescriptor& column, std::uint32_t value) {
  if (column.type == ColumnType::Number32) return;
  const CheckedCell cell{table, column, CellRef{t, row, column.ordinal}};
  if (value == NoValue) {
    if ((column.flags & ColumnFlagNullable) == 0) {
      AddFinding(cx.findings, Where(cell), [] {
        return std::string("the cell holds no value, but the column is not flagged 0x01");
      });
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
      if (Resolved<ByteSpan> guid = ResolveGuid(*cx.catalog.guids, value); !guid.error.empty()) {
        AddFinding(cx.findings, Where(cell), std::move(guid.error));
      } else {
        NoteUse(cx.use.guids, value, cell);
      }
      break;
    default:
      break;  // the schema check reports the unknown type
  }
}

// ColumnHash of a key cell, or why the hash rule does not give one.
Resolved<std::uint32_t> KeyCellHash(Context& cx, const TableStream& table, std::uint32_t row,
                                    const ColumnDescriptor& column) {
  const Catalog& catalog = cx.catalog;
  const std::optional<std::uint32_t> cell = ReadCell(table, row, column);
  if (!cell) return {0, "the cell lies outside the record"};
  if (column.type == ColumnType::Number32) return {ColumnHash(*cell), {}};
  if (*cell == NoValue) return {0, "the key cell holds no value"};
  if (column.type == ColumnType::GuidRef && catalog.guids) {
    Resolved<ByteSpan> guid = ResolveGuid(*catalog.guids, *cell);
    if (!guid.error.empty()) return {0, std::move(guid.error)};
    const std::optional<Guid> value = ReadField<Guid>(guid.value, 0);
    if (!value) return {0, "the GUID entry has fewer than " + Decimal(GuidSize) + " bytes"};
    return {ColumnHash(*value), {}};
  }
  if (column.type == ColumnType::StringRef && catalog.strings) {
    Resolved<std::string_view> text = ResolveString(catalog, *cell);
    if (!text.error.empty()) return {0, std::move(text.error)};
    const std::size_t longest = std::min<std::size_t>(column.limit, LongestKeyText);
    if (text.value.size() > longest) {
      return {0, "the text has " + Decimal(text.value.size()) + " characters, more than " +
                     Decimal(longest)};
    }
    TextHashes& cache = cx.text_hashes;  // a reference is below ReferenceReach here
    if (!cache.known[*cell]) {
      cache.hash[*cell] = ColumnHash(text.value);
      cache.known[*cell] = true;
    }
    return {cache.hash[*cell], {}};
  }
  return {0, "the hash rule covers GUID, number and string keys only"};
}

// The links and heads of one stored index against the hash rule. Where a row
// cannot be hashed, the chains are still walked for their shape.
void CheckIndexHash(Context& cx, const TableStream& table, std::uint32_t t,
                    const Description& description, const IndexDescriptor& index,
                    const HashBlock& block) {
  if (index.bucket_count == 0 || index.key_count == 0 || index.key_count > MaxIndexKeys) return;
  if (std::uint32_t{index.link_offset} + 2 > table.head.record_size) return;
  for (std::size_t k = 0; k < index.key_count; ++k) {
    if (KeyOrdinal(index, k) == 0 || KeyOrdinal(index, k) > description.columns.size()) return;
    const ColumnType type = description.columns[KeyOrdinal(index, k) - 1u].type;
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
      const ColumnDescriptor& column = description.columns[KeyOrdinal(index, k) - 1u];
      const Resolved<std::uint32_t> hash = KeyCellHash(cx, table, row, column);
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
    const std::optional<std::uint16_t> read_link = ReadLink(table, row, index);
    if (!read_link) return;  // not reached: the link lies inside the record
    const std::uint16_t link = *read_link;
    if (link != heads[bucket]) {
      Place place = RowPlace(table, t, row);
      *place.offset += index.link_offset;
      place.index = index.ordinal;
      AddFinding(cx.findings, place, [&] {
        return "the link is " + (link == NoValue ? std::string("none") : "row " + Decimal(link)) +
               ", but the hash rule puts the row in bucket " + Decimal(bucket) + " behind " +
               (heads[bucket] == NoValue ? std::string("no row") : "row " + Decimal(heads[bucket]));
      });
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
    AddFinding(cx.findings, place, [&] {
      return "the head of bucket " + Decimal(b) + " is " + row_text(block.heads[b]) +
             ", the hash rule gives " + row_text(heads[b]);
    });
  }
}

void CheckBlocks(Context& cx, const TableStream& table, std::uint32_t t,
                 const Description& description, const CheckPlan& plan) {
  const std::vector<const IndexDescriptor*>& stored = plan.stored;
  if (table.head.hash_block_count != stored.size()) {
    AddFinding(cx.findings, TablePlace(table, t),
               "the head counts " + Decimal(table.head.hash_block_count) +
                   " hash blocks, but the table has " + Decimal(stored.size()) + " stored indexes");
  }
  const std::vector<HashBlock> blocks = ReadHashBlocks(table);
  for (std::size_t b = 0; b < std::min(stored.size(), blocks.size()); ++b) {
    const HashBlock& block = blocks[b];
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
    if (table.rows_read && plan.link_checked[b])
      CheckIndexHash(cx, table, t, description, index, block);
  }
}

// The record bytes [start, start + width) of a column or link, for the plan.
struct RecordField {
  std::uint32_t start;
  std::uint32_t width;
  std::size_t position;  // in the description's columns, or Columns + in `stored`
};

// Decides which cells and links of tables with this description are checked:
// fields are taken in order, columns first, and one that overlaps a field
// taken before is left out, with a finding at the first table that uses it.
CheckPlan PlanChecks(Context& cx, const TableStream& table, std::uint32_t t,
                     const Description& description) {
  CheckPlan plan;
  for (const IndexDescriptor& index : description.indexes) {
    if (IsStoredIndex(index.kind)) plan.stored.push_back(&index);
  }
  plan.link_checked.assign(plan.stored.size(), false);
  std::vector<RecordField> fields;
  const std::size_t links_from = description.columns.size();
  for (std::size_t c = 0; c < description.columns.size(); ++c)
    fields.push_back({description.columns[c].record_offset, description.columns[c].width, c});
  for (std::size_t x = 0; x < plan.stored.size(); ++x)
    fields.push_back({plan.stored[x]->link_offset, 2, links_from + x});
  ByteRanges taken;
  for (const RecordField& field : fields) {
    const std::uint64_t end = std::uint64_t{field.start} + std::max<std::uint32_t>(field.width, 1);
    if (const std::optional<std::uint64_t> other = Overlapping(taken, field.start, end)) {
      Place place = TablePlace(table, t);
      if (field.position < links_from) {
        place.column = description.columns[field.position].ordinal;
        plan.all_columns = false;
      } else {
        place.index = plan.stored[field.position - links_from]->ordinal;
      }
      AddFinding(cx.findings, place, [&] {
        return std::string(field.position < links_from ? "the column" : "the link") +
               " (record offset " + Decimal(field.start) + ", width " + Decimal(field.width) +
               ") overlaps the field at record offset " + Decimal(*other) +
               "; it is not checked in any table of this description";
      });
      continue;
    }
    taken.emplace(field.start, end);
    if (field.position < links_from) {
      plan.columns.push_back(static_cast<std::uint32_t>(field.position));
    } else {
      plan.link_checked[field.position - links_from] = true;
    }
  }
  return plan;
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
    Place place = TablePlace(table, t);
    place.offset = table.file_offset + static_cast<std::uint32_t>(used);
    AddFinding(cx.findings, std::move(place), "the fill at the end of the stream is not zero");
  }
}

// Returns whether every cell of the table was read.
bool CheckTable(Context& cx, const TableStream& table, std::uint32_t t,
                const Description& description) {
  if (table.head.record_size != description.table.record_size) {
    AddFinding(cx.findings, TablePlace(table, t),
               "the head's record size " + Decimal(table.head.record_size) +
                   " differs from the schema's " + Decimal(description.table.record_size));
  }
  const std::uint64_t start = table.file_offset;
  const std::uint64_t end = start + table.stream.size();
  if (const std::optional<std::uint64_t> other = Overlapping(cx.checked_streams, start, end)) {
    const std::uint32_t first = cx.stream_of.at(static_cast<std::uint32_t>(*other));
    AddFinding(
        cx.findings, [&] { return TablePlace(table, t); },
        [&] {
          return "the stream overlaps the stream of table " + Decimal(first) +
                 "; its rows and hash blocks are checked there only";
        });
    return false;
  }
  if (start != end) {
    cx.checked_streams.emplace(start, end);
    cx.stream_of.emplace(static_cast<std::uint32_t>(start), t);
  }
  auto planned = cx.plans.find(description.first_table);
  if (planned == cx.plans.end()) {
    planned =
        cx.plans.emplace(description.first_table, PlanChecks(cx, table, t, description)).first;
  }
  const CheckPlan& plan = planned->second;
  CheckBlocks(cx, table, t, description, plan);
  CheckLength(cx, table, t);
  if (!table.rows_read) return false;
  bool complete = plan.all_columns;
  for (const std::uint32_t c : plan.columns) {
    const ColumnDescriptor& column = description.columns[c];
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
    if (column.type == ColumnType::Number32) continue;
    for (std::uint32_t row = 0; row < table.head.row_count; ++row) {
      if (const std::optional<std::uint32_t> cell = ReadCell(table, row, column)) {
        CheckCell(cx, table, t, row, column, *cell);
      }
    }
  }
  return complete;
}

}  // namespace

CellUse ValidateTables(const Catalog& catalog, Findings& findings) {
  CellUse use;
  if (catalog.strings) Prepare(use.strings, catalog.strings->size());
  if (catalog.blobs) Prepare(use.blobs, catalog.blobs->size());
  if (catalog.guids) Prepare(use.guids, catalog.guids->size() / GuidSize + 1);
  if (!catalog.schema) return use;
  Context cx{catalog, use, findings, {}, {}, {}, {}};
  cx.text_hashes.hash.resize(catalog.text_end.size());
  cx.text_hashes.known.resize(catalog.text_end.size());
  use.complete = catalog.tables.size() == catalog.schema->descriptions.size();
  for (std::uint32_t t = 0; t < catalog.tables.size(); ++t) {
    if (!catalog.tables[t] || !catalog.schema->descriptions[t]) {
      use.complete = false;
      continue;
    }
    use.complete =
        CheckTable(cx, *catalog.tables[t], t, *catalog.schema->descriptions[t]) && use.complete;
  }
  return use;
}
