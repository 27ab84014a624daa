#pragma once

// A table as the default catalog defines it (its columns and indexes), and
// its description: the descriptor records that the schema stream stores, with
// record offsets, link offsets, bit area, record size, counts and flags from
// the format's layout rules.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "format/catalog_format.h"
#include "format/description_check.h"
#include "format/layout.h"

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

// Describes table `number` of the schema; the record layout follows from
// the format's rules (LayOutRecord).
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

  std::size_t nullable = 0;
  std::size_t bit_columns = 0;
  for (std::size_t c = 0; c < column_count; ++c) {
    const ColumnDefinition& column = definition.columns[c];
    d.columns[c] = ColumnDescriptor{
        .name_ref = column.name_ref,
        .ordinal = static_cast<std::uint8_t>(c + 1),
        .flags = column.flags,
        .type = column.type,
        .record_offset = 0,  // placed by the record layout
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
  }
  const std::span<IndexDescriptor> indexes(d.indexes.data(), index_count);
  const RecordLayout layout = LayOutRecord(std::span(d.columns).first(column_count), indexes);
  d.table = TableDescriptor{
      .name_ref = definition.name_ref,
      .table_number = number,
      .index_count = static_cast<std::uint8_t>(index_count),
      .table_flags = TableFlags(indexes),
      .column_count = static_cast<std::uint8_t>(column_count),
      .nullable_column_count = static_cast<std::uint8_t>(nullable),
      .bit_column_count = static_cast<std::uint8_t>(bit_columns),
      .tag = TableTag,
      .reserved = 0,
      .bit_area_offset = layout.bit_area_offset,
      .record_size = layout.record_size,
      .description_size = static_cast<std::uint16_t>(DescriptionSize(column_count, index_count)),
  };
  return d;
}
