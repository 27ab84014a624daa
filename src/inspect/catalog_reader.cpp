#include "inspect/catalog_reader.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "format/little_endian.h"
#include "format/record_codec.h"
#include "inspect/value_text.h"

namespace {

std::uint16_t U16(ByteSpan bytes, std::size_t at) {
  return LoadLittleEndian<std::uint16_t>(bytes, at);
}
std::uint32_t U32(ByteSpan bytes, std::size_t at) {
  return LoadLittleEndian<std::uint32_t>(bytes, at);
}

// True when `length` bytes from `offset` lie inside `bytes`; never overflows.
bool Fits(ByteSpan bytes, std::uint64_t offset, std::uint64_t length) {
  return offset <= bytes.size() && length <= bytes.size() - offset;
}

std::uint32_t At(ByteSpan file, ByteSpan part) {
  return static_cast<std::uint32_t>(part.data() - file.data());
}

// A record read from `bytes` at `at`; the caller has checked that it fits.
template <class R>
R Decode(ByteSpan bytes, std::size_t at) {
  return DecodeRecord<R>(bytes.subspan(at).first<RecordSize<R>>());
}

// The end of the hash block at stream offset `at`: its head, bucket heads and
// fill; empty when the block does not fit the stream.
std::optional<std::size_t> HashBlockEnd(ByteSpan stream, std::size_t at) {
  if (!Fits(stream, at, RecordSize<HashIndexBlock>)) return std::nullopt;
  const std::size_t size = HashIndexBlockSize(stream[at]);
  if (!Fits(stream, at, size)) return std::nullopt;
  return at + size;
}

// The offset of the zero byte that ends the text at `ref`, or the heap's size.
std::size_t TextEndByScan(ByteSpan heap, std::size_t ref) {
  const void* zero = std::memchr(heap.data() + ref, 0, heap.size() - ref);
  return zero == nullptr
             ? heap.size()
             : static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - heap.data());
}

std::vector<std::uint32_t> TextEnds(ByteSpan heap) {
  std::vector<std::uint32_t> end(std::min<std::size_t>(heap.size(), ReferenceReach));
  if (end.empty()) return end;
  auto next = static_cast<std::uint32_t>(TextEndByScan(heap, end.size() - 1));
  for (std::size_t at = end.size(); at-- > 0;) {
    if (heap[at] == 0) next = static_cast<std::uint32_t>(at);
    end[at] = next;
  }
  return end;
}

// ---- Regions --------------------------------------------------------------------

