// The 13 table streams: heads, sizes, fill, bit areas, links and the seven
// hash blocks, and the hash rule's worked values.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "format/catalog_format.h"
#include "format/catalog_hash.h"
#include "format/guid.h"
#include "image_view.h"

namespace {

// Expected head fields and layout of one table stream. The test expects every byte from padding_at
// to the end of each record, and the last fill bytes of the stream, to be zero.
struct StatedStream {
  std::uint32_t rows;
  std::uint16_t record_size;
  std::uint16_t hash_blocks;
  std::size_t size;
  std::size_t padding_at;  // the record's closing padding begins here, up to its end
  std::size_t fill;        // zero bytes that close the stream
};

// Indexed by table number, in the order TableStreamNameText names them. The sizes add up as an
// 8-byte head, then rows times record size, then each hash block as a 4-byte head plus 2-byte
// bucket heads rounded up to 4 bytes, with the stream ending on a multiple of 4. For example, 3_8
// is 8 + 57 * 36 = 2060, then two 28-byte blocks reach 2116; 3_5 is 8 + 5 * 6 = 38, so 2 fill
// bytes bring it to 40.
constexpr std::array<StatedStream, 13> StatedStreams = {{
    {3, 104, 0, 320, 102, 0},
    {1, 2, 0, 12, 2, 2},
    {22, 16, 2, 392, 16, 0},
    {1, 48, 0, 56, 46, 0},
    {10, 144, 0, 1448, 142, 0},
    {5, 6, 0, 40, 6, 2},
    {4, 8, 0, 40, 8, 0},
    {5, 6, 0, 40, 6, 2},
    {57, 36, 2, 2116, 36, 0},
    {5, 12, 0, 68, 10, 0},
    {19, 28, 2, 564, 28, 0},
    {22, 8, 1, 200, 8, 0},
    {4, 4, 0, 24, 4, 0},
}};

TEST(TableStreams, HeadsSizesPaddingAndFillAreAsStated) {
  for (std::size_t t = 0; t < TableCount; ++t) {
    SCOPED_TRACE(TableStreamNameText(t));
    const ByteView stream = Stream(TableStreamNameText(t));
    const StatedStream& stated = StatedStreams[t];
    const auto head = Decode<TableStreamHeader>(stream, 0);
    EXPECT_EQ(head.row_count, stated.rows);
    EXPECT_EQ(head.record_size, stated.record_size);
    EXPECT_EQ(head.hash_block_count, stated.hash_blocks);
    EXPECT_EQ(stream.size(), stated.size);
    for (std::size_t r = 0; r < head.row_count; ++r) {
      const ByteView record = Record(t, r);
      // Where padding_at equals the record size, as in 3_2 or 3_8, the record has no padding and
      // this loop checks nothing.
      for (std::size_t b = stated.padding_at; b < record.size(); ++b) {
        EXPECT_EQ(record[b], 0) << "row " << r << " padding byte " << b;
      }
    }
    for (std::size_t b = stated.size - stated.fill; b < stated.size; ++b) {
      EXPECT_EQ(stream[b], 0) << "fill " << b;
    }
  }
}

// Checked byte for byte: row count 1 in 4 bytes, then record size 2 and no hash block in 2 bytes
// each. Next comes the one record's string reference 0x06A0, low byte first, and then 2 fill
// bytes, 12 bytes in all.
TEST(TableStreams, OneRowStreamIsHeaderRowAndFill) {
  const ByteView stream = Stream("3_1");
  // "My Computer" is stored at 1696 (0x6A0).
  EXPECT_EQ(std::vector<unsigned char>(stream.begin(), stream.end()),
            (std::vector<unsigned char>{1, 0, 0, 0, 2, 0, 0, 0, 0xA0, 0x06, 0, 0}));
}

// Bucket heads and links are 16-bit fields, so they are compared with NoValue in its 16-bit form.
constexpr std::uint16_t None = NoValue;

// One hash block: at points at its 4-byte head, and heads holds one row number per bucket, with
// None for an empty bucket.
struct StatedBlock {
  std::size_t table;
  std::size_t at;  // stream offset, behind the rows
  std::uint8_t ordinal;
  std::uint8_t kind;
  std::vector<std::uint16_t> heads;
};

// Seven blocks: two each in 3_2, 3_8 and 3_10 and one in 3_11, which agrees with the hash block
// counts in StatedStreams.
const std::vector<StatedBlock> StatedBlocks = {
    {2, 360, 1, 0x0E, {20, 18, 17, 21, 19}},
    {2, 376, 2, 0x08, {17, 21, 19, 13, 15}},
    {8, 2060, 1, 0x0E, {26, None, 53, 29, 4, 2, 56, 20, None, None, 44}},
    {8, 2088, 2, 0x08, {45, None, 56, None, None, None, None, None, 53, None, None}},
    {10, 540, 1, 0x0E, {17, 16, 18}},
    {10, 552, 2, 0x08, {18, None, 17}},
    {11, 184, 1, 0x0E, {16, 21, 18, 10, 14}},
};

TEST(TableStreams, HashBlocksHoldTheStatedBucketHeads) {
  for (const StatedBlock& stated : StatedBlocks) {
    const ByteView stream = Stream(TableStreamNameText(stated.table));
    SCOPED_TRACE(TableStreamNameText(stated.table) + " index " + std::to_string(stated.ordinal));
    const auto block_head = Decode<HashIndexBlock>(stream, stated.at);
    EXPECT_EQ(block_head.bucket_count, stated.heads.size());
    EXPECT_EQ(block_head.kind, stated.kind);
    EXPECT_EQ(block_head.ordinal, stated.ordinal);
    EXPECT_EQ(block_head.tag, 0x58);
    std::vector<std::uint16_t> heads;
    for (std::size_t k = 0; k < stated.heads.size(); ++k) {
      heads.push_back(Load<std::uint16_t>(stream, stated.at + 4 + 2 * k));
    }
    EXPECT_EQ(heads, stated.heads);
  }
}

// The last row of a chain links to none: in "3_2" row 0 is last in both
// indexes, row 1 last under index 1 and linked to row 0 under index 2.
TEST(TableStreams, LowestRowOfAChainEndsIt) {
  // Bytes 12 and 14 of a 3_2 record hold its links under index 1 and index 2.
  EXPECT_EQ(Load<std::uint16_t>(Record(2, 0), 12), None);
  EXPECT_EQ(Load<std::uint16_t>(Record(2, 0), 14), None);
  EXPECT_EQ(Load<std::uint16_t>(Record(2, 1), 12), None);
  EXPECT_EQ(Load<std::uint16_t>(Record(2, 1), 14), 0);
}

// Bytes 32 to 35 are the last four of each 36-byte 3_8 record. Every row except the eight named
// holds 01 00 00 00, and column 8 must read 0 in all 57 rows whatever these bytes hold.
TEST(TableStreams, BitAreaOfEachRowHoldsItsStatedBytes) {
  const DescriptionView d = Description(8);
  for (std::size_t r = 0; r < 57; ++r) {
    std::array<unsigned char, 4> expected = {0x01, 0x00, 0x00, 0x00};
    if (r == 0 || r == 4 || r == 8 || r == 24) expected = {0x01, 0x00, 0x67, 0x00};
    if (r == 12 || r == 16 || r == 20) expected = {0x01, 0x00, 0xFF, 0xFF};
    if (r == 25) expected = {0x01, 0x10, 0x00, 0x00};
    const ByteView area = Slice(Record(8, r), 32, 4);
    EXPECT_TRUE(std::equal(area.begin(), area.end(), expected.begin())) << "row " << r;
    EXPECT_EQ(CellValue(d, 8, r, 8), 0u) << "row " << r;
  }
}

// A text that fails to parse is reported as a failure and yields the zeroed Guid, so the remaining
// cases still run.
Guid GuidOf(const char* text) {
  Guid guid{};
  EXPECT_TRUE(ParseGuid(text, guid)) << text;
  return guid;
}

// The worked hash values: the carry out of bit 31 is dropped before the
// bucket is taken, and keeping it would land each key elsewhere.
TEST(HashRule, WorkedKeysLandInTheirStatedBuckets) {
  const Guid apps = GuidOf("{182C40F0-32E4-11D0-818B-00A0C9231C29}");
  const Guid cb82 = GuidOf("{CB39A782-E5E4-11D1-8CC0-00C04FC3261D}");
  const Guid cb81 = GuidOf("{CB39A781-E5E4-11D1-8CC0-00C04FC3261D}");
  const Guid row0 = GuidOf("{386A04B4-BDD1-4360-A67C-85420D57F148}");
  struct Case {
    std::vector<std::uint32_t> column_hashes;
    std::uint32_t key_hash;
    std::uint32_t buckets;
    std::uint32_t bucket;
    std::uint32_t bucket_with_carry;
  };
  // 2^32 leaves 1 modulo 5 and modulo 3, so a sum that kept one carry lands one bucket further on.
  // For example, 0x10E3A215 goes to bucket 1 of 5, and with the carry to 2; 0x96734F03 goes to
  // bucket 2 of 3, and with the carry wraps to 0. The single-column case has nothing to carry, so
  // both ways give 2.
  const std::vector<Case> cases = {
      {{ColumnHash(apps), ColumnHash(4u), ColumnHash(1u)}, 0x10E3A215, 5, 1, 2},
      {{ColumnHash(apps), ColumnHash(5u), ColumnHash(1u)}, 0x10E315B4, 5, 4, 0},
      {{ColumnHash(apps)}, 0x182C40F0, 5, 2, 2},
      {{ColumnHash(cb82), ColumnHash(cb81)}, 0x96734F03, 3, 2, 0},
      {{ColumnHash(row0), ColumnHash("Administrator")}, 0x17C18172, 5, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key_hash);
    EXPECT_EQ(KeyHash(c.column_hashes), c.key_hash);
    EXPECT_EQ(KeyHash(c.column_hashes) % c.buckets, c.bucket);
    std::uint64_t with_carry = 0;
    // The 64-bit sum keeps every carry that the 32-bit key hash drops.
    for (const std::uint32_t h : c.column_hashes) with_carry += h;
    EXPECT_EQ(with_carry % c.buckets, c.bucket_with_carry);
  }
}

}  // namespace
