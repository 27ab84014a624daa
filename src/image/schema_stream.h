#pragma once

// "#Schema": SchemaPrefix (its count, that many prefix bytes, filler to a
// multiple of 4), SchemaHeader with the body offset of every table's
// description, then the descriptions in table order, each its
// TableDescriptor, ColumnDescriptors and IndexDescriptors.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "format/byte_writer.h"
#include "format/catalog_format.h"
#include "format/description_check.h"
#include "format/layout.h"
#include "format/record_codec.h"
#include "image/table_description.h"

template <std::size_t N>
constexpr std::array<TableDescription, N> DescribeTables(
    const std::array<TableDefinition, N>& tables, std::span<const IndexDefinition> indexes) {
  for (const IndexDefinition& index : indexes) Require(index.table < N, "an index names no table");
  std::array<TableDescription, N> descriptions{};
  for (std::size_t k = 0; k < N; ++k) {
    descriptions[k] = DescribeTable(static_cast<std::uint16_t>(k), tables[k], indexes);
  }
  return descriptions;
}

// Body offset of each description: the first right behind the offset table.
template <std::size_t N>
constexpr std::array<std::uint32_t, N + 1> DescriptionOffsets(
    const std::array<TableDescription, N>& descriptions) {
  std::array<std::uint32_t, N + 1> offsets{};  // the last is the body size
  offsets[0] = static_cast<std::uint32_t>(FirstDescriptionOffset(N));
  for (std::size_t k = 0; k < N; ++k) {
    offsets[k + 1] = offsets[k] + descriptions[k].table.description_size;
  }
  return offsets;
}

template <std::size_t N>
constexpr void EncodeSchemaStream(ByteWriter& out,
                                  const std::array<TableDescription, N>& descriptions) {
  const std::size_t start = out.size;
  AppendRecord(out, SchemaPrefix{.count = N});
  for (std::size_t i = 0; i < N; ++i) AppendByte(out, SchemaPrefixByte);
  const std::size_t prefix_size = out.size - start;
  AppendBytes(out, std::span(SchemaPrefixFiller)
                       .first(static_cast<std::size_t>(SchemaBodyStart(N)) - prefix_size));

  const auto offsets = DescriptionOffsets(descriptions);
  AppendRecord(out, SchemaHeader{.table_count = static_cast<std::uint16_t>(N),
                                 .unnamed_2 = SchemaHeaderUnnamed2,
                                 .body_size = offsets[N]});
  for (std::size_t k = 0; k < N; ++k) AppendLittleEndian(out, offsets[k]);
  for (const TableDescription& d : descriptions) {
    AppendRecord(out, d.table);
    for (std::size_t c = 0; c < d.table.column_count; ++c) AppendRecord(out, d.columns[c]);
    for (std::size_t i = 0; i < d.table.index_count; ++i) AppendRecord(out, d.indexes[i]);
  }
}
