#pragma once

// A table as the schema describes it, and the layout rules that turn that
// description into the descriptor records: record offsets and widths, link
// offsets, bit area, record size, counts and flags.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "format/catalog_format.h"
#include "format/description_check.h"

// What the description of a column gives; its place in the record follows.
struct ColumnDefinition {
  std::uint32_t name_ref;
  ColumnType type;
  std::uint8_t flags;
  std::uint16_t limit;
  std::uint8_t bit_number = NoBitNumber;
};

// What the description of an index gives; its ordinal is its position among
// its table's indexes, its link offset follows from the layout.
struct IndexDefinition {
  std::uint8_t table;
  std::uint32_t name_ref;
  std::uint8_t kind;
  std::uint8_t bucket_count;
  std::array<std::uint8_t, MaxIndexKeys> keys;  // column ordinals, 0 past the last
};

struct TableDefinition {
  std::uint32_t name_ref;
  std::span<const ColumnDefinition> columns;
};

inline constexpr std::size_t MaxColumns = 64;
inline constexpr std::size_t MaxIndexes = 4;

// A table's description as the schema stream stores it.
struct TableDescription {
  TableDescriptor table;
  std::array<ColumnDescriptor, MaxColumns> columns;
  std::array<IndexDescriptor, MaxIndexes> indexes;
};

constexpr std::uint8_t KeyOrdinal(const IndexDescriptor& index, std::size_t k) {
  const std::uint8_t keys[MaxIndexKeys] = {index.key1, index.key2, index.key3_or_tag};
  return keys[k];
}

constexpr IndexDescriptor DescribeIndex(const IndexDefinition& definition, std::uint8_t ordinal,
                                        std::size_t column_count) {
  std::uint8_t key_count = 0;
  while (key_count < MaxIndexKeys && definition.keys[key_count] != 0) ++key_count;
  Require(key_count > 0, "an index has no key column");
  for (std::size_t k = 0; k < key_count; ++k) {
    Require(definition.keys[k] <= column_count, "an index key names no column of its table");
  }
  return IndexDescriptor{
      .name_ref = definition.name_ref,
      .kind = definition.kind,
      .unnamed_5 = IndexUnnamed5(definition.kind),
      .ordinal = ordinal,
      .unnamed_7 = IndexUnnamed7,
      .bucket_count = definition.bucket_count,
      .unnamed_9 = IndexUnnamed9(definition.kind),
      .link_offset = 0,  // placed by the record layout
      .key_count = key_count,
      .key1 = definition.keys[0],
      .key2 = definition.keys[1],
      .key3_or_tag = key_count == MaxIndexKeys ? definition.keys[2] : IndexTag,
  };
}

// Lays out table `number` of the schema: Number32 columns first, then the
// 2-byte columns, then a link field per stored index, then the bit area; the
// record size is rounded up to 4 when it holds a Number32 column or a bit
// area, else to 2. Indexes that are not stored get link offsets from
// 4 × (column count) on, 4 apart.
constexpr TableDescription DescribeTable(std::uint16_t number, const TableDefinition& definition,
                                         std::span<const IndexDefinition> all_indexes) {
  Require(definition.columns.size() <= MaxColumns, "a table has too many columns");
  TableDescription d{};
  const std::size_t column_count = definition.columns.size();
  std::size_t index_count = 0;
  for (const IndexDefinition& index : all_indexes) {
    if (index.table != number) continue;
    Require(index_count < MaxIndexes, "a table has too many indexes");
    d.indexes[index_count] =
        DescribeIndex(index, static_cast<std::uint8_t>(index_count + 1), column_count);
    ++index_count;
  }

  std::size_t offset = 0;
  std::size_t nullable = 0;
  std::size_t bit_columns = 0;
  bool has_number = false;
  for (std::size_t c = 0; c < column_count; ++c) {
    const ColumnDefinition& column = definition.columns[c];
    d.columns[c] = ColumnDescriptor{
        .name_ref = column.name_ref,
        .ordinal = static_cast<std::uint8_t>(c + 1),
        .flags = column.flags,
        .type = column.type,
        .record_offset = 0,
        .width = ColumnWidth(column.type),
        .limit = column.limit,
        .bit_number = column.bit_number,
        .tag = ColumnTag,
    };
    if ((column.flags & ColumnFlagNullable) != 0) ++nullable;
    if (column.bit_number != NoBitNumber) {
      Require(column.type == ColumnType::Number32 && (column.flags & ColumnFlagNullable) != 0,
              "a bit number belongs to a Number32 column that may hold no value");
      ++bit_columns;
    }
    has_number = has_number || column.type == ColumnType::Number32;
  }
  for (const bool four_bytes : {true, false}) {
    for (std::size_t c = 0; c < column_count; ++c) {
      if ((d.columns[c].type == ColumnType::Number32) != four_bytes) continue;
      d.columns[c].record_offset = static_cast<std::uint16_t>(offset);
      offset += d.columns[c].width;
    }
  }
  for (std::size_t i = 0; i < index_count; ++i) {
    if (!IsStoredIndex(d.indexes[i].kind)) continue;
    d.indexes[i].link_offset = static_cast<std::uint16_t>(offset);
    offset += 2;
  }
  std::uint16_t bit_area_offset = NoBitArea;
  if (bit_columns > 0) {
    bit_area_offset = static_cast<std::uint16_t>(offset);
    offset += BitAreaSize;
  }
  const std::size_t record_size = RoundUp(offset, has_number || bit_columns > 0 ? 4 : 2);
  std::size_t unstored_link = 4 * column_count;
  for (std::size_t i = 0; i < index_count; ++i) {
    if (IsStoredIndex(d.indexes[i].kind)) continue;
    d.indexes[i].link_offset = static_cast<std::uint16_t>(unstored_link);
    unstored_link += 4;
  }

  const bool sole_key = index_count > 0 && d.indexes[0].kind == IndexKindSoleKeyIndex;
  d.table = TableDescriptor{
      .name_ref = definition.name_ref,
      .table_number = number,
      .index_count = static_cast<std::uint8_t>(index_count),
      .table_flags = static_cast<std::uint8_t>(TableFlagAlways | (sole_key ? TableFlagSoleKey : 0)),
      .column_count = static_cast<std::uint8_t>(column_count),
      .nullable_column_count = static_cast<std::uint8_t>(nullable),
      .bit_column_count = static_cast<std::uint8_t>(bit_columns),
      .tag = TableTag,
      .reserved = 0,
      .bit_area_offset = bit_area_offset,
      .record_size = static_cast<std::uint16_t>(record_size),
      .description_size = static_cast<std::uint16_t>(DescriptionSize(column_count, index_count)),
  };
  return d;
}