Directory ReadDirectory(ByteSpan file, std::uint32_t start, std::uint32_t count,
                        Findings& findings) {
  Directory directory;
  std::uint64_t at = start;
  // No more entries than the smallest entry fits in the file.
  const std::uint64_t room = file.size() > start ? file.size() - start : 0;
  directory.entries.reserve(
      static_cast<std::size_t>(std::min<std::uint64_t>(count, room / DirectoryEntrySize(0))));
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto where = [&] { return "directory entry " + Decimal(i); };
    if (!Fits(file, at, RecordSize<StreamEntry>)) {
      AddFinding(findings, StreamPlace("directory", static_cast<std::uint32_t>(at)),
                 at < file.size()
                     ? where() + ": its " + Decimal(RecordSize<StreamEntry>) +
                           "-byte offset and size run past the end of the file (" +
                           Decimal(file.size()) + " bytes)"
                     : where() + " would start at " + Decimal(at) + ", past the end of the file (" +
                           Decimal(file.size()) + " bytes)");
      directory.end = static_cast<std::uint32_t>(std::min<std::uint64_t>(at, file.size()));
      return directory;
    }
    const ByteSpan rest = file.subspan(static_cast<std::size_t>(at) + RecordSize<StreamEntry>);
    const auto zero = std::find(rest.begin(), rest.end(), 0);
    if (zero == rest.end()) {
      AddFinding(findings, StreamPlace("directory", static_cast<std::uint32_t>(at)),
                 where() + ": its name has no zero byte before the end of the file");
      directory.end = static_cast<std::uint32_t>(file.size());
      return directory;
    }
    const auto name_length = static_cast<std::size_t>(zero - rest.begin());
    const std::uint64_t field = StreamNameFieldSize(name_length);
    if (field > rest.size()) {
      AddFinding(findings, StreamPlace("directory", static_cast<std::uint32_t>(at)),
                 where() + ": its name field of " + Decimal(field) +
                     " bytes runs past the end of the file");
      directory.end = static_cast<std::uint32_t>(file.size());
      return directory;
    }
    DirectoryEntry entry;
    entry.at = static_cast<std::uint32_t>(at);
    entry.length = static_cast<std::uint32_t>(DirectoryEntrySize(name_length));
    entry.entry = Decode<StreamEntry>(file, entry.at);
    entry.name.assign(rest.begin(), zero);
    entry.name_field = rest.first(static_cast<std::size_t>(field));
    directory.entries.push_back(std::move(entry));
    at += entry.length;
  }
  directory.complete = true;
  directory.end = static_cast<std::uint32_t>(at);
  return directory;
}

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
std::optional<Description> ReadDescription(ByteSpan body, std::uint32_t body_offset,
                                           std::uint32_t file_offset, std::uint32_t table,
                                           Schema& schema, ByteRanges& read, Findings& findings) {
  Place place = StreamPlace(std::string(SchemaStreamName), file_offset);
  place.table = table;
  if (!Fits(body, body_offset, RecordSize<TableDescriptor>)) {
    AddFinding(findings, place,
               "table description " + Decimal(table) + " at body offset " + Decimal(body_offset) +
                   " does not fit the schema body of " + Decimal(body.size()) + " bytes");
    return std::nullopt;
  }
  Description description;
  description.body_offset = body_offset;
  description.first_table = table;
  description.table = Decode<TableDescriptor>(body, body_offset);
  const std::uint64_t length =
      DescriptionSize(description.table.column_count, description.table.index_count);
  if (!Fits(body, body_offset, length)) {
    AddFinding(findings, place,
               "table description " + Decimal(table) + " with " +
                   Decimal(description.table.column_count) + " columns and " +
                   Decimal(description.table.index_count) + " indexes needs " + Decimal(length) +
                   " bytes from body offset " + Decimal(body_offset) +
                   ", past the end of the body");
    return std::nullopt;
  }
  if (const std::optional<std::uint64_t> other =
          Overlapping(read, body_offset, body_offset + length)) {
    AddFinding(findings, place,
               "table description " + Decimal(table) + " at body offset " + Decimal(body_offset) +
                   " overlaps the description at body offset " + Decimal(*other) +
                   "; it is not read");
    return std::nullopt;
  }
  read.emplace(body_offset, body_offset + length);
  std::size_t at = body_offset + RecordSize<TableDescriptor>;
  for (std::uint32_t c = 0; c < description.table.column_count;
       ++c, at += RecordSize<ColumnDescriptor>) {
    schema.column_store.push_back(Decode<ColumnDescriptor>(body, at));
  }
  for (std::uint32_t x = 0; x < description.table.index_count;
       ++x, at += RecordSize<IndexDescriptor>) {
    schema.index_store.push_back(Decode<IndexDescriptor>(body, at));
  }
  return description;
}

