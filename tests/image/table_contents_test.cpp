// Counts over every cell of the 13 tables that a single wrong cell would
// change: cells holding no value, the empty string, shared blobs and GUID
// entries, and references that every heap entry receives.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "format/catalog_format.h"
#include "image_view.h"

namespace {

std::map<std::uint32_t, int> CellsByValue(ColumnType type) {
  std::map<std::uint32_t, int> counts;
  for (const CellView& cell : AllCells()) {
    if (cell.column.type == type) ++counts[cell.value];
  }
  return counts;
}

TEST(TableContents, CellsHoldingNoValueAreCountedPerKind) {
  EXPECT_EQ(CellsByValue(ColumnType::StringRef)[NoValue], 166);
  EXPECT_EQ(CellsByValue(ColumnType::BlobRef)[NoValue], 15);
  EXPECT_EQ(CellsByValue(ColumnType::GuidRef)[NoValue], 94);
  for (const CellView& cell : AllCells()) {
    if (cell.column.type != ColumnType::Number32 && cell.value == NoValue) {
      EXPECT_NE(cell.column.flags & ColumnFlagNullable, 0)
          << TableStreamNameText(cell.table) << " row " << cell.row << " column "
          << int{cell.column.ordinal};
    }
  }
}

TEST(TableContents, StringCellsReferToStoredTextsAndThreeTails) {
  const auto strings = CellsByValue(ColumnType::StringRef);
  EXPECT_EQ(strings.at(0), 14) << "cells holding the empty string";
  const ByteView heap = Stream("#Strings");
  std::set<std::uint32_t> texts_referred;
  std::vector<std::uint32_t> tails;
  for (const auto& [ref, count] : strings) {
    if (ref == NoValue) continue;
    ASSERT_LT(ref, heap.size());
    if (ref > 0 && heap[ref - 1] != 0) tails.push_back(ref);
    std::uint32_t start = ref;
    while (start > 0 && heap[start - 1] != 0) --start;
    texts_referred.insert(start);
  }
  EXPECT_EQ(tails, (std::vector<std::uint32_t>{852, 1425, 1676}));
  EXPECT_EQ(texts_referred.size(), 106u) << "every stored text is referred to";
}

// A limit of 0xFFFF bounds nothing; columns of limit 1 hold "Y" or "N".
TEST(TableContents, TextsAndBlobsKeepWithinTheirColumnsLimits) {
  const ByteView blobs = Stream("#Blob");
  for (const CellView& cell : AllCells()) {
    if (cell.value == NoValue) continue;
    const std::string where = TableStreamNameText(cell.table) + " row " + std::to_string(cell.row) +
                              " column " + std::to_string(cell.column.ordinal);
    if (cell.column.type == ColumnType::StringRef) {
      const std::string text = TextAt(cell.value);
      EXPECT_LE(text.size(), cell.column.limit) << where;
      if (cell.column.limit == 1) {
        EXPECT_TRUE(text == "Y" || text == "N") << where;
      }
    } else if (cell.column.type == ColumnType::BlobRef) {
      EXPECT_LE(Load<std::uint8_t>(blobs, cell.value), cell.column.limit) << where;
    }
  }
}

TEST(TableContents, BlobCellsReferToTheFourteenBlobsWithContent) {
  const auto blobs = CellsByValue(ColumnType::BlobRef);
  EXPECT_EQ(blobs.at(507), 34);
  std::set<std::uint32_t> referred;
  for (const auto& [ref, count] : blobs) {
    if (ref != NoValue) referred.insert(ref);
  }
  EXPECT_EQ(referred, (std::set<std::uint32_t>{3, 23, 103, 159, 175, 251, 371, 427, 507, 587, 687,
                                               787, 887, 963}));
}

TEST(TableContents, EveryGuidEntryIsUsedAndEntry175ServesThirtyNineCells) {
  const auto guids = CellsByValue(ColumnType::GuidRef);
  EXPECT_FALSE(guids.contains(0));
  for (std::uint32_t entry = 1; entry <= 224; ++entry) {
    EXPECT_TRUE(guids.contains(entry)) << "entry " << entry;
  }
  EXPECT_EQ(guids.size(), 224u + 1) << "entries 1 to 224 and no value, nothing else";
  EXPECT_EQ(guids.at(175), 39);
}

using GuidBytes = std::vector<unsigned char>;

// The GUID that a cell's entry holds; empty for no value.
GuidBytes GuidOfCell(std::size_t table, std::size_t row, std::size_t ordinal) {
  const std::uint32_t entry = CellValue(Description(table), table, row, ordinal);
  if (entry == NoValue) return {};
  const ByteView guid = Slice(Stream("#GUID"), 16 * (entry - 1), 16);
  return GuidBytes(guid.begin(), guid.end());
}

std::size_t RowCount(std::size_t table) {
  return Decode<TableStreamHeader>(Stream(TableStreamNameText(table)), 0).row_count;
}

// The tables meet only in equal values; each relation below would break with
// a wrong cell on either side.
TEST(TableContents, TablesRelateByEqualValues) {
  // "3_4" column 3 holds the GUID of column 1, under another entry.
  for (std::size_t r = 0; r < RowCount(4); ++r) {
    EXPECT_EQ(GuidOfCell(4, r, 3), GuidOfCell(4, r, 1)) << "3_4 row " << r;
    EXPECT_NE(CellValue(Description(4), 4, r, 3), CellValue(Description(4), 4, r, 1));
  }
  // The (column 1, column 2) pairs of "3_8" are those of "3_10" but row 13's.
  std::set<std::pair<GuidBytes, GuidBytes>> pairs_8, pairs_10;
  for (std::size_t r = 0; r < RowCount(8); ++r)
    pairs_8.insert({GuidOfCell(8, r, 1), GuidOfCell(8, r, 2)});
  for (std::size_t r = 0; r < RowCount(10); ++r) {
    if (r != 13) pairs_10.insert({GuidOfCell(10, r, 1), GuidOfCell(10, r, 2)});
  }
  EXPECT_EQ(pairs_8, pairs_10);
  EXPECT_FALSE(pairs_8.contains({GuidOfCell(10, 13, 1), GuidOfCell(10, 13, 2)}));
  // "3_9" rows are the "3_8" rows whose column 7 is not 0: same GUIDs, column
  // 3 equal to that column 7, same blob.
  const DescriptionView d8 = Description(8);
  const DescriptionView d9 = Description(9);
  std::set<std::tuple<GuidBytes, GuidBytes, std::uint32_t, std::uint32_t>> from_8, in_9;
  for (std::size_t r = 0; r < RowCount(8); ++r) {
    if (CellValue(d8, 8, r, 7) == 0) continue;
    from_8.insert(
        {GuidOfCell(8, r, 1), GuidOfCell(8, r, 2), CellValue(d8, 8, r, 7), CellValue(d8, 8, r, 4)});
  }
  for (std::size_t r = 0; r < RowCount(9); ++r) {
    in_9.insert(
        {GuidOfCell(9, r, 1), GuidOfCell(9, r, 2), CellValue(d9, 9, r, 3), CellValue(d9, 9, r, 4)});
  }
  EXPECT_EQ(from_8, in_9);
  // "3_11" column 1 holds exactly the values of "3_10" and "3_8" column 5.
  std::set<GuidBytes> column5, in_11;
  for (const std::size_t table : {8u, 10u}) {
    for (std::size_t r = 0; r < RowCount(table); ++r) {
      if (GuidBytes g = GuidOfCell(table, r, 5); !g.empty()) column5.insert(g);
    }
  }
  for (std::size_t r = 0; r < RowCount(11); ++r) in_11.insert(GuidOfCell(11, r, 1));
  EXPECT_EQ(column5, in_11);
}

}  // namespace
