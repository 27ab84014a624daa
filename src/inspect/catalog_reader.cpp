/*
 * Reads an image file into a Catalog, taking none of its counts or offsets on trust. ReadCatalog
 * reads the head, the extra bytes and the directory, sorts the directory by name, and then finds
 * the string, blob, GUID and schema streams by name. It finds each table's stream through
 * TableStreamNameText. Each problem becomes a finding with a place, and reading goes on with what
 * remains, so a damaged file yields a partial Catalog. ReadSchema appends all descriptors to
 * shared column and index stores and points each description's spans into them only after the
 * stores stop growing. The row, cell, link and hash block readers check bounds and return empty
 * when a read would fall outside.
 */
#include "inspect/catalog_reader.h"

#include <algorithm>
#include <map>
#include <utility>

#include "format/layout.h"
#include "inspect/byte_ranges.h"
#include "inspect/value_text.h"

namespace {

// The records of `count` R that lie back to back from `at`, appended to
// `out`; false, with nothing appended, when they do not all lie inside.
template <class R>
bool ReadRecords(const FileView& view, std::uint64_t at, std::uint32_t count, std::vector<R>& out) {
  // The run is checked once, as a 64-bit product, so a large count cannot overflow the size before
  // any record is read.
  if (!Fits(view.bytes, at, std::uint64_t{count} * RecordSize<R>)) return false;
  for (std::uint32_t i = 0; i < count; ++i, at += RecordSize<R>) {
    const std::optional<R> record = Read<R>(view, at);
    if (!record) return false;  // not reached: the run fits
    out.push_back(*record);
  }
  return true;
}

// The hash block head at stream offset `at` and the end of its block (head,
// bucket heads and fill); empty when the block does not fit the stream.
struct HashBlockExtent {
  HashIndexBlock block;
  std::size_t end = 0;
};
// The head is read first, because the block's size depends on its bucket count.
std::optional<HashBlockExtent> HashBlockAt(const FileView& stream, std::size_t at) {
  const std::optional<HashIndexBlock> block = Read<HashIndexBlock>(stream, at);
  if (!block) return std::nullopt;
  const std::size_t size = HashIndexBlockSize(block->bucket_count);
  if (!Fits(stream.bytes, at, size)) return std::nullopt;
  return HashBlockExtent{*block, at + size};
}

// ---- Regions --------------------------------------------------------------------

Directory ReadDirectory(const FileView& file, std::uint32_t start, std::uint32_t count,
                        Findings& findings) {
  // Each entry is a fixed StreamEntry followed by a zero-ended name in a field that
  // StreamNameFieldSize sizes. Reading stops at the first entry that does not fit. `complete` is
  // set only when all `count` entries were read, and `end` marks where reading stopped, clamped to
  // the file.
  Directory directory;
  std::uint64_t at = start;
  const std::size_t size = file.bytes.size();
  // No more entries than the smallest entry fits in the file.
  const std::uint64_t room = size > start ? size - start : 0;
  // The count comes from the file. A huge count in a small file therefore reserves at most room /
  // DirectoryEntrySize(0) entries instead of the count.
  directory.entries.reserve(
      static_cast<std::size_t>(std::min<std::uint64_t>(count, room / DirectoryEntrySize(0))));
  for (std::uint32_t i = 0; i < count; ++i) {
    // The text is built only when a finding is actually made.
    const auto where = [&] { return "directory entry " + Decimal(i); };
    const std::optional<StreamEntry> fixed = Read<StreamEntry>(file, at);
    if (!fixed) {
      // The message tells apart an entry that starts inside the file but is cut short from one
      // that would start past its end.
      AddFinding(findings, StreamPlace(DirectoryPlace, static_cast<std::uint32_t>(at)),
                 at < size ? where() + ": its " + Decimal(RecordSize<StreamEntry>) +
                                 "-byte offset and size run past the end of the file (" +
                                 Decimal(size) + " bytes)"
                           : where() + " would start at " + Decimal(at) +
                                 ", past the end of the file (" + Decimal(size) + " bytes)");
      directory.end = static_cast<std::uint32_t>(std::min<std::uint64_t>(at, size));
      return directory;
    }
    const ByteSpan rest = Rest(file, at + RecordSize<StreamEntry>).bytes;
    // The search for the name's terminator covers the rest of the file.
    const auto zero = std::find(rest.begin(), rest.end(), 0);
    if (zero == rest.end()) {
      AddFinding(findings, StreamPlace(DirectoryPlace, static_cast<std::uint32_t>(at)),
                 where() + ": its name has no zero byte before the end of the file");
      directory.end = static_cast<std::uint32_t>(size);
      return directory;
    }
    const auto name_length = static_cast<std::size_t>(zero - rest.begin());
    // The field may be longer than the name and its zero byte; its size follows only from the name
    // length.
    const std::uint64_t field = StreamNameFieldSize(name_length);
    const std::optional<ByteSpan> name_field = BytesAt(rest, 0, field);
    if (!name_field) {
      AddFinding(findings, StreamPlace(DirectoryPlace, static_cast<std::uint32_t>(at)),
                 where() + ": its name field of " + Decimal(field) +
                     " bytes runs past the end of the file");
      directory.end = static_cast<std::uint32_t>(size);
      return directory;
    }
    DirectoryEntry entry;
    entry.at = static_cast<std::uint32_t>(at);
    // The next entry starts right after this one's length, which includes the name field.
    entry.length = static_cast<std::uint32_t>(DirectoryEntrySize(name_length));
    entry.entry = *fixed;
    // The stored name leaves out the zero byte.
    entry.name.assign(rest.begin(), zero);
    entry.name_field = *name_field;
    at += entry.length;
    directory.entries.push_back(std::move(entry));
  }
  directory.complete = true;
  directory.end = static_cast<std::uint32_t>(at);
  return directory;
}

// by_name holds entry numbers sorted by name. The sort is stable, so entries with the same name
// keep directory order, and FindStream's lower_bound then returns the first of them.
void IndexByName(Directory& directory) {
  directory.by_name.resize(directory.entries.size());
  for (std::uint32_t i = 0; i < directory.by_name.size(); ++i) directory.by_name[i] = i;
  std::stable_sort(directory.by_name.begin(), directory.by_name.end(),
                   [&](std::uint32_t a, std::uint32_t b) {
                     return directory.entries[a].name < directory.entries[b].name;
                   });
}

// Reads the description at `body_offset` into the schema's stores, unless its
// bytes overlap a description read before at another offset: each byte of the
// body is read as a descriptor at most once.
std::optional<Description> ReadDescription(const FileView& body, std::uint32_t body_offset,
                                           std::uint32_t table, Schema& schema, ByteRanges& read,
                                           Findings& findings) {
  Place place = StreamPlace(SchemaStreamName, FileOffset(body, body_offset));
  place.table = table;
  const std::optional<TableDescriptor> head = Read<TableDescriptor>(body, body_offset);
  if (!head) {
    AddFinding(findings, place,
               "table description " + Decimal(table) + " at body offset " + Decimal(body_offset) +
                   " does not fit the schema body of " + Decimal(body.bytes.size()) + " bytes");
    return std::nullopt;
  }
  Description description;
  description.body_offset = body_offset;
  description.first_table = table;
  description.table = *head;
  // The length follows from the head's own column and index counts, so the head alone must be read
  // first.
  const std::uint64_t length = DescriptionSize(head->column_count, head->index_count);
  if (!Fits(body.bytes, body_offset, length)) {
    AddFinding(findings, place,
               "table description " + Decimal(table) + " with " + Decimal(head->column_count) +
                   " columns and " + Decimal(head->index_count) + " indexes needs " +
                   Decimal(length) + " bytes from body offset " + Decimal(body_offset) +
                   ", past the end of the body");
    return std::nullopt;
  }
  // Equal offsets never reach here, because ReadSchema reuses the first description read at an
  // offset. Only partial overlaps between different offsets are refused.
  if (const std::optional<std::uint64_t> other =
          Overlapping(read, body_offset, body_offset + length)) {
    AddFinding(findings, place,
               "table description " + Decimal(table) + " at body offset " + Decimal(body_offset) +
                   " overlaps the description at body offset " + Decimal(*other) +
                   "; it is not read");
    return std::nullopt;
  }
  // The range is claimed before its records are read, so later descriptions are checked against
  // it.
  read.emplace(body_offset, body_offset + length);
  const std::uint64_t columns_at = body_offset + RecordSize<TableDescriptor>;
  // Columns follow the table descriptor directly, and the indexes follow the last column.
  const std::uint64_t indexes_at = columns_at + RecordSize<ColumnDescriptor> * head->column_count;
  // Records go to the end of the shared stores; the caller has already noted where this
  // description's records start.
  if (!ReadRecords(body, columns_at, head->column_count, schema.column_store) ||
      !ReadRecords(body, indexes_at, head->index_count, schema.index_store)) {
    return std::nullopt;  // not reached: the whole description fits
  }
  return description;
}

// The stream holds a prefix count, that many prefix bytes, filler up to SchemaBodyStart, the
// header, and then one 32-bit description offset per table from the body's start. The offsets are
// relative to the body.
std::optional<Schema> ReadSchema(const FileView& stream, Findings& findings) {
  Schema schema;
  schema.file_offset = stream.file_offset;
  const Place place = StreamPlace(SchemaStreamName, schema.file_offset);
  const std::optional<SchemaPrefix> prefix = Read<SchemaPrefix>(stream, 0);
  if (!prefix) {
    AddFinding(findings, place, "the schema stream is too short for its prefix count");
    return std::nullopt;
  }
  schema.prefix_count = prefix->count;
  const std::uint64_t body_start = SchemaBodyStart(schema.prefix_count);
  const std::optional<SchemaHeader> header = Read<SchemaHeader>(stream, body_start);
  if (!header) {
    AddFinding(findings, place,
               "prefix count " + Decimal(schema.prefix_count) + " puts the schema header at " +
                   Decimal(body_start) + ", but the stream has " + Decimal(stream.bytes.size()) +
                   " bytes");
    return std::nullopt;
  }
  const std::size_t prefix_at = RecordSize<SchemaPrefix>;
  const std::size_t filler_at = prefix_at + schema.prefix_count;
  // Both lie before the header, which fits.
  schema.prefix = BytesAt(stream.bytes, prefix_at, schema.prefix_count).value_or(ByteSpan{});
  schema.filler = BytesAt(stream.bytes, filler_at, body_start - filler_at).value_or(ByteSpan{});
  schema.body_start = static_cast<std::uint32_t>(body_start);
  schema.header = *header;
  const FileView body = Rest(stream, schema.body_start);
  // FirstDescriptionOffset(t) is where table t's offset lies, so
  // FirstDescriptionOffset(table_count) is the end of the offset table.
  if (!Fits(body.bytes, 0, FirstDescriptionOffset(schema.header.table_count))) {
    AddFinding(findings, StreamPlace(SchemaStreamName, body.file_offset),
               "the offsets of " + Decimal(schema.header.table_count) +
                   " table descriptions run past the end of the stream");
    return std::nullopt;
  }
  // Descriptions are read once per body offset; the columns and indexes of
  // each go to the stores, and the spans are set once the stores are complete.
  ByteRanges read;
  std::map<std::uint32_t, std::uint32_t> first_at;  // body offset -> first table naming it
  std::vector<std::pair<std::size_t, std::size_t>> store_at;  // per table: first column, index
  // The table count is bounded by the body size, because the offset table was shown to fit.
  schema.description_offsets.reserve(schema.header.table_count);
  schema.descriptions.reserve(schema.header.table_count);
  store_at.reserve(schema.header.table_count);
  for (std::uint32_t t = 0; t < schema.header.table_count; ++t) {
    const std::optional<std::uint32_t> offset =
        Read<std::uint32_t>(body, FirstDescriptionOffset(t));
    if (!offset) break;  // not reached: all the offsets fit
    schema.description_offsets.push_back(*offset);
    const auto seen = first_at.find(*offset);
    // A table that names an offset already seen shares the earlier table's description and store
    // positions. It is neither read again nor reported as an overlap, and its first_table stays
    // the earlier table's number.
    if (seen != first_at.end()) {
      schema.descriptions.push_back(schema.descriptions[seen->second]);
      store_at.push_back(store_at[seen->second]);
      continue;
    }
    first_at.emplace(*offset, t);
    // Store positions are noted before ReadDescription appends, so they point at this
    // description's first column and index.
    store_at.emplace_back(schema.column_store.size(), schema.index_store.size());
    schema.descriptions.push_back(ReadDescription(body, *offset, t, schema, read, findings));
  }
  // The spans are set only now, because appending to the stores during the loop can reallocate
  // them and leave earlier spans dangling.
  for (std::uint32_t t = 0; t < schema.descriptions.size(); ++t) {
    std::optional<Description>& description = schema.descriptions[t];
    if (!description) continue;
    description->columns =
        std::span(schema.column_store).subspan(store_at[t].first, description->table.column_count);
    description->indexes =
        std::span(schema.index_store).subspan(store_at[t].second, description->table.index_count);
  }
  return schema;
}

// Reads the head, then the rows, then the hash blocks in sequence, then the fill. A stream that
// fails past its head still comes back, with rows_read or blocks_read left false to show how far
// reading went.
std::optional<TableStream> ReadTableStream(const DirectoryEntry& entry, const FileView& stream,
                                           std::uint32_t table, Findings& findings) {
  TableStream t;
  t.name = entry.name;
  t.file_offset = stream.file_offset;
  t.stream = stream.bytes;
  Place place = StreamPlace(t.name, t.file_offset);
  place.table = table;
  const std::optional<TableStreamHeader> head = Read<TableStreamHeader>(stream, 0);
  if (!head) {
    AddFinding(findings, place,
               "the stream has " + Decimal(stream.bytes.size()) + " bytes, too few for its " +
                   Decimal(RecordSize<TableStreamHeader>) + "-byte head");
    return std::nullopt;
  }
  t.head = *head;
  // The product is taken in 64 bits, so a large row count and record size cannot wrap.
  const std::uint64_t row_bytes = std::uint64_t{t.head.row_count} * t.head.record_size;
  // With a record size of 0, no row could be told from the next, so the rows are not read.
  if (t.head.row_count != 0 && t.head.record_size == 0) {
    AddFinding(findings, place,
               Plural(t.head.row_count, "row", "rows") + " of record size 0 cannot be read");
    return t;
  }
  const std::size_t rows_at = RecordSize<TableStreamHeader>;
  const std::optional<ByteSpan> rows = BytesAt(stream.bytes, rows_at, row_bytes);
  if (!rows) {
    AddFinding(findings, place,
               Plural(t.head.row_count, "row", "rows") + " of " + Decimal(t.head.record_size) +
                   " bytes need " + Decimal(row_bytes) +
                   " bytes behind the head, but the stream has " +
                   Decimal(stream.bytes.size() - rows_at));
    return t;
  }
  t.rows_read = true;
  t.rows = *rows;
  std::size_t at = rows_at + rows->size();
  if (t.head.hash_block_count > MaxHashBlocks) {
    AddFinding(findings, place,
               "the head counts " + Decimal(t.head.hash_block_count) +
                   " hash blocks, but a table has at most " + Decimal(MaxHashBlocks) +
                   " indexes; the blocks are not read");
    t.fill = Rest(stream, at).bytes;
    return t;
  }
  // Each block's length follows from its own bucket count, so the next block's start is known only
  // after this one is read.
  for (std::uint32_t b = 0; b < t.head.hash_block_count; ++b) {
    const std::optional<HashBlockExtent> block = HashBlockAt(stream, at);
    if (!block) {
      Place block_place = StreamPlace(t.name, FileOffset(stream, at));
      block_place.table = table;
      AddFinding(findings, block_place,
                 "hash block " + Decimal(b + 1) + " of " + Decimal(t.head.hash_block_count) +
                     " runs past the end of the stream");
      t.fill = Rest(stream, at).bytes;
      return t;
    }
    at = block->end;
  }
  t.blocks_read = true;
  // The fill is whatever follows the last block, up to the end of the stream.
  t.fill = Rest(stream, at).bytes;
  return t;
}

}  // namespace