std::optional<Schema> ReadSchema(ByteSpan file, ByteSpan stream, Findings& findings) {
  Schema schema;
  schema.file_offset = At(file, stream);
  const Place place = StreamPlace(std::string(SchemaStreamName), schema.file_offset);
  if (stream.size() < RecordSize<SchemaPrefix>) {
    AddFinding(findings, place, "the schema stream is too short for its prefix count");
    return std::nullopt;
  }
  schema.prefix_count = Decode<SchemaPrefix>(stream, 0).count;
  const std::uint64_t body_start = SchemaBodyStart(schema.prefix_count);
  if (!Fits(stream, body_start, RecordSize<SchemaHeader>)) {
    AddFinding(findings, place,
               "prefix count " + Decimal(schema.prefix_count) + " puts the schema header at " +
                   Decimal(body_start) + ", but the stream has " + Decimal(stream.size()) +
                   " bytes");
    return std::nullopt;
  }
  const std::size_t prefix_at = RecordSize<SchemaPrefix>;
  schema.prefix = stream.subspan(prefix_at, schema.prefix_count);
  schema.filler =
      stream.subspan(prefix_at + schema.prefix_count,
                     static_cast<std::size_t>(body_start) - prefix_at - schema.prefix_count);
  schema.body_start = static_cast<std::uint32_t>(body_start);
  const ByteSpan body = stream.subspan(schema.body_start);
  schema.header = Decode<SchemaHeader>(body, 0);
  if (!Fits(body, 0, FirstDescriptionOffset(schema.header.table_count))) {
    AddFinding(findings,
               StreamPlace(std::string(SchemaStreamName), schema.file_offset + schema.body_start),
               "the offsets of " + Decimal(schema.header.table_count) +
                   " table descriptions run past the end of the stream");
    return std::nullopt;
  }
  // Descriptions are read once per body offset; the columns and indexes of
  // each go to the stores, and the spans are set once the stores are complete.
  ByteRanges read;
  std::map<std::uint32_t, std::uint32_t> first_at;  // body offset -> first table naming it
  std::vector<std::pair<std::size_t, std::size_t>> store_at;  // per table: first column, index
  // The offsets of all the tables fit the body (checked above).
  schema.description_offsets.reserve(schema.header.table_count);
  schema.descriptions.reserve(schema.header.table_count);
  store_at.reserve(schema.header.table_count);
  for (std::uint32_t t = 0; t < schema.header.table_count; ++t) {
    const std::uint32_t offset = U32(body, FirstDescriptionOffset(t));
    schema.description_offsets.push_back(offset);
    const auto seen = first_at.find(offset);
    if (seen != first_at.end()) {
      schema.descriptions.push_back(schema.descriptions[seen->second]);
      store_at.push_back(store_at[seen->second]);
      continue;
    }
    first_at.emplace(offset, t);
    store_at.emplace_back(schema.column_store.size(), schema.index_store.size());
    schema.descriptions.push_back(ReadDescription(
        body, offset, schema.file_offset + schema.body_start + offset, t, schema, read, findings));
  }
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

std::optional<TableStream> ReadTableStream(ByteSpan file, const DirectoryEntry& entry,
                                           ByteSpan stream, std::uint32_t table,
                                           Findings& findings) {
  TableStream t;
  t.name = entry.name;
  t.file_offset = At(file, stream);
  t.stream = stream;
  Place place = StreamPlace(t.name, t.file_offset);
  place.table = table;
  if (stream.size() < RecordSize<TableStreamHeader>) {
    AddFinding(findings, place,
               "the stream has " + Decimal(stream.size()) + " bytes, too few for its " +
                   Decimal(RecordSize<TableStreamHeader>) + "-byte head");
    return std::nullopt;
  }
  t.head = Decode<TableStreamHeader>(stream, 0);
  const std::uint64_t row_bytes = std::uint64_t{t.head.row_count} * t.head.record_size;
  if (t.head.row_count != 0 && t.head.record_size == 0) {
    AddFinding(findings, place,
               Plural(t.head.row_count, "row", "rows") + " of record size 0 cannot be read");
    return t;
  }
  const std::size_t rows_at = RecordSize<TableStreamHeader>;
  if (!Fits(stream, rows_at, row_bytes)) {
    AddFinding(findings, place,
               Plural(t.head.row_count, "row", "rows") + " of " + Decimal(t.head.record_size) +
                   " bytes need " + Decimal(row_bytes) +
                   " bytes behind the head, but the stream has " +
                   Decimal(stream.size() - rows_at));
    return t;
  }
  t.rows_read = true;
  t.rows = stream.subspan(rows_at, static_cast<std::size_t>(row_bytes));
  std::size_t at = rows_at + static_cast<std::size_t>(row_bytes);
  if (t.head.hash_block_count > MaxHashBlocks) {
    AddFinding(findings, place,
               "the head counts " + Decimal(t.head.hash_block_count) +
                   " hash blocks, but a table has at most " + Decimal(MaxHashBlocks) +
                   " indexes; the blocks are not read");
    t.fill = stream.subspan(at);
    return t;
  }
  for (std::uint32_t b = 0; b < t.head.hash_block_count; ++b) {
    const std::optional<std::size_t> end = HashBlockEnd(stream, at);
    if (!end) {
      Place block_place = StreamPlace(t.name, t.file_offset + static_cast<std::uint32_t>(at));
      block_place.table = table;
      AddFinding(findings, block_place,
                 "hash block " + Decimal(b + 1) + " of " + Decimal(t.head.hash_block_count) +
                     " runs past the end of the stream");
      t.fill = stream.subspan(std::min(at, stream.size()));
      return t;
    }
    at = *end;
  }
  t.blocks_read = true;
  t.fill = stream.subspan(at);
  return t;
}

}  // namespace

