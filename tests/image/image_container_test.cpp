// The container: head, extra block, the 17 directory entries and the
// placement of the streams behind them.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "format/catalog_format.h"
#include "image/default_catalog_image.h"
#include "image_view.h"

namespace {

// Both the constant and the array's real length must be 15300, so neither can drift from the
// other.
TEST(ImageContainer, IsDefaultCatalogImageSizeBytes) {
  EXPECT_EQ(DefaultCatalogImageSize, 15300u);
  EXPECT_EQ(DefaultCatalogImage.size(), DefaultCatalogImageSize);
}

TEST(ImageContainer, HeadAndExtraBlockHoldTheirStatedBytes) {
  // The 16-byte ImageHeader and the 36-byte extra block fill bytes 0 to 51, so the directory
  // starts right after them, at 0x34.
  const std::vector<unsigned char> head(Image().begin(), Image().begin() + 52);
  const std::vector<unsigned char> expected = {
      0x43, 0x4F, 0x4D, 0x2B, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x11, 0x00,
      0x24, 0x00, 0x00, 0x00,  // ImageHeader
      0x00, 0x01, 0x01, 0x00, 0x63, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,
      0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00,
      0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46, 0x06, 0x00, 0x00, 0x00};  // ImageExtraHeader
  EXPECT_EQ(head, expected);
}

struct StatedEntry {
  std::size_t at;
  const char* name;
  std::size_t length;
  std::uint32_t offset;
  std::uint32_t size;
};

// Each entry is a 4-byte offset, a 4-byte size, and the zero-ended name padded to a multiple of 4.
// "3_0" takes 4 bytes (12 in all), "3_10" 8 (16) and "#Strings" 12 (20). Each stream starts where
// the previous one ends: 0x120 + 320 = 0x260.
constexpr std::array<StatedEntry, 17> StatedDirectory = {{
    {0x34, "3_0", 12, 0x120, 320},
    {0x40, "3_1", 12, 0x260, 12},
    {0x4C, "3_2", 12, 0x26C, 392},
    {0x58, "3_3", 12, 0x3F4, 56},
    {0x64, "3_4", 12, 0x42C, 1448},
    {0x70, "3_5", 12, 0x9D4, 40},
    {0x7C, "3_6", 12, 0x9FC, 40},
    {0x88, "3_7", 12, 0xA24, 40},
    {0x94, "3_8", 12, 0xA4C, 2116},
    {0xA0, "3_9", 12, 0x1290, 68},
    {0xAC, "3_10", 16, 0x12D4, 564},
    {0xBC, "3_11", 16, 0x1508, 200},
    {0xCC, "3_12", 16, 0x15D0, 24},
    {0xDC, "#Schema", 16, 0x15E8, 2884},
    {0xEC, "#Strings", 20, 0x212C, 2188},
    {0x100, "#Blob", 16, 0x29B8, 1036},
    {0x110, "#GUID", 16, 0x2DC4, 3584},
}};

TEST(ImageContainer, DirectoryHoldsTheStatedEntriesAndEndsAtTheFirstStream) {
  std::size_t end = 0;
  // WalkDirectory reports through end the offset just behind the last entry it read.
  const auto entries = WalkDirectory(&end);
  ASSERT_EQ(entries.size(), StatedDirectory.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const StatedEntry& stated = StatedDirectory[i];
    SCOPED_TRACE(stated.name);
    EXPECT_EQ(entries[i].at, stated.at);
    EXPECT_EQ(entries[i].name, stated.name);
    EXPECT_EQ(entries[i].length, stated.length);
    EXPECT_EQ(entries[i].entry.offset, stated.offset);
    EXPECT_EQ(entries[i].entry.size, stated.size);
    // Name fields are zero behind the name.
    for (std::size_t b = entries[i].at + 8 + entries[i].name.size();
         b < entries[i].at + stated.length; ++b) {
      // Starts at the name's first byte after the two 4-byte fields plus the name's length, so the
      // terminating zero is checked too.
      EXPECT_EQ(Image()[b], 0) << "byte " << b;
    }
  }
  // The last entry, at 0x110 and 16 bytes long, ends at 288 = 0x120, where the first stream
  // begins. The last stream, 0x2DC4 + 3584, ends at 15300, the image's end.
  EXPECT_EQ(end, 288u);
  EXPECT_EQ(entries.front().entry.offset, end);
  EXPECT_EQ(entries.back().entry.offset + entries.back().entry.size, DefaultCatalogImageSize);
}

}  // namespace
