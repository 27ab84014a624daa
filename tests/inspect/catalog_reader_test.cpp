// The reader on the built default image: the directory walk, every chain of
// every stored index, every heap reference.

#include "image/catalog_reader.h"

#include <gtest/gtest.h>

#include "image/default_catalog_image.h"

namespace {

std::string Describe(const Findings& findings) {
  std::string out;
  for (const Finding& f : findings.listed) out += f.place.stream + ": " + f.rule + "\n";
  return out;
}

TEST(CatalogReader, WalksTheDirectoryOfTheDefaultImage) {
  Findings findings;
  const Catalog catalog = ReadCatalog(DefaultCatalogImage, findings);
  EXPECT_EQ(FindingCount(findings), 0u) << Describe(findings);
  ASSERT_TRUE(catalog.directory.complete);
  ASSERT_EQ(catalog.directory.entries.size(), 17u);
  EXPECT_EQ(catalog.directory.end, 288u);
  EXPECT_EQ(catalog.directory.entries.front().entry.offset, 288u);
  EXPECT_EQ(catalog.directory.entries.back().name, "#GUID");
  ASSERT_TRUE(catalog.schema);
  EXPECT_EQ(catalog.tables.size(), 13u);
}

TEST(CatalogReader, EveryRowOfTheDefaultImageIsOnExactlyOneChainOfEachStoredIndex) {
  Findings findings;
  const Catalog catalog = ReadCatalog(DefaultCatalogImage, findings);
  ASSERT_TRUE(catalog.schema);
  ASSERT_EQ(catalog.tables.size(), catalog.schema->tables.size());
  int stored_indexes = 0;
  for (std::uint32_t t = 0; t < catalog.tables.size(); ++t) {
    ASSERT_TRUE(catalog.tables[t] && catalog.tables[t]->rows_read && catalog.tables[t]->blocks_read)
        << "table " << t;
    ASSERT_TRUE(catalog.schema->tables[t]) << "table " << t;
    const TableStream& table = *catalog.tables[t];
    std::size_t block = 0;
    for (const IndexDescriptor& index : catalog.schema->tables[t]->indexes) {
      if (!IsStoredIndex(index.kind)) continue;
      ++stored_indexes;
      ASSERT_LT(block, table.blocks.size()) << "table " << t << " index " << +index.ordinal;
      const ChainWalk walk = WalkChains(table, t, index, table.blocks[block++], findings);
      EXPECT_EQ(walk.visits, table.head.row_count) << "table " << t << " index " << +index.ordinal;
      for (std::uint32_t row = 0; row < table.head.row_count; ++row) {
        EXPECT_NE(walk.bucket_of_row[row], -1) << "table " << t << " row " << row;
      }
    }
  }
  EXPECT_EQ(stored_indexes, 7);
  EXPECT_EQ(FindingCount(findings), 0u) << Describe(findings);
}

TEST(CatalogReader, EveryReferenceOfTheDefaultImageResolvesInsideItsHeap) {
  Findings findings;
  const Catalog catalog = ReadCatalog(DefaultCatalogImage, findings);
  ASSERT_TRUE(catalog.schema && catalog.strings && catalog.blobs && catalog.guids);
  int references = 0;
  for (std::uint32_t t = 0; t < catalog.tables.size(); ++t) {
    ASSERT_TRUE(catalog.tables[t] && catalog.schema->tables[t]);
    const TableStream& table = *catalog.tables[t];
    for (const ColumnDescriptor& column : catalog.schema->tables[t]->columns) {
      for (std::uint32_t row = 0; row < table.head.row_count; ++row) {
        const std::optional<std::uint32_t> cell = ReadCell(table, row, column);
        ASSERT_TRUE(cell) << "table " << t << " row " << row << " column " << +column.ordinal;
        if (column.type == ColumnType::Number32 || *cell == NoValue) continue;
        ++references;
        std::string error;
        switch (column.type) {
          case ColumnType::StringRef:
            error = ResolveString(*catalog.strings, *cell).error;
            break;
          case ColumnType::BlobRef:
            error = ResolveBlob(*catalog.blobs, *cell).error;
            break;
          case ColumnType::GuidRef:
            error = ResolveGuid(*catalog.guids, *cell).error;
            break;
          default:
            error = "unknown column type";
            break;
        }
        EXPECT_EQ(error, "") << "table " << t << " row " << row << " column " << +column.ordinal;
      }
    }
  }
  // The 874 string, blob and GUID cells of the 13 tables less the 166 + 15 + 94
  // that hold no value.
  EXPECT_EQ(references, 874 - 166 - 15 - 94);
}

}  // namespace