Place StreamPlace(std::string stream, std::uint32_t offset) {
  Place place;
  place.stream = std::move(stream);
  place.offset = offset;
  return place;
}

const DirectoryEntry* FindStream(const Directory& directory, std::string_view name) {
  const auto first = std::lower_bound(directory.by_name.begin(), directory.by_name.end(), name,
                                      [&](std::uint32_t entry, std::string_view key) {
                                        return directory.entries[entry].name < key;
                                      });
  if (first == directory.by_name.end() || directory.entries[*first].name != name) return nullptr;
  return &directory.entries[*first];
}

std::optional<std::uint64_t> Overlapping(const ByteRanges& taken, std::uint64_t start,
                                         std::uint64_t end) {
  auto next = taken.lower_bound(start);
  if (next != taken.end() && next->first < end) return next->first;
  if (next != taken.begin() && std::prev(next)->second > start) return std::prev(next)->first;
  return std::nullopt;
}

std::optional<ByteSpan> StreamBytes(ByteSpan file, const DirectoryEntry& entry) {
  if (!Fits(file, entry.entry.offset, entry.entry.size)) return std::nullopt;
  return file.subspan(entry.entry.offset, entry.entry.size);
}

Catalog ReadCatalog(ByteSpan file, Findings& findings) {
  Catalog catalog;
  catalog.file = file;
  const std::size_t extra_at = RecordSize<ImageHeader>;
  if (file.size() < extra_at) {
    AddFinding(findings, StreamPlace("head", 0),
               "the file has " + Decimal(file.size()) + " bytes, too few for the " +
                   Decimal(extra_at) + "-byte head");
    return catalog;
  }
  catalog.header = Decode<ImageHeader>(file, 0);
  const std::uint32_t directory_at =
      static_cast<std::uint32_t>(extra_at) + catalog.header->extra_length;
  if (!Fits(file, extra_at, catalog.header->extra_length)) {
    AddFinding(findings, StreamPlace("head", FieldOffset(&ImageHeader::extra_length)),
               "the extra length " + Decimal(catalog.header->extra_length) +
                   " runs past the end of the file (" + Decimal(file.size()) + " bytes)");
    return catalog;
  }
  catalog.extra = file.subspan(extra_at, catalog.header->extra_length);
  catalog.directory = ReadDirectory(file, directory_at, catalog.header->stream_count, findings);
  IndexByName(catalog.directory);

  for (const DirectoryEntry& entry : catalog.directory.entries) {
    if (!StreamBytes(file, entry)) {
      AddFinding(findings, StreamPlace(entry.name, entry.at),
                 "stream \"" + entry.name + "\" at " + Decimal(entry.entry.offset) + " with " +
                     Decimal(entry.entry.size) + " bytes runs past the end of the file (" +
                     Decimal(file.size()) + " bytes)");
    }
  }
  const auto named_stream = [&](std::string_view name) -> std::optional<ByteSpan> {
    const DirectoryEntry* entry = FindStream(catalog.directory, name);
    if (entry == nullptr) {
      AddFinding(findings, StreamPlace("directory", directory_at),
                 "the directory has no stream \"" + std::string(name) + "\"");
      return std::nullopt;
    }
    return StreamBytes(file, *entry);
  };
  catalog.strings = named_stream(StringHeapName);
  if (catalog.strings) catalog.text_end = TextEnds(*catalog.strings);
  catalog.blobs = named_stream(BlobHeapName);
  if (catalog.blobs) {
    std::vector<bool>& starts = catalog.blob_entry_starts;
    starts.resize(std::min<std::size_t>(catalog.blobs->size(), ReferenceReach));
    std::size_t count = 0;
    ForEachBlobEntry(*catalog.blobs, At(file, *catalog.blobs), &findings,
                     [&](const BlobEntry& entry) {
                       if (entry.at < ReferenceReach) starts[entry.at] = true;
                       ++count;
                       return true;
                     });
    catalog.blob_entry_count = count;
  }
  catalog.guids = named_stream(GuidHeapName);
  if (const std::optional<ByteSpan> schema = named_stream(SchemaStreamName)) {
    catalog.schema = ReadSchema(file, *schema, findings);
  }
  if (!catalog.schema) return catalog;

  catalog.tables.reserve(catalog.schema->descriptions.size());
  for (std::uint32_t t = 0; t < catalog.schema->descriptions.size(); ++t) {
    const std::string name = TableStreamNameText(t);
    const DirectoryEntry* entry = FindStream(catalog.directory, name);
    const std::optional<ByteSpan> stream =
        entry != nullptr ? StreamBytes(file, *entry) : std::nullopt;
    if (entry == nullptr) {
      Place place = StreamPlace("directory", directory_at);
      place.table = t;
      AddFinding(findings, place,
                 "the schema describes table " + Decimal(t) +
                     ", but the directory has no stream \"" + name + "\"");
    }
    catalog.tables.push_back(stream ? ReadTableStream(file, *entry, *stream, t, findings)
                                    : std::nullopt);
  }
  return catalog;
}

