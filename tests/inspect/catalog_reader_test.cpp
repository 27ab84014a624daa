// The reader on the built default image: the directory walk, every chain of
// every stored index, every heap reference.

#include "inspect/catalog_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "image/default_catalog_image.h"
#include "inspect/heap_reader.h"
#include "inspect/validate_parts.h"

namespace {

// Joins each finding's stream and rule, one per line. The result serves as the failure message
// and, in the chain cases, as the text searched for the expected finding.
std::string Describe(const Findings& findings) {
  std::string out;
  for (const Finding& f : findings.listed) out += f.place.stream + ": " + f.rule + "\n";
  return out;
}

// The first stream begins at 288, where the 17-entry directory ends, and the last entry names
// #GUID. The image must read with no finding at all.
TEST(CatalogReader, WalksTheDirectoryOfTheDefaultImage) {
  Findings findings;
  const Catalog catalog = ReadCatalog(DefaultCatalogImage, findings);
  EXPECT_EQ(Count(findings), 0u) << Describe(findings);
  ASSERT_TRUE(catalog.directory.complete);
  ASSERT_EQ(catalog.directory.entries.size(), 17u);
  EXPECT_EQ(catalog.directory.end, 288u);
  EXPECT_EQ(catalog.directory.entries.front().entry.offset, 288u);
  EXPECT_EQ(catalog.directory.entries.back().name, "#GUID");
  ASSERT_TRUE(catalog.schema);
  EXPECT_EQ(catalog.tables.size(), 13u);
}

// Hash blocks are read in order and handed to the stored indexes in the order of the table's
// description, so the n-th stored index walks the n-th block.
TEST(CatalogReader, EveryRowOfTheDefaultImageIsOnExactlyOneChainOfEachStoredIndex) {
  Findings findings;
  const Catalog catalog = ReadCatalog(DefaultCatalogImage, findings);
  ASSERT_TRUE(catalog.schema);
  ASSERT_EQ(catalog.tables.size(), catalog.schema->descriptions.size());
  int stored_indexes = 0;
  for (std::uint32_t t = 0; t < catalog.tables.size(); ++t) {
    ASSERT_TRUE(catalog.tables[t] && catalog.tables[t]->rows_read && catalog.tables[t]->blocks_read)
        << "table " << t;
    ASSERT_TRUE(catalog.schema->descriptions[t]) << "table " << t;
    const TableStream& table = *catalog.tables[t];
    const std::vector<HashBlock> blocks = ReadHashBlocks(table);
    std::size_t block = 0;
    for (const IndexDescriptor& index : catalog.schema->descriptions[t]->indexes) {
      // An index that is not stored has no block, so it is skipped before the block counter moves.
      if (!IsStoredIndex(index.kind)) continue;
      ++stored_indexes;
      ASSERT_LT(block, blocks.size()) << "table " << t << " index " << +index.ordinal;
      const ChainWalk walk = WalkChains(table, t, index, blocks[block++], findings);
      // With as many visits as rows and no row left at bucket -1, every row is visited at least
      // once, and therefore no row is visited twice.
      EXPECT_EQ(walk.visits, table.head.row_count) << "table " << t << " index " << +index.ordinal;
      for (std::uint32_t row = 0; row < table.head.row_count; ++row) {
        EXPECT_NE(walk.bucket_of_row[row], -1) << "table " << t << " row " << row;
      }
    }
  }
  // Seven, the same as the total of hash blocks stated for the 13 streams.
  EXPECT_EQ(stored_indexes, 7);
  EXPECT_EQ(Count(findings), 0u) << Describe(findings);
}

// Each string, blob or GUID cell that holds a value is resolved in its own heap and must come back
// with an empty error.
TEST(CatalogReader, EveryReferenceOfTheDefaultImageResolvesInsideItsHeap) {
  Findings findings;
  const Catalog catalog = ReadCatalog(DefaultCatalogImage, findings);
  ASSERT_TRUE(catalog.schema && catalog.strings && catalog.blobs && catalog.guids);
  int references = 0;
  for (std::uint32_t t = 0; t < catalog.tables.size(); ++t) {
    ASSERT_TRUE(catalog.tables[t] && catalog.schema->descriptions[t]);
    const TableStream& table = *catalog.tables[t];
    for (const ColumnDescriptor& column : catalog.schema->descriptions[t]->columns) {
      for (std::uint32_t row = 0; row < table.head.row_count; ++row) {
        const std::optional<std::uint32_t> cell = ReadCell(table, row, column);
        ASSERT_TRUE(cell) << "table " << t << " row " << row << " column " << +column.ordinal;
        if (column.type == ColumnType::Number32 || *cell == NoValue) continue;
        ++references;
        std::string error;
        switch (column.type) {
          case ColumnType::StringRef:
            error = ResolveString(catalog, *cell).error;
            break;
          case ColumnType::BlobRef:
            error = ResolveBlob(*catalog.blobs, *cell).error;
            break;
          case ColumnType::GuidRef:
            error = ResolveGuid(*catalog.guids, *cell).error;
            break;
          // A column type outside the three yields a non-empty error, so the test fails on it
          // instead of passing over it.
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

// Chains on a hand-made three-row table whose 2-byte records hold only the
// link: each broken chain is reported and the walk ends.
struct ChainCase {
  const char* name;
  // One row number per bucket of the single hash block, with None for an empty bucket.
  std::vector<std::uint16_t> heads;
  std::array<std::uint16_t, 3> links;  // of rows 0, 1, 2
  std::string finding;                 // a part of the finding, "" for none
};

// In "one chain", bucket 0 starts at row 2, which links to 1, which links to 0, which ends the
// chain, so all three rows are on one chain. In "row on two chains", bucket 1 also starts at row
// 1, so row 1 is reached from both buckets.
TEST(CatalogReader, ReportsEveryWayAChainLeavesTheRules) {
  constexpr std::uint16_t None = NoValue;
  const ChainCase cases[] = {
      {"one chain", {2, None}, {None, 0, 1}, ""},
      {"two chains", {1, 2}, {None, 0, None}, ""},
      {"link to a higher row", {1, None}, {None, 2, 1}, "goes to row 2, not to a lower row"},
      {"link to itself", {1, None}, {None, 1, None}, "goes to row 1, not to a lower row"},
      {"row on two chains", {2, 1}, {None, 0, 1}, "on the chains of buckets 0 and 1"},
      {"row on no chain", {2, None}, {None, None, None}, "row is on no chain of index 1"},
      {"head past the rows",
       {7, None},
       {None, None, None},
       "names row 7, but the table has 3 rows"},
  };
  for (const ChainCase& c : cases) {
    std::vector<unsigned char> rows;
    for (const std::uint16_t link : c.links) {
      // Each link is stored low byte first, which gives a 6-byte rows area of three 2-byte
      // records.
      rows.push_back(static_cast<unsigned char>(link));
      rows.push_back(static_cast<unsigned char>(link >> 8));
    }
    TableStream table;
    table.name = "3_0";
    // One hash block, matching the one block passed to WalkChains; records are 2 bytes, so each
    // holds only its link.
    table.head = TableStreamHeader{.row_count = 3, .record_size = 2, .hash_block_count = 1};
    table.rows_read = true;
    table.rows = rows;
    IndexDescriptor index{};
    index.kind = IndexKindStored;
    index.ordinal = 1;
    index.link_offset = 0;
    HashBlock block;
    block.heads = c.heads;
    Findings findings;
    // The walk's return value is not checked here; only the findings it adds count.
    WalkChains(table, 0, index, block, findings);
    if (c.finding.empty()) {
      EXPECT_EQ(Count(findings), 0u) << c.name << ":\n" << Describe(findings);
    } else {
      EXPECT_NE(Describe(findings).find(c.finding), std::string::npos) << c.name << ":\n"
                                                                       << Describe(findings);
    }
  }
}

}  // namespace
