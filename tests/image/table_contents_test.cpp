// Counts over every cell of the 13 tables that a single wrong cell would
// change: cells holding no value, the empty string, shared blobs and GUID
// entries, and references that every heap entry receives.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "image/catalog_format.h"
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
          << TableStreamName(cell.table) << " row " << cell.row << " column "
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
    const std::string where = TableStreamName(cell.table) + " row " + std::to_string(cell.row) +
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

}  // namespace
