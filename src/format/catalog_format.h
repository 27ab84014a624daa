#pragma once

// The catalog database format: the records of the container, the schema
// stream, the heaps and the table streams, their constants, and the size rules
// that place them. Every multi-byte integer is little-endian (record_codec.h
// turns a record into bytes field by field, in the order its RecordFields
// lists).
//
// The image: ImageHeader, ImageExtraHeader, the stream directory (one
// StreamEntry per stream), then the streams back to back: the table streams
// "3_0" to "3_12", "#Schema", "#Strings", "#Blob" and "#GUID".
//
// Glossary (the same noun on the writing and the reading side):
//   image         a whole catalog file: head, extra header, directory, streams
//   head          ImageHeader, the first 16 bytes ("COM+", version, counts)
//   directory     the StreamEntry records behind the extra header: each names
//                 one stream and gives its offset and size
//   stream        a named run of bytes inside the image
//   schema        the "#Schema" stream: SchemaPrefix, SchemaHeader, then one
//                 description per table
//   description   one table's TableDescriptor with its ColumnDescriptors and
//                 IndexDescriptors
//   heap          "#Strings" (texts by byte offset), "#Blob" (length-prefixed
//                 values by the offset of the length byte), "#GUID" (16-byte
//                 entries by 1-based number)
//   reference     a 2-byte cell value into a heap; NoValue (0xFFFF) is none
//   table stream  "3_N": TableStreamHeader, the records, then one
//                 HashIndexBlock per stored index, then fill
//   record        one row's bytes: its cells by the layout, a bit area where
//                 the table has one, one link per stored index, zero padding
//   cell          the value of one column in one row: a number or a reference
//   link          a row's next row in its hash bucket, or none
//   bucket        the chain of rows that the hash rule (catalog_hash.h) puts
//                 together from their key cells; its head row stands in the
//                 index's HashIndexBlock

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "format/guid.h"

// Each record's fields, in the order of its bytes: one list per record of
// member and name pairs, from which its encoding, its decoding, its size, the
// offsets of its fields and the names the inspector prints all follow. The
// names are the fields' names in the inspector's words.
template <class R, class T>
struct Field {
  T R::*member;
  std::string_view name;
};
template <class R, class T>
Field(T R::*, std::string_view) -> Field<R, T>;

// Specialised for each record of the format; a type without a list is not a
// record.
template <class R>
inline constexpr auto RecordFields = std::tuple<>{};

template <class R>
inline constexpr std::size_t FieldCount =
    std::tuple_size_v<std::remove_cvref_t<decltype(RecordFields<std::remove_cv_t<R>>)>>;

template <class R>
concept FormatRecord = FieldCount<R> >
0;

// Calls visit(member value, name) for each field of `record`, in order.
template <FormatRecord R, class Visit>
constexpr void ForEachField(R& record, Visit&& visit) {
  std::apply([&](const auto&... field) { (visit(record.*field.member, field.name), ...); },
             RecordFields<std::remove_const_t<R>>);
}

// ---------------------------------------------------------------------------
// Container

inline constexpr std::array<std::uint8_t, 4> ImageSignature = {'C', 'O', 'M', '+'};
inline constexpr std::uint16_t ImageMajorVersion = 1;
inline constexpr std::uint16_t ImageMinorVersion = 0;
inline constexpr std::uint8_t ImageFlags = 0x01;

struct ImageHeader {
  std::array<std::uint8_t, 4> signature;
  std::uint16_t major_version;
  std::uint16_t minor_version;
  std::uint8_t flags;
  std::uint8_t reserved;
  std::uint16_t stream_count;  // StreamEntry records in the directory
  std::uint32_t extra_length;  // bytes of ImageExtraHeader behind the head
};
template <>
inline constexpr auto RecordFields<ImageHeader> = std::tuple{
    Field{&ImageHeader::signature, "signature"},
    Field{&ImageHeader::major_version, "major version"},
    Field{&ImageHeader::minor_version, "minor version"},
    Field{&ImageHeader::flags, "flags"},
    Field{&ImageHeader::reserved, "reserved"},
    Field{&ImageHeader::stream_count, "stream count"},
    Field{&ImageHeader::extra_length, "extra length"},
};