// ---- Rows and cells -------------------------------------------------------------

ByteSpan RowBytes(const TableStream& table, std::uint32_t row) {
  return table.rows.subspan(std::size_t{row} * table.head.record_size, table.head.record_size);
}

std::optional<std::uint32_t> ReadCell(const TableStream& table, std::uint32_t row,
                                      const ColumnDescriptor& column) {
  if (column.width != 2 && column.width != 4) return std::nullopt;
  if (std::uint32_t{column.record_offset} + column.width > table.head.record_size)
    return std::nullopt;
  const ByteSpan record = RowBytes(table, row);
  return column.width == 4 ? U32(record, column.record_offset) : U16(record, column.record_offset);
}

std::optional<std::uint16_t> ReadLink(const TableStream& table, std::uint32_t row,
                                      const IndexDescriptor& index) {
  if (std::uint32_t{index.link_offset} + 2 > table.head.record_size) return std::nullopt;
  return U16(RowBytes(table, row), index.link_offset);
}

// ---- Heap references ------------------------------------------------------------

Resolved<std::string_view> ResolveString(const Catalog& catalog, std::uint32_t ref) {
  const ByteSpan heap = *catalog.strings;
  if (ref >= heap.size()) {
    return {{},
            "string reference " + Decimal(ref) + " lies outside " + std::string(StringHeapName) +
                " (" + Decimal(heap.size()) + " bytes)"};
  }
  const std::size_t end =
      ref < catalog.text_end.size() ? catalog.text_end[ref] : TextEndByScan(heap, ref);
  if (end == heap.size()) {
    return {{},
            "the text at string reference " + Decimal(ref) +
                " has no zero byte before the end of " + std::string(StringHeapName)};
  }
  return {{reinterpret_cast<const char*>(heap.data()) + ref, end - ref}, {}};
}

Resolved<ByteSpan> ResolveBlob(ByteSpan heap, std::uint32_t ref) {
  if (ref >= heap.size()) {
    return {{},
            "blob reference " + Decimal(ref) + " lies outside " + std::string(BlobHeapName) + " (" +
                Decimal(heap.size()) + " bytes)"};
  }
  const std::uint32_t length = heap[ref];
  if (!Fits(heap, std::uint64_t{ref} + 1, length)) {
    return {{},
            "the blob at reference " + Decimal(ref) + " with length " + Decimal(length) +
                " runs past the end of " + std::string(BlobHeapName)};
  }
  return {heap.subspan(ref + std::size_t{1}, length), {}};
}

Resolved<ByteSpan> ResolveGuid(ByteSpan heap, std::uint32_t ref) {
  const std::uint64_t entries = heap.size() / GuidSize;
  if (ref == 0 || ref > entries) {
    return {{},
            "GUID reference " + Decimal(ref) + " is not an entry of " + std::string(GuidHeapName) +
                " (entries 1 to " + Decimal(entries) + ")"};
  }
  return {heap.subspan(GuidSize * (std::size_t{ref} - 1), GuidSize), {}};
}

std::size_t CountTexts(ByteSpan heap) {
  return static_cast<std::size_t>(std::count(heap.begin(), heap.end(), 0));
}