// Binary search over by_name. When several entries share a name, the first in directory order is
// returned; nullptr means no entry has the name.
const DirectoryEntry* FindStream(const Directory& directory, std::string_view name) {
  const auto first = std::lower_bound(directory.by_name.begin(), directory.by_name.end(), name,
                                      [&](std::uint32_t entry, std::string_view key) {
                                        return directory.entries[entry].name < key;
                                      });
  if (first == directory.by_name.end() || directory.entries[*first].name != name) return nullptr;
  return &directory.entries[*first];
}

// Empty when the entry's offset and size run past the end of the file.
std::optional<ByteSpan> StreamBytes(ByteSpan file, const DirectoryEntry& entry) {
  return BytesAt(file, entry.entry.offset, entry.entry.size);
}

Catalog ReadCatalog(ByteSpan bytes, Findings& findings) {
  Catalog catalog;
  catalog.file = bytes;
  const FileView file{bytes, 0};
  const std::optional<ImageHeader> header = Read<ImageHeader>(file, 0);
  const std::size_t extra_at = RecordSize<ImageHeader>;
  if (!header) {
    AddFinding(findings, StreamPlace(HeadPlace, 0),
               "the file has " + Decimal(bytes.size()) + " bytes, too few for the " +
                   Decimal(extra_at) + "-byte head");
    return catalog;
  }
  catalog.header = header;
  // The directory starts right after the fixed head and its extra bytes.
  const std::uint32_t directory_at = static_cast<std::uint32_t>(extra_at) + header->extra_length;
  const std::optional<ByteSpan> extra = BytesAt(bytes, extra_at, header->extra_length);
  if (!extra) {
    AddFinding(findings, StreamPlace(HeadPlace, FieldOffset(&ImageHeader::extra_length)),
               "the extra length " + Decimal(header->extra_length) +
                   " runs past the end of the file (" + Decimal(bytes.size()) + " bytes)");
    return catalog;
  }
  catalog.extra = *extra;
  catalog.directory = ReadDirectory(file, directory_at, header->stream_count, findings);
  IndexByName(catalog.directory);

  // Streams that run out of the file are reported here but stay in the directory; later lookups
  // pass them through Part.
  for (const DirectoryEntry& entry : catalog.directory.entries) {
    if (!StreamBytes(bytes, entry)) {
      AddFinding(findings, StreamPlace(entry.name, entry.at),
                 "stream \"" + entry.name + "\" at " + Decimal(entry.entry.offset) + " with " +
                     Decimal(entry.entry.size) + " bytes runs past the end of the file (" +
                     Decimal(bytes.size()) + " bytes)");
    }
  }
  // Every stream this reader needs goes through here, so a missing name always becomes a finding
  // at the directory.
  const auto named_stream = [&](std::string_view name) -> std::optional<FileView> {
    const DirectoryEntry* entry = FindStream(catalog.directory, name);
    if (entry == nullptr) {
      AddFinding(findings, StreamPlace(DirectoryPlace, directory_at),
                 "the directory has no stream \"" + std::string(name) + "\"");
      return std::nullopt;
    }
    return Part(file, entry->entry.offset, entry->entry.size);
  };
  if (const std::optional<FileView> strings = named_stream(StringHeapName)) {
    catalog.strings = strings->bytes;
    catalog.text_end = TextEnds(strings->bytes);
  }
  if (const std::optional<FileView> blobs = named_stream(BlobHeapName)) {
    catalog.blobs = blobs->bytes;
    std::vector<bool>& starts = catalog.blob_entry_starts;
    // Entry starts are marked only at offsets below ReferenceReach, the offsets a reference can
    // reach, while `count` counts every entry in the heap.
    starts.resize(std::min<std::size_t>(blobs->bytes.size(), ReferenceReach));
    std::size_t count = 0;
    ForEachBlobEntry(blobs->bytes, blobs->file_offset, &findings, [&](const BlobEntry& entry) {
      if (entry.at < ReferenceReach) starts[entry.at] = true;
      ++count;
      return true;
    });
    catalog.blob_entry_count = count;
  }
  if (const std::optional<FileView> guids = named_stream(GuidHeapName)) {
    catalog.guids = guids->bytes;
  }
  if (const std::optional<FileView> schema = named_stream(SchemaStreamName)) {
    catalog.schema = ReadSchema(*schema, findings);
  }
  // Without a schema no table streams are looked for, since only the schema says how many tables
  // there are.
  if (!catalog.schema) return catalog;

  catalog.tables.reserve(catalog.schema->descriptions.size());
  for (std::uint32_t t = 0; t < catalog.schema->descriptions.size(); ++t) {
    const std::string name = TableStreamNameText(t);
    const DirectoryEntry* entry = FindStream(catalog.directory, name);
    if (entry == nullptr) {
      Place place = StreamPlace(DirectoryPlace, directory_at);
      place.table = t;
      AddFinding(findings, place,
                 "the schema describes table " + Decimal(t) +
                     ", but the directory has no stream \"" + name + "\"");
      // An empty slot keeps `tables` aligned with the schema's descriptions, one slot per table
      // number.
      catalog.tables.emplace_back();
      continue;
    }
    const std::optional<FileView> stream = Part(file, entry->entry.offset, entry->entry.size);
    catalog.tables.push_back(stream ? ReadTableStream(*entry, *stream, t, findings) : std::nullopt);
  }
  return catalog;
}

