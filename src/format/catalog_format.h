#pragma once

// The catalog database format: the records of the container, the schema
// stream, the heaps and the table streams, their constants, and the size rules
// that place them. Every multi-byte integer is little-endian (record_codec.h
// turns a record into bytes field by field, in the order its Fields lists).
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

// A record type, or the same type const: lets one Fields function serve both.
template <class R, class Record>
concept RecordOf = std::same_as<std::remove_const_t<R>, Record>;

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
template <RecordOf<ImageHeader> R>
constexpr auto Fields(R& r) {
  return std::tie(r.signature, r.major_version, r.minor_version, r.flags, r.reserved,
                  r.stream_count, r.extra_length);
}
constexpr auto FieldNames(const ImageHeader&) {
  return std::array<std::string_view, 7>{"signature", "major version", "minor version", "flags",
                                         "reserved",  "stream count",  "extra length"};
}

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
template <RecordOf<ImageExtraHeader> R>
constexpr auto Fields(R& r) {
  return std::tie(r.bytes_0, r.value_4, r.bytes_8, r.value_12, r.guid_16, r.value_32);
}
constexpr auto FieldNames(const ImageExtraHeader&) {
  return std::array<std::string_view, 6>{"bytes at 0",  "value at 4", "bytes at 8",
                                         "value at 12", "GUID at 16", "value at 32"};
}

// A directory entry: this fixed part, then the name field (the name, one zero
// byte, zero bytes up to the next multiple of 4).
struct StreamEntry {
  std::uint32_t offset;  // of the stream's first byte, from the image's first byte
  std::uint32_t size;
};
template <RecordOf<StreamEntry> R>
constexpr auto Fields(R& r) {
  return std::tie(r.offset, r.size);
}
constexpr auto FieldNames(const StreamEntry&) {
  return std::array<std::string_view, 2>{"offset", "size"};
}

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
template <RecordOf<SchemaPrefix> R>
constexpr auto Fields(R& r) {
  return std::tie(r.count);
}
constexpr auto FieldNames(const SchemaPrefix&) {
  return std::array<std::string_view, 1>{"count"};
}
inline constexpr std::uint8_t SchemaPrefixByte = 0x03;
inline constexpr std::array<std::uint8_t, 3> SchemaPrefixFiller = {0xB8, 0xBE, 0x0C};

// SchemaHeader: this fixed part, then table_count 32-bit description offsets.
// Body offsets count from its first byte.
struct SchemaHeader {
  std::uint16_t table_count;
  std::uint16_t unnamed_2;
  std::uint32_t body_size;  // from SchemaHeader to the end of the last description
};
template <RecordOf<SchemaHeader> R>
constexpr auto Fields(R& r) {
  return std::tie(r.table_count, r.unnamed_2, r.body_size);
}
constexpr auto FieldNames(const SchemaHeader&) {
  return std::array<std::string_view, 3>{"table count", "field at offset 2", "body size"};
}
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
template <RecordOf<TableDescriptor> R>
constexpr auto Fields(R& r) {
  return std::tie(r.name_ref, r.table_number, r.index_count, r.table_flags, r.column_count,
                  r.nullable_column_count, r.bit_column_count, r.tag, r.reserved, r.bit_area_offset,
                  r.record_size, r.description_size);
}
constexpr auto FieldNames(const TableDescriptor&) {
  return std::array<std::string_view, 12>{"name reference",
                                          "table number",
                                          "index count",
                                          "table flags",
                                          "column count",
                                          "count of columns flagged 0x01",
                                          "count of columns with a bit number",
                                          "tag",
                                          "reserved",
                                          "bit-area offset",
                                          "record size",
                                          "description size"};
}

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
template <RecordOf<ColumnDescriptor> R>
constexpr auto Fields(R& r) {
  return std::tie(r.name_ref, r.ordinal, r.flags, r.type, r.record_offset, r.width, r.limit,
                  r.bit_number, r.tag);
}
constexpr auto FieldNames(const ColumnDescriptor&) {
  return std::array<std::string_view, 9>{"name reference", "ordinal",       "flags",
                                         "type",           "record offset", "width",
                                         "limit",          "bit number",    "tag"};
}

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
template <RecordOf<IndexDescriptor> R>
constexpr auto Fields(R& r) {
  return std::tie(r.name_ref, r.kind, r.unnamed_5, r.ordinal, r.unnamed_7, r.bucket_count,
                  r.unnamed_9, r.link_offset, r.key_count, r.key1, r.key2, r.key3_or_tag);
}
constexpr auto FieldNames(const IndexDescriptor&) {
  return std::array<std::string_view, 12>{
      "name reference",    "kind",         "field at offset 5", "ordinal",
      "field at offset 7", "bucket count", "field at offset 9", "link offset",
      "key count",         "first key",    "second key",        "third key or tag"};
}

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
template <RecordOf<TableStreamHeader> R>
constexpr auto Fields(R& r) {
  return std::tie(r.row_count, r.record_size, r.hash_block_count);
}
constexpr auto FieldNames(const TableStreamHeader&) {
  return std::array<std::string_view, 3>{"row count", "record size", "hash block count"};
}

// HashIndexBlock: this head, bucket_count 16-bit bucket heads (the highest row
// of the bucket, NoValue when empty), zero fill up to a multiple of 4.
struct HashIndexBlock {
  std::uint8_t bucket_count;
  std::uint8_t kind;
  std::uint8_t ordinal;
  std::uint8_t tag;  // IndexTag
};
template <RecordOf<HashIndexBlock> R>
constexpr auto Fields(R& r) {
  return std::tie(r.bucket_count, r.kind, r.ordinal, r.tag);
}
constexpr auto FieldNames(const HashIndexBlock&) {
  return std::array<std::string_view, 4>{"bucket count", "kind", "index ordinal", "tag"};
}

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

template <class R>
inline constexpr std::size_t RecordSize = [] {
  R record{};
  return std::apply(
      [](const auto&... field) {
        return (FieldSize<std::remove_cvref_t<decltype(field)>>() + ...);
      },
      Fields(record));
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
template <class R, class T>
constexpr std::size_t FieldOffset(T R::*member) {
  const R record{};
  std::size_t offset = 0;
  bool found = false;
  std::apply(
      [&](const auto&... field) {
        ((found = found || static_cast<const void*>(&field) == &(record.*member),
          offset += found ? 0 : FieldSize<std::remove_cvref_t<decltype(field)>>()),
         ...);
      },
      Fields(record));
  return offset;
}
static_assert(FieldOffset(&ImageHeader::stream_count) == 10);
static_assert(FieldOffset(&ImageHeader::extra_length) == 12);

// Every record names each of its fields.
template <class R>
inline constexpr bool FieldsNamed =
    FieldNames(R{}).size() == std::tuple_size_v<decltype(Fields(std::declval<R&>()))>;
static_assert(FieldsNamed<ImageHeader> && FieldsNamed<ImageExtraHeader> &&
              FieldsNamed<StreamEntry> && FieldsNamed<SchemaPrefix> && FieldsNamed<SchemaHeader> &&
              FieldsNamed<TableDescriptor> && FieldsNamed<ColumnDescriptor> &&
              FieldsNamed<IndexDescriptor> && FieldsNamed<TableStreamHeader> &&
              FieldsNamed<HashIndexBlock>);