bool BlobEntryFits(ByteSpan heap, std::size_t at, std::uint32_t file_offset, Findings* findings) {
  const std::size_t length = heap[at];
  const auto place = [&] {
    return StreamPlace(std::string(BlobHeapName), file_offset + static_cast<std::uint32_t>(at));
  };
  if (length > MaxBlobLength) {
    if (findings != nullptr) {
      AddFinding(*findings, place(),
                 "blob entry at heap offset " + Decimal(at) + " has length byte " +
                     Decimal(length) + "; lengths of " + Decimal(MaxBlobLength + 1) +
                     " and more are not part of the format");
    }
    return false;
  }
  if (!Fits(heap, at + 1, length)) {
    if (findings != nullptr) {
      AddFinding(*findings, place(),
                 "blob entry at heap offset " + Decimal(at) + " with length " + Decimal(length) +
                     " runs past the end of the heap (" + Decimal(heap.size()) + " bytes)");
    }
    return false;
  }
  return true;
}

std::vector<HashBlock> ReadHashBlocks(const TableStream& table) {
  std::vector<HashBlock> blocks;
  if (!table.rows_read) return blocks;
  const ByteSpan stream = table.stream;
  std::size_t at = RecordSize<TableStreamHeader> + table.rows.size();
  const std::uint32_t count = std::min<std::uint32_t>(table.head.hash_block_count, MaxHashBlocks);
  for (std::uint32_t b = 0; b < count; ++b) {
    const std::optional<std::size_t> end = HashBlockEnd(stream, at);
    if (!end) break;
    HashBlock block;
    block.file_offset = table.file_offset + static_cast<std::uint32_t>(at);
    block.block = Decode<HashIndexBlock>(stream, at);
    const std::size_t heads_at = at + RecordSize<HashIndexBlock>;
    const std::size_t heads_end = heads_at + sizeof(std::uint16_t) * block.block.bucket_count;
    for (std::size_t h = heads_at; h < heads_end; h += sizeof(std::uint16_t))
      block.heads.push_back(U16(stream, h));
    block.fill = stream.subspan(heads_end, *end - heads_end);
    blocks.push_back(std::move(block));
    at = *end;
  }
  return blocks;
}

// ---- Hash chains ----------------------------------------------------------------

ChainWalk WalkChains(const TableStream& table, std::uint32_t table_number,
                     const IndexDescriptor& index, const HashBlock& block, Findings& findings) {
  const std::uint32_t row_count = table.head.row_count;
  ChainWalk walk;
  walk.bucket_of_row.assign(row_count, -1);
  const auto place = [&](std::optional<std::uint32_t> row) {
    Place p = StreamPlace(table.name, row ? static_cast<std::uint32_t>(RowOffset(
                                                table.file_offset, *row, table.head.record_size))
                                          : block.file_offset);
    p.table = table_number;
    p.row = row;
    p.index = index.ordinal;
    return p;
  };
  for (std::uint32_t bucket = 0; bucket < block.heads.size(); ++bucket) {
    std::uint32_t row = block.heads[bucket];
    std::optional<std::uint32_t> from;  // the row whose link led here
    // Links must go to lower rows, so a chain has at most row_count steps.
    while (row != NoValue) {
      // Places and words only for listed findings: every row of a table
      // of millions may break a rule here.
      if (row >= row_count) {
        AddFinding(
            findings, [&] { return place(from); },
            [&] {
              return (from ? "the link" : "the head of bucket " + Decimal(bucket)) + " of index " +
                     Decimal(index.ordinal) + " names row " + Decimal(row) +
                     ", but the table has " + Plural(row_count, "row", "rows");
            });
        break;
      }
      if (from && row >= *from) {
        AddFinding(
            findings, [&] { return place(from); },
            [&] {
              return "the link of index " + Decimal(index.ordinal) + " goes to row " +
                     Decimal(row) + ", not to a lower row";
            });
        break;
      }
      ++walk.visits;
      if (walk.bucket_of_row[row] != -1) {
        AddFinding(
            findings, [&] { return place(row); },
            [&] {
              return "row is on the chains of buckets " +
                     Decimal(static_cast<std::uint32_t>(walk.bucket_of_row[row])) + " and " +
                     Decimal(bucket) + " of index " + Decimal(index.ordinal);
            });
        break;
      }
      walk.bucket_of_row[row] = static_cast<std::int32_t>(bucket);
      const std::optional<std::uint16_t> link = ReadLink(table, row, index);
      if (!link) break;
      from = row;
      row = *link;
    }
  }
  for (std::uint32_t row = 0; row < row_count; ++row) {
    if (walk.bucket_of_row[row] == -1) {
      AddFinding(
          findings, [&] { return place(row); },
          [&] { return "row is on no chain of index " + Decimal(index.ordinal); });
    }
  }
  return walk;
}
