#pragma once

// The catalog database format: the records of the container, the schema
// stream, the heaps and the table streams, their constants, and the size rules
// that place them. Every multi-byte integer is little-endian (record_codec.h
// turns a record into bytes field by field, in the order its Fields lists).
//
// The image: ImageHeader, ImageExtraHeader, the stream directory (one
// StreamEntry per stream), then the streams back to back: the table streams
// "3_0" to "3_12", "#Schema", "#Strings", "#Blob" and "#GUID".

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "format/guid.h"

// A record type, or the same type const: lets one Fields function serve both.
template <class R, class Record>
concept RecordOf = std::same_as<std::remove_const_t<R>, Record>;

constexpr std::size_t RoundUp(std::size_t value, std::size_t multiple) {
  return (value + multiple - 1) / multiple * multiple;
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
template <RecordOf<ImageHeader> R>
constexpr auto Fields(R& r) {
  return std::tie(r.signature, r.major_version, r.minor_version, r.flags, r.reserved,
                  r.stream_count, r.extra_length);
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

constexpr std::size_t StreamNameFieldSize(std::size_t name_length) {
  return RoundUp(name_length + 1, 4);
}

inline constexpr std::string_view SchemaStreamName = "#Schema";
inline constexpr std::string_view StringHeapName = "#Strings";
inline constexpr std::string_view BlobHeapName = "#Blob";
inline constexpr std::string_view GuidHeapName = "#GUID";
// Table stream k is named "3_" followed by k in decimal.
inline constexpr std::string_view TableStreamNamePrefix = "3_";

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

inline constexpr std::size_t MaxIndexKeys = 3;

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

// Unnamed IndexDescriptor fields, by kind.
constexpr std::uint8_t IndexUnnamed5(std::uint8_t kind) {
  return kind == IndexKindSoleKeyIndex ? 0x08 : 0x10;
}
inline constexpr std::uint8_t IndexUnnamed7 = 1;
constexpr std::uint8_t IndexUnnamed9(std::uint8_t kind) {
  return kind == IndexKindSoleKeyIndex ? 11 : 5;
}

constexpr std::size_t DescriptionSize(std::size_t column_count, std::size_t index_count) {
  return 20 + 16 * (column_count + index_count);
}

// ---------------------------------------------------------------------------
// Heaps

// A 16-bit reference holding no value, in string, blob and GUID cells alike;
// also ends a hash chain and marks an empty bucket.
inline constexpr std::uint16_t NoValue = 0xFFFF;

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

constexpr std::size_t HashIndexBlockSize(std::size_t bucket_count) {
  return RoundUp(4 + 2 * bucket_count, 4);
}

// The bit area, where a table has one, is one 32-bit word.
inline constexpr std::size_t BitAreaSize = 4;