// ---- Rows and cells -------------------------------------------------------------

std::optional<ByteSpan> RowBytes(const TableStream& table, std::uint32_t row) {
  // Empty unless the rows were read and the row exists.
  if (!table.rows_read || row >= table.head.row_count) return std::nullopt;
  return BytesAt(table.rows, std::uint64_t{row} * table.head.record_size, table.head.record_size);
}

namespace {

// The T at `offset` inside record `row`: read from the rows as a whole, once
// the row is one of them and the value does not run into the next record.
// Called once per cell of every table, so it takes no span of the record.
template <class T>
std::optional<T> ReadInRecord(const TableStream& table, std::uint32_t row, std::uint32_t offset) {
  // The check keeps a field inside its own record: a value at offset 6 of width 4 in an 8-byte
  // record is refused rather than read into the next row.
  if (!table.rows_read || row >= table.head.row_count ||
      offset + sizeof(T) > table.head.record_size) {
    return std::nullopt;
  }
  return ReadField<T>(table.rows, std::uint64_t{row} * table.head.record_size + offset);
}

}  // namespace

std::optional<std::uint32_t> ReadCell(const TableStream& table, std::uint32_t row,
                                      const ColumnDescriptor& column) {
  // A cell is read by its column's width, 4 or 2 bytes; any other width gives nothing.
  switch (column.width) {
    case sizeof(std::uint32_t):
      return ReadInRecord<std::uint32_t>(table, row, column.record_offset);
    case sizeof(std::uint16_t):
      return ReadInRecord<std::uint16_t>(table, row, column.record_offset);
    default:
      return std::nullopt;
  }
}

