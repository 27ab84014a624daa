// "#Schema": prefix, header, and the 13 table descriptions with the record
// layouts, counts and index fields that the layout rules produce.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "format/catalog_format.h"
#include "image_view.h"

namespace {

TEST(SchemaStream, PrefixAndHeaderHoldTheirStatedValues) {
  const ByteView schema = Stream("#Schema");
  // The header is read at byte 20, right behind the prefix, and 2884 = 20 + 2864, so the header's
  // body_size counts every byte of the stream after the 20-byte prefix.
  ASSERT_EQ(schema.size(), 2884u);
  const std::vector<unsigned char> prefix(schema.begin(), schema.begin() + 20);
  EXPECT_EQ(prefix, (std::vector<unsigned char>{0x0D, 0, 0, 0, 3, 3, 3, 3,    3,    3,
                                                3,    3, 3, 3, 3, 3, 3, 0xB8, 0xBE, 0x0C}));
  const auto header = Decode<SchemaHeader>(schema, 20);
  EXPECT_EQ(header.table_count, 13u);
  EXPECT_EQ(header.unnamed_2, 1u);
  EXPECT_EQ(header.body_size, 2864u);
}

// One stated row per table, in table-number order; body_offset is counted from the start of the
// schema body, as Description reads it, not from the start of the stream.
struct StatedTable {
  std::uint32_t body_offset;
  std::uint16_t size;
  std::uint32_t name_ref;
  std::uint8_t flags;
  std::uint8_t columns;
  std::uint8_t nullable;
  std::uint8_t indexes;
  std::uint16_t record_size;
};

// The descriptions lie back to back: each body_offset plus size gives the next one (0x3C + 596 =
// 0x290), and the last ends at 0xADC + 84 = 2864, the header's body_size.
constexpr std::array<StatedTable, 13> StatedTables = {{
    {0x3C, 596, 0x1, 0x28, 35, 16, 1, 104},
    {0x290, 52, 0x1FD, 0x28, 1, 0, 1, 2},
    {0x2C4, 116, 0x230, 0x20, 4, 0, 2, 16},
    {0x338, 308, 0x297, 0x28, 17, 9, 1, 48},
    {0x46C, 772, 0x3E2, 0x28, 44, 16, 3, 144},
    {0x770, 84, 0x68B, 0x20, 3, 1, 1, 6},
    {0x7C4, 100, 0x6C2, 0x20, 4, 1, 1, 8},
    {0x828, 84, 0x6FE, 0x20, 3, 1, 1, 6},
    {0x87C, 212, 0x728, 0x20, 10, 5, 2, 36},
    {0x950, 116, 0x7AB, 0x20, 4, 1, 2, 12},
    {0x9C4, 196, 0x7E7, 0x20, 9, 4, 2, 28},
    {0xA88, 84, 0x85E, 0x20, 3, 0, 1, 8},
    {0xADC, 84, 0x880, 0x20, 2, 0, 2, 4},
}};

TEST(SchemaStream, TableDescriptorsHoldTheStatedOffsetsSizesAndCounts) {
  // Description(t) reads the t-th offset from the table behind SchemaHeader, so table_number must
  // match the position in that offset table.
  for (std::uint16_t t = 0; t < TableCount; ++t) {
    SCOPED_TRACE(TableStreamNameText(t));
    const DescriptionView d = Description(t);
    const StatedTable& stated = StatedTables[t];
    EXPECT_EQ(d.body_offset, stated.body_offset);
    EXPECT_EQ(d.table.description_size, stated.size);
    EXPECT_EQ(d.table.name_ref, stated.name_ref);
    EXPECT_EQ(d.table.table_number, t);
    EXPECT_EQ(d.table.table_flags, stated.flags);
    EXPECT_EQ(d.table.column_count, stated.columns);
    EXPECT_EQ(d.table.nullable_column_count, stated.nullable);
    EXPECT_EQ(d.table.index_count, stated.indexes);
    EXPECT_EQ(d.table.tag, 0x54);
    EXPECT_EQ(d.table.reserved, 0u);
    EXPECT_EQ(d.table.record_size, stated.record_size);
    // 3_8 alone has a bit area, at 32, with column 8 at bit 0.
    EXPECT_EQ(d.table.bit_column_count, t == 8 ? 1 : 0);
    EXPECT_EQ(d.table.bit_area_offset, t == 8 ? 32 : 0xFFFF);
    // Only column 8 of table 8 sits in the bit area; every other column must carry 0xFF as its bit
    // number.
    for (const ColumnDescriptor& c : d.columns) {
      EXPECT_EQ(c.bit_number, t == 8 && c.ordinal == 8 ? 0 : 0xFF) << "column " << int{c.ordinal};
    }
  }
}

// Record offsets of the columns, in ordinal order.
const std::array<std::vector<std::uint16_t>, 13> StatedColumnOffsets = {{
    {64, 66, 0,  68, 4,  70, 72, 8,  74, 76, 78, 80, 12, 16, 82, 84, 86, 88,
     90, 92, 94, 20, 24, 96, 28, 32, 36, 40, 44, 98, 48, 52, 56, 60, 100},
    {0},
    {8, 0, 4, 10},
    {24, 26, 0, 28, 30, 32, 34, 4, 8, 36, 38, 40, 12, 16, 42, 20, 44},
    {108, 110, 112, 0,   4,  8,  12,  16,  20,  24, 28,  32,  36,  40, 44,
     48,  114, 116, 52,  56, 60, 118, 64,  120, 68, 122, 124, 126, 72, 128,
     76,  130, 132, 134, 80, 84, 136, 138, 88,  92, 96,  140, 100, 104},
    {0, 2, 4},
    {0, 2, 4, 6},
    {0, 2, 4},
    {16, 18, 0, 20, 22, 24, 4, 8, 12, 26},
    {4, 6, 0, 8},
    {12, 14, 16, 18, 20, 0, 4, 8, 22},
    {0, 2, 4},
    {0, 2},
}};

// Where each record's 4-byte columns end and its 2-byte columns begin.
constexpr std::array<std::uint16_t, 13> StatedFourByteColumnsEnd = {64, 0,  8, 24, 108, 0, 0,
                                                                    0,  16, 4, 12, 0,   0};

// Width is derived, not listed: a column whose offset lies below the table's end of 4-byte columns
// is 4 wide, any other 2 wide. For table 2 the offsets {8, 0, 4, 10} with end 8 give widths 2, 4,
// 4, 2, and an end of 0 makes every column 2 wide.
TEST(SchemaStream, ColumnDescriptorsHoldTheStatedRecordOffsetsAndWidths) {
  for (std::size_t t = 0; t < TableCount; ++t) {
    SCOPED_TRACE(TableStreamNameText(t));
    const DescriptionView d = Description(t);
    ASSERT_EQ(d.columns.size(), StatedColumnOffsets[t].size());
    for (std::size_t c = 0; c < d.columns.size(); ++c) {
      const ColumnDescriptor& column = d.columns[c];
      EXPECT_EQ(column.ordinal, c + 1);
      EXPECT_EQ(column.record_offset, StatedColumnOffsets[t][c]) << "column " << c + 1;
      EXPECT_EQ(column.width, StatedColumnOffsets[t][c] < StatedFourByteColumnsEnd[t] ? 4 : 2)
          << "column " << c + 1;
      EXPECT_EQ(column.tag, 0x43);
    }
  }
}

// Entries run in table order, then index order within a table. key_bytes holds key_count and then
// up to three key ordinals; in the listed rows an unused middle slot is 0 and, with fewer than
// three keys, the last byte is 0x58.
struct StatedIndex {
  std::size_t table;
  std::uint8_t ordinal;
  std::uint32_t name_ref;
  std::uint8_t kind;
  std::uint8_t at5;
  std::uint8_t buckets;
  std::uint8_t at9;
  std::uint16_t link_offset;
  std::array<std::uint8_t, 4> key_bytes;  // offsets 12 to 15
};

// The 20 entries match the index counts of StatedTables: 1+1+2+1+3+1+1+1+2+2+2+1+2 = 20.
constexpr std::array<StatedIndex, 20> StatedIndexes = {{
    {0, 1, 0x1E4, 0x6E, 0x08, 17, 11, 140, {1, 1, 0, 0x58}},
    {1, 1, 0x216, 0x6E, 0x08, 17, 11, 4, {1, 1, 0, 0x58}},
    {2, 1, 0x26C, 0x0E, 0x10, 5, 5, 12, {3, 1, 2, 3}},
    {2, 2, 0x287, 0x08, 0x10, 5, 5, 14, {1, 1, 0, 0x58}},
    {3, 1, 0x3C7, 0x6E, 0x08, 17, 11, 68, {1, 1, 0, 0x58}},
    {4, 1, 0x64C, 0x6E, 0x08, 17, 11, 176, {1, 1, 0, 0x58}},
    {4, 2, 0x669, 0x28, 0x10, 17, 5, 180, {1, 32, 0, 0x58}},
    {4, 3, 0x67A, 0x28, 0x10, 17, 5, 184, {1, 34, 0, 0x58}},
    {5, 1, 0x6AF, 0x2E, 0x10, 17, 5, 12, {2, 1, 2, 0x58}},
    {6, 1, 0x6E8, 0x2E, 0x10, 17, 5, 16, {3, 1, 2, 3}},
    {7, 1, 0x711, 0x2E, 0x10, 17, 5, 12, {2, 1, 2, 0x58}},
    {8, 1, 0x791, 0x0E, 0x10, 11, 5, 28, {3, 1, 2, 3}},
    {8, 2, 0x287, 0x08, 0x10, 11, 5, 30, {1, 1, 0, 0x58}},
    {9, 1, 0x7C7, 0x2E, 0x10, 17, 5, 16, {3, 1, 2, 3}},
    {9, 2, 0x287, 0x28, 0x10, 17, 5, 20, {1, 1, 0, 0x58}},
    {10, 1, 0x844, 0x0E, 0x10, 3, 5, 24, {2, 1, 2, 0x58}},
    {10, 2, 0x287, 0x08, 0x10, 3, 5, 26, {1, 1, 0, 0x58}},
    {11, 1, 0x86D, 0x0E, 0x10, 5, 5, 6, {2, 1, 2, 0x58}},
    {12, 1, 0x8B2, 0x2E, 0x10, 17, 5, 8, {2, 1, 2, 0x58}},
    {12, 2, 0x287, 0x28, 0x10, 17, 5, 12, {1, 1, 0, 0x58}},
}};

TEST(SchemaStream, IndexDescriptorsHoldTheStatedFields) {
  // listed walks StatedIndexes in step with the image. ASSERT_LT stops the test before an index
  // past the list is read, and the final check catches the image having fewer indexes than listed.
  std::size_t listed = 0;
  for (std::size_t t = 0; t < TableCount; ++t) {
    for (const IndexDescriptor& index : Description(t).indexes) {
      ASSERT_LT(listed, StatedIndexes.size());
      const StatedIndex& stated = StatedIndexes[listed++];
      SCOPED_TRACE(TableStreamNameText(t) + " index " + std::to_string(index.ordinal));
      EXPECT_EQ(t, stated.table);
      EXPECT_EQ(index.ordinal, stated.ordinal);
      EXPECT_EQ(index.name_ref, stated.name_ref);
      EXPECT_EQ(index.kind, stated.kind);
      EXPECT_EQ(index.unnamed_5, stated.at5);
      EXPECT_EQ(index.unnamed_7, 1);
      EXPECT_EQ(index.bucket_count, stated.buckets);
      EXPECT_EQ(index.unnamed_9, stated.at9);
      EXPECT_EQ(index.link_offset, stated.link_offset);
      const std::array<std::uint8_t, 4> key_bytes = {index.key_count, index.key1, index.key2,
                                                     index.key3_or_tag};
      EXPECT_EQ(key_bytes, stated.key_bytes);
    }
  }
  EXPECT_EQ(listed, StatedIndexes.size());
}

// The five counts add up to 139, the sum of the column counts in StatedTables, so every column
// falls into exactly one of these flag values.
TEST(SchemaStream, ColumnFlagsOccurAsOftenAsStated) {
  std::map<int, int> columns_by_flags;
  for (std::size_t t = 0; t < TableCount; ++t) {
    for (const ColumnDescriptor& c : Description(t).columns) ++columns_by_flags[c.flags];
  }
  EXPECT_EQ(columns_by_flags,
            (std::map<int, int>{{0x00, 59}, {0x01, 52}, {0x03, 2}, {0x04, 4}, {0x82, 22}}));
}

// 172 name references with 142 distinct values; read in stream order, a new
// one is greater than all before it.
TEST(SchemaStream, NameReferencesGrowWhereTheyAreNew) {
  std::vector<std::uint32_t> refs;
  for (std::size_t t = 0; t < TableCount; ++t) {
    const DescriptionView d = Description(t);
    refs.push_back(d.table.name_ref);
    for (const ColumnDescriptor& c : d.columns) refs.push_back(c.name_ref);
    for (const IndexDescriptor& i : d.indexes) refs.push_back(i.name_ref);
  }
  // 172 = 13 table names + 139 column names + 20 index names.
  EXPECT_EQ(refs.size(), 172u);
  std::set<std::uint32_t> seen;
  // Only the first sighting of a value must exceed all earlier ones; a repeat may be smaller,
  // which is how reuse such as 0x287 passes.
  for (std::size_t i = 0; i < refs.size(); ++i) {
    if (!seen.contains(refs[i])) {
      EXPECT_TRUE(seen.empty() || refs[i] > *seen.rbegin()) << "reference " << i;
      seen.insert(refs[i]);
    }
  }
  EXPECT_EQ(seen.size(), 142u);
  EXPECT_EQ(*seen.begin(), 0x1u);
  EXPECT_EQ(*seen.rbegin(), 0x8B2u);
  // All five uses of 0x287 are index names in StatedIndexes (second index of tables 2, 8, 9, 10
  // and 12), so no table or column uses it.
  EXPECT_EQ(std::count(refs.begin(), refs.end(), 0x287u), 5);
}

// Key flags follow the indexes: 0x02 on every key of a kind without 0x40,
// 0x04 on the key of kind 0x6E, 0x80 on the keys of kinds 0x0E and 0x2E.
TEST(SchemaStream, KeyColumnFlagsFollowTheIndexes) {
  // Worked case for table 2: index 1 has kind 0x0E and keys 1 to 3, which gives 0x02 and 0x80;
  // index 2 has kind 0x08 and key 1, which gives 0x02; so columns 1 to 3 expect 0x82 and column 4
  // expects 0. Kind 0x6E has bit 0x40 set, so its key gets only 0x04.
  for (std::size_t t = 0; t < TableCount; ++t) {
    const DescriptionView d = Description(t);
    std::vector<int> expected(d.columns.size(), 0);
    for (const IndexDescriptor& index : d.indexes) {
      const std::array<std::uint8_t, 3> keys = {index.key1, index.key2, index.key3_or_tag};
      for (std::size_t k = 0; k < index.key_count; ++k) {
        // Key ordinals are 1-based; an ordinal of 0 wraps to a huge index and at() throws instead
        // of writing out of bounds.
        int& flags = expected.at(keys[k] - 1u);
        if ((index.kind & 0x40) == 0) flags |= 0x02;
        if (index.kind == 0x6E) flags |= 0x04;
        if (index.kind == 0x0E || index.kind == 0x2E) flags |= 0x80;
      }
    }
    for (std::size_t c = 0; c < d.columns.size(); ++c) {
      // The mask 0x86 compares only the bits derived from indexes; bit 0x01 is left out.
      EXPECT_EQ(d.columns[c].flags & 0x86, expected[c])
          << TableStreamNameText(t) << " column " << c + 1;
    }
  }
}

// Columns that share a name reference share the type, and string columns the
// limit too.
TEST(SchemaStream, SharedColumnNamesShareTypeAndLimit) {
  // The first column seen with each name reference is kept as the model that later columns with
  // the same reference are compared against.
  std::map<std::uint32_t, ColumnDescriptor> first;
  for (std::size_t t = 0; t < TableCount; ++t) {
    for (const ColumnDescriptor& c : Description(t).columns) {
      const auto [it, is_new] = first.emplace(c.name_ref, c);
      if (is_new) continue;
      EXPECT_EQ(c.type, it->second.type) << "name reference " << c.name_ref;
      // Only string-reference columns must agree on limit; for other types the limit is not
      // compared.
      if (c.type == ColumnType::StringRef) {
        EXPECT_EQ(c.limit, it->second.limit) << "name reference " << c.name_ref;
      }
    }
  }
}

}  // namespace