// The block behind the head. The format gives its values but no names: the
// fields are named by their offset in the block.
struct ImageExtraHeader {
  std::array<std::uint8_t, 4> bytes_0;
  std::uint32_t value_4;
  std::array<std::uint8_t, 4> bytes_8;
  std::uint32_t value_12;
  Guid guid_16;
  std::uint32_t value_32;
};
template <>
inline constexpr auto RecordFields<ImageExtraHeader> = std::tuple{
    Field{&ImageExtraHeader::bytes_0, "bytes at 0"},
    Field{&ImageExtraHeader::value_4, "value at 4"},
    Field{&ImageExtraHeader::bytes_8, "bytes at 8"},
    Field{&ImageExtraHeader::value_12, "value at 12"},
    Field{&ImageExtraHeader::guid_16, "GUID at 16"},
    Field{&ImageExtraHeader::value_32, "value at 32"},
};

// A directory entry: this fixed part, then the name field (the name, one zero
// byte, zero bytes up to the next multiple of 4).
struct StreamEntry {
  std::uint32_t offset;  // of the stream's first byte, from the image's first byte
  std::uint32_t size;
};
template <>
inline constexpr auto RecordFields<StreamEntry> = std::tuple{
    Field{&StreamEntry::offset, "offset"},
    Field{&StreamEntry::size, "size"},
};

inline constexpr std::string_view SchemaStreamName = "#Schema";
inline constexpr std::string_view StringHeapName = "#Strings";
inline constexpr std::string_view BlobHeapName = "#Blob";
inline constexpr std::string_view GuidHeapName = "#GUID";
// Table stream k is named "3_" followed by k in decimal.
inline constexpr std::string_view TableStreamNamePrefix = "3_";
// The directory names the table streams in table order, then these.
inline constexpr std::array<std::string_view, 4> StreamNamesAfterTables = {
    SchemaStreamName, StringHeapName, BlobHeapName, GuidHeapName};

// ---------------------------------------------------------------------------
// Schema stream: SchemaPrefix, SchemaHeader with the description offsets, then
// one description per table: a TableDescriptor, its ColumnDescriptors, its
// IndexDescriptors.

// SchemaPrefix: this count N, N prefix bytes, filler up to a multiple of 4.
struct SchemaPrefix {
  std::uint32_t count;
};
template <>
inline constexpr auto RecordFields<SchemaPrefix> = std::tuple{
    Field{&SchemaPrefix::count, "count"},
};
inline constexpr std::uint8_t SchemaPrefixByte = 0x03;
inline constexpr std::array<std::uint8_t, 3> SchemaPrefixFiller = {0xB8, 0xBE, 0x0C};

// SchemaHeader: this fixed part, then table_count 32-bit description offsets.
// Body offsets count from its first byte.
struct SchemaHeader {
  std::uint16_t table_count;
  std::uint16_t unnamed_2;
  std::uint32_t body_size;  // from SchemaHeader to the end of the last description
};
template <>
inline constexpr auto RecordFields<SchemaHeader> = std::tuple{
    Field{&SchemaHeader::table_count, "table count"},
    Field{&SchemaHeader::unnamed_2, "field at offset 2"},
    Field{&SchemaHeader::body_size, "body size"},
};
inline constexpr std::uint16_t SchemaHeaderUnnamed2 = 1;

inline constexpr std::uint8_t TableTag = 0x54;   // 'T'
inline constexpr std::uint8_t ColumnTag = 0x43;  // 'C'
inline constexpr std::uint8_t IndexTag = 0x58;   // 'X', also ends a HashIndexBlock head

struct TableDescriptor {
  std::uint32_t name_ref;
  std::uint16_t table_number;
  std::uint8_t index_count;
  std::uint8_t table_flags;
  std::uint8_t column_count;
  std::uint8_t nullable_column_count;  // columns flagged ColumnFlagNullable
  std::uint8_t bit_column_count;       // columns with a bit number
  std::uint8_t tag;
  std::uint16_t reserved;
  std::uint16_t bit_area_offset;  // NoBitArea when the table has none
  std::uint16_t record_size;
  std::uint16_t description_size;
};
template <>
inline constexpr auto RecordFields<TableDescriptor> = std::tuple{
    Field{&TableDescriptor::name_ref, "name reference"},
    Field{&TableDescriptor::table_number, "table number"},
    Field{&TableDescriptor::index_count, "index count"},
    Field{&TableDescriptor::table_flags, "table flags"},
    Field{&TableDescriptor::column_count, "column count"},
    Field{&TableDescriptor::nullable_column_count, "count of columns flagged 0x01"},
    Field{&TableDescriptor::bit_column_count, "count of columns with a bit number"},
    Field{&TableDescriptor::tag, "tag"},
    Field{&TableDescriptor::reserved, "reserved"},
    Field{&TableDescriptor::bit_area_offset, "bit-area offset"},
    Field{&TableDescriptor::record_size, "record size"},
    Field{&TableDescriptor::description_size, "description size"},
};