std::optional<std::uint16_t> ReadLink(const TableStream& table, std::uint32_t row,
                                      const IndexDescriptor& index) {
  // A link is the 16-bit field at the index's link offset in the row's record.
  return ReadInRecord<std::uint16_t>(table, row, index.link_offset);
}

// Walks the blocks the same way ReadTableStream does, starting after the rows. It reads at most
// MaxHashBlocks blocks and stops at the first block that does not fit, returning the blocks before
// it.
std::vector<HashBlock> ReadHashBlocks(const TableStream& table) {
  std::vector<HashBlock> blocks;
  if (!table.rows_read) return blocks;
  const FileView stream{table.stream, table.file_offset};
  std::size_t at = RecordSize<TableStreamHeader> + table.rows.size();
  const std::uint32_t count = std::min<std::uint32_t>(table.head.hash_block_count, MaxHashBlocks);
  for (std::uint32_t b = 0; b < count; ++b) {
    const std::optional<HashBlockExtent> extent = HashBlockAt(stream, at);
    if (!extent) break;
    HashBlock block;
    block.file_offset = FileOffset(stream, at);
    block.block = extent->block;
    std::size_t heads_end = at + RecordSize<HashIndexBlock>;
    for (std::uint32_t h = 0; h < block.block.bucket_count; ++h) {
      const std::optional<std::uint16_t> head = Read<std::uint16_t>(stream, heads_end);
      if (!head) break;  // not reached: the block fits
      block.heads.push_back(*head);
      heads_end += sizeof(std::uint16_t);
    }
    // The fill is the bytes between the last bucket head and the block's end.
    block.fill = BytesAt(stream.bytes, heads_end, extent->end - heads_end).value_or(ByteSpan{});
    blocks.push_back(std::move(block));
    at = extent->end;
  }
  return blocks;
}

// The resolution has an empty value, and its note gives the reference that could not be looked up.
Resolved<std::string_view> NoStringHeap(std::uint32_t ref) {
  return {{}, "reference " + Decimal(ref) + " into a heap the file lacks"};
}
