// Checked reads: a read that does not lie wholly inside its bytes yields
// nothing, at the last place that fits, one past it and at offsets whose sum
// with a length would overflow; rows past the table's count yield nothing.

#include "inspect/file_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "inspect/catalog_reader.h"

namespace {

// Far plus any length of 3 or more passes the 64-bit maximum, so these reads exercise an
// overflowing offset-plus-length sum.
constexpr std::uint64_t Far = std::numeric_limits<std::uint64_t>::max() - 2;

TEST(FileView, ReadsOnlyWhatLiesInside) {
  const std::vector<unsigned char> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // Ten bytes that sit at file offset 100 of their file.
  const FileView view{bytes, 100};
  ASSERT_EQ(RecordSize<StreamEntry>, 8u);
  // Offset 2 is the last place an 8-byte entry fits, covering bytes 2 to 9. Fields read low byte
  // first, so offset comes from the bytes holding 3 to 6 and reads as 0x06050403.
  const std::optional<StreamEntry> last = Read<StreamEntry>(view, 2);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->offset, 0x06050403u);
  EXPECT_EQ(last->size, 0x0A090807u);
  EXPECT_FALSE(Read<StreamEntry>(view, 3));
  EXPECT_FALSE(Read<StreamEntry>(view, Far));
  EXPECT_EQ(Read<std::uint16_t>(view, 8), 0x0A09);
  EXPECT_FALSE(Read<std::uint16_t>(view, 9));
  EXPECT_FALSE(Read<std::uint32_t>(view, 10));
  EXPECT_FALSE(Read<Guid>(view, 0));

  // A part keeps its place in the file, 100 + 4. Here 4 + 6 ends at the last byte while 4 + 7 is
  // one past it, and an empty part at the very end still exists.
  const std::optional<FileView> part = Part(view, 4, 6);
  ASSERT_TRUE(part);
  EXPECT_EQ(part->file_offset, 104u);
  EXPECT_EQ(part->bytes.size(), 6u);
  EXPECT_FALSE(Part(view, 4, 7));
  EXPECT_FALSE(Part(view, Far, 4));
  EXPECT_FALSE(BytesAt(bytes, 1, Far));
  EXPECT_EQ(Part(view, 10, 0)->bytes.size(), 0u);

  EXPECT_EQ(Rest(view, 7).bytes.size(), 3u);
  EXPECT_EQ(Rest(view, 7).file_offset, 107u);
  // A start past the end yields an empty view placed at the end, file offset 110.
  EXPECT_EQ(Rest(view, Far).bytes.size(), 0u);
  EXPECT_EQ(Rest(view, Far).file_offset, 110u);
}

TEST(FileView, RowsAndCellsExistOnlyForTheRowsRead) {
  const std::vector<unsigned char> rows = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
  TableStream table;
  table.head = TableStreamHeader{.row_count = 2, .record_size = 3, .hash_block_count = 0};
  table.rows = rows;
  ColumnDescriptor column{};
  column.record_offset = 1;
  column.width = 2;
  EXPECT_FALSE(ReadCell(table, 0, column)) << "rows not read";
  table.rows_read = true;
  // Row 1 starts at byte 3, so its cell at offset 1 with width 2 is bytes 4 and 5, read low byte
  // first as 0x6655.
  EXPECT_EQ(ReadCell(table, 1, column), 0x6655u);
  EXPECT_FALSE(ReadCell(table, 2, column)) << "row 2 of 2";
  EXPECT_FALSE(RowBytes(table, 2));
  column.record_offset = 2;
  EXPECT_FALSE(ReadCell(table, 0, column)) << "the cell runs into the next record";
  column.width = 3;
  column.record_offset = 0;
  EXPECT_FALSE(ReadCell(table, 0, column)) << "a width neither 2 nor 4";
  IndexDescriptor index{};
  index.link_offset = 1;
  // Row 0's link at offset 1 is bytes 1 and 2, giving 0x3322. At offset 2 in row 1, the link would
  // reach byte 6, past the rows.
  EXPECT_EQ(ReadLink(table, 0, index), 0x3322u);
  index.link_offset = 2;
  EXPECT_FALSE(ReadLink(table, 1, index));
}

}  // namespace