inline constexpr std::uint8_t TableFlagAlways = 0x20;
inline constexpr std::uint8_t TableFlagSoleKey = 0x08;  // first index has kind 0x6E
inline constexpr std::uint16_t NoBitArea = 0xFFFF;

enum class ColumnType : std::uint16_t {
  Number32 = 0x13,   // a 32-bit integer in the record
  GuidRef = 0x48,    // 1-based entry number in GuidHeap
  BlobRef = 0x80,    // offset of the blob's length byte in BlobHeap
  StringRef = 0x82,  // offset of the text's first character in StringHeap
};

constexpr std::uint16_t ColumnWidth(ColumnType type) {
  return type == ColumnType::Number32 ? 4 : 2;
}

// The limit that a Number32 column carries.
inline constexpr std::uint16_t Number32Limit = 4;

struct ColumnDescriptor {
  std::uint32_t name_ref;
  std::uint8_t ordinal;  // from 1
  std::uint8_t flags;
  ColumnType type;
  std::uint16_t record_offset;
  std::uint16_t width;
  std::uint16_t limit;
  std::uint8_t bit_number;  // NoBitNumber for none
  std::uint8_t tag;
};
template <>
inline constexpr auto RecordFields<ColumnDescriptor> = std::tuple{
    Field{&ColumnDescriptor::name_ref, "name reference"},
    Field{&ColumnDescriptor::ordinal, "ordinal"},
    Field{&ColumnDescriptor::flags, "flags"},
    Field{&ColumnDescriptor::type, "type"},
    Field{&ColumnDescriptor::record_offset, "record offset"},
    Field{&ColumnDescriptor::width, "width"},
    Field{&ColumnDescriptor::limit, "limit"},
    Field{&ColumnDescriptor::bit_number, "bit number"},
    Field{&ColumnDescriptor::tag, "tag"},
};

inline constexpr std::uint8_t ColumnFlagNullable = 0x01;    // may hold no value
inline constexpr std::uint8_t ColumnFlagHashKey = 0x02;     // key of an index of kind without 0x40
inline constexpr std::uint8_t ColumnFlagSoleKey = 0x04;     // the key of an index of kind 0x6E
inline constexpr std::uint8_t ColumnFlagLeadingKey = 0x80;  // key of a kind 0x0E or 0x2E index
inline constexpr std::uint8_t NoBitNumber = 0xFF;

struct IndexDescriptor {
  std::uint32_t name_ref;
  std::uint8_t kind;
  std::uint8_t unnamed_5;
  std::uint8_t ordinal;  // from 1
  std::uint8_t unnamed_7;
  std::uint8_t bucket_count;
  std::uint8_t unnamed_9;
  std::uint16_t link_offset;
  std::uint8_t key_count;
  std::uint8_t key1;
  std::uint8_t key2;         // 0 with one key
  std::uint8_t key3_or_tag;  // the third key, or IndexTag with fewer keys
};
template <>
inline constexpr auto RecordFields<IndexDescriptor> = std::tuple{
    Field{&IndexDescriptor::name_ref, "name reference"},
    Field{&IndexDescriptor::kind, "kind"},
    Field{&IndexDescriptor::unnamed_5, "field at offset 5"},
    Field{&IndexDescriptor::ordinal, "ordinal"},
    Field{&IndexDescriptor::unnamed_7, "field at offset 7"},
    Field{&IndexDescriptor::bucket_count, "bucket count"},
    Field{&IndexDescriptor::unnamed_9, "field at offset 9"},
    Field{&IndexDescriptor::link_offset, "link offset"},
    Field{&IndexDescriptor::key_count, "key count"},
    Field{&IndexDescriptor::key1, "first key"},
    Field{&IndexDescriptor::key2, "second key"},
    Field{&IndexDescriptor::key3_or_tag, "third key or tag"},
};

inline constexpr std::size_t MaxIndexKeys = 3;

// The ordinal of key k (from 0) of an index; meaningful for k < key_count.
constexpr std::uint8_t KeyOrdinal(const IndexDescriptor& index, std::size_t k) {
  const std::uint8_t keys[MaxIndexKeys] = {index.key1, index.key2, index.key3_or_tag};
  return keys[k];
}

// Index kind bits.
inline constexpr std::uint8_t IndexKindAlways = 0x08;     // set in every kind
inline constexpr std::uint8_t IndexKindUnique = 0x06;     // first index: keys are distinct
inline constexpr std::uint8_t IndexKindNotStored = 0x20;  // no link field, no HashIndexBlock
inline constexpr std::uint8_t IndexKindSoleKey = 0x40;    // key is the column flagged 0x04

// The kinds in use.
inline constexpr std::uint8_t IndexKindSoleKeyIndex =
    IndexKindSoleKey | IndexKindNotStored | IndexKindAlways | IndexKindUnique;
inline constexpr std::uint8_t IndexKindUniqueStored = IndexKindAlways | IndexKindUnique;
inline constexpr std::uint8_t IndexKindUniqueNotStored =
    IndexKindNotStored | IndexKindAlways | IndexKindUnique;
inline constexpr std::uint8_t IndexKindStored = IndexKindAlways;
inline constexpr std::uint8_t IndexKindNotStoredPlain = IndexKindNotStored | IndexKindAlways;
static_assert(IndexKindSoleKeyIndex == 0x6E && IndexKindUniqueStored == 0x0E &&
              IndexKindUniqueNotStored == 0x2E && IndexKindStored == 0x08 &&
              IndexKindNotStoredPlain == 0x28);

constexpr bool IsStoredIndex(std::uint8_t kind) {
  return (kind & IndexKindNotStored) == 0;
}

// A table stream holds one hash block per stored index.
constexpr std::size_t StoredIndexCount(std::span<const IndexDescriptor> indexes) {
  std::size_t stored = 0;
  for (const IndexDescriptor& index : indexes) {
    if (IsStoredIndex(index.kind)) ++stored;
  }
  return stored;
}

// Unnamed IndexDescriptor fields, by kind.
constexpr std::uint8_t IndexUnnamed5(std::uint8_t kind) {
  return kind == IndexKindSoleKeyIndex ? 0x08 : 0x10;
}
inline constexpr std::uint8_t IndexUnnamed7 = 1;
constexpr std::uint8_t IndexUnnamed9(std::uint8_t kind) {
  return kind == IndexKindSoleKeyIndex ? 11 : 5;
}

// ---------------------------------------------------------------------------
// Heaps

// A 16-bit reference holding no value, in string, blob and GUID cells alike;
// also ends a hash chain and marks an empty bucket.
inline constexpr std::uint16_t NoValue = 0xFFFF;

// A blob's length is one byte below 128; longer lengths are not part of the
// format.
inline constexpr std::size_t MaxBlobLength = 127;

// ---------------------------------------------------------------------------
// Table streams: TableStreamHeader, the rows, one HashIndexBlock per stored
// index, zero fill up to a multiple of 4.

struct TableStreamHeader {
  std::uint32_t row_count;
  std::uint16_t record_size;
  std::uint16_t hash_block_count;  // stored indexes only
};
template <>
inline constexpr auto RecordFields<TableStreamHeader> = std::tuple{
    Field{&TableStreamHeader::row_count, "row count"},
    Field{&TableStreamHeader::record_size, "record size"},
    Field{&TableStreamHeader::hash_block_count, "hash block count"},
};

// HashIndexBlock: this head, bucket_count 16-bit bucket heads (the highest row
// of the bucket, NoValue when empty), zero fill up to a multiple of 4.
struct HashIndexBlock {
  std::uint8_t bucket_count;
  std::uint8_t kind;
  std::uint8_t ordinal;
  std::uint8_t tag;  // IndexTag
};
template <>
inline constexpr auto RecordFields<HashIndexBlock> = std::tuple{
    Field{&HashIndexBlock::bucket_count, "bucket count"},
    Field{&HashIndexBlock::kind, "kind"},
    Field{&HashIndexBlock::ordinal, "index ordinal"},
    Field{&HashIndexBlock::tag, "tag"},
};

// The bit area, where a table has one, is one 32-bit word.
inline constexpr std::size_t BitAreaSize = 4;

// ---------------------------------------------------------------------------
// Sizes and offsets from the types: a record's encoded size is the sum of its
// fields' widths, with no padding between them.

template <class T>
constexpr std::size_t FieldSize() {
  if constexpr (std::is_same_v<T, Guid>) {
    return GuidSize;
  } else if constexpr (std::is_enum_v<T>) {
    return sizeof(std::underlying_type_t<T>);
  } else {
    return sizeof(T);  // an unsigned integer or an array of bytes
  }
}

template <FormatRecord R>
inline constexpr std::size_t RecordSize = [] {
  R record{};
  std::size_t size = 0;
  ForEachField(record, [&](const auto& field, std::string_view) {
    size += FieldSize<std::remove_cvref_t<decltype(field)>>();
  });
  return size;
}();

static_assert(RecordSize<ImageHeader> == 16);
static_assert(RecordSize<ImageExtraHeader> == 36);
static_assert(RecordSize<StreamEntry> == 8);
static_assert(RecordSize<SchemaPrefix> == 4);
static_assert(RecordSize<SchemaHeader> == 8);
static_assert(RecordSize<TableDescriptor> == 20);
static_assert(RecordSize<ColumnDescriptor> == 16);
static_assert(RecordSize<IndexDescriptor> == 16);
static_assert(RecordSize<TableStreamHeader> == 8);
static_assert(RecordSize<HashIndexBlock> == 4);

// The offset of `member` inside the encoded record: the widths of the fields
// before it.
template <FormatRecord R, class T>
constexpr std::size_t FieldOffset(T R::*member) {
  std::size_t offset = 0;
  bool found = false;
  std::apply(
      [&](const auto&... field) {
        (
            [&] {
              using FieldType = std::remove_cvref_t<decltype(std::declval<R&>().*field.member)>;
              if constexpr (std::is_same_v<FieldType, T>) found = found || field.member == member;
              if (!found) offset += FieldSize<FieldType>();
            }(),
            ...);
      },
      RecordFields<R>);
  return offset;
}
static_assert(FieldOffset(&ImageHeader::stream_count) == 10);
static_assert(FieldOffset(&ImageHeader::extra_length) == 12);

// The members of `record` in declaration order, by structured binding; a
// record has at most 12.
template <std::size_t N, class R>
constexpr auto DeclaredMembers(R& r) {
  // clang-format off
  if constexpr (N == 1) { auto& [a] = r; return std::tie(a); }
  else if constexpr (N == 2) { auto& [a, b] = r; return std::tie(a, b); }
  else if constexpr (N == 3) { auto& [a, b, c] = r; return std::tie(a, b, c); }
  else if constexpr (N == 4) { auto& [a, b, c, d] = r; return std::tie(a, b, c, d); }
  else if constexpr (N == 5) { auto& [a, b, c, d, e] = r; return std::tie(a, b, c, d, e); }
  else if constexpr (N == 6) { auto& [a, b, c, d, e, f] = r; return std::tie(a, b, c, d, e, f); }
  else if constexpr (N == 7) { auto& [a, b, c, d, e, f, g] = r; return std::tie(a, b, c, d, e, f, g); }
  else if constexpr (N == 8) { auto& [a, b, c, d, e, f, g, h] = r; return std::tie(a, b, c, d, e, f, g, h); }
  else if constexpr (N == 9) { auto& [a, b, c, d, e, f, g, h, i] = r; return std::tie(a, b, c, d, e, f, g, h, i); }
  else if constexpr (N == 10) { auto& [a, b, c, d, e, f, g, h, i, j] = r; return std::tie(a, b, c, d, e, f, g, h, i, j); }
  else if constexpr (N == 11) { auto& [a, b, c, d, e, f, g, h, i, j, k] = r; return std::tie(a, b, c, d, e, f, g, h, i, j, k); }
  else { static_assert(N == 12); auto& [a, b, c, d, e, f, g, h, i, j, k, l] = r; return std::tie(a, b, c, d, e, f, g, h, i, j, k, l); }
  // clang-format on
}

// A record's list names every member once, in declaration order: a member
// left out, added, or listed out of order fails to compile (a record with
// another number of members than its list has fails in the binding above).
template <FormatRecord R>
constexpr bool ListsEveryMemberInOrder() {
  R record{};
  const auto members = DeclaredMembers<FieldCount<R>>(record);
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return ((static_cast<const void*>(&(record.*std::get<I>(RecordFields<R>).member)) ==
             static_cast<const void*>(&std::get<I>(members))) &&
            ...);
  }
  (std::make_index_sequence<FieldCount<R>>{});
}
static_assert(
    ListsEveryMemberInOrder<ImageHeader>() && ListsEveryMemberInOrder<ImageExtraHeader>() &&
    ListsEveryMemberInOrder<StreamEntry>() && ListsEveryMemberInOrder<SchemaPrefix>() &&
    ListsEveryMemberInOrder<SchemaHeader>() && ListsEveryMemberInOrder<TableDescriptor>() &&
    ListsEveryMemberInOrder<ColumnDescriptor>() && ListsEveryMemberInOrder<IndexDescriptor>() &&
    ListsEveryMemberInOrder<TableStreamHeader>() && ListsEveryMemberInOrder<HashIndexBlock>());
