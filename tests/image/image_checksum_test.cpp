// The checksum that the restore tool carries beside its image: it is the
// image's, and it tells a damaged copy from the image.

#include "image/image_checksum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/default_catalog_image.h"

namespace {

TEST(ImageChecksum, IsTheCrc32OfTheImage) {
  EXPECT_EQ(Crc32(DefaultCatalogImage.data(), DefaultCatalogImage.size()),
            DefaultCatalogImageChecksum);
  const char* text = "The quick brown fox jumps over the lazy dog";
  EXPECT_EQ(Crc32(reinterpret_cast<const unsigned char*>(text), std::strlen(text)), 0x414FA339u);
}

TEST(ImageChecksum, TellsADamagedCopyFromTheImage) {
  // One bit flipped anywhere, or a byte lost at the end: a different sum.
  for (const std::size_t at : {std::size_t{0}, std::size_t{7650}, std::size_t{15299}}) {
    for (const unsigned char bit : {std::uint8_t{0x01}, std::uint8_t{0x80}}) {
      std::vector<unsigned char> copy(DefaultCatalogImage.begin(), DefaultCatalogImage.end());
      copy[at] ^= bit;
      EXPECT_NE(Crc32(copy.data(), copy.size()), DefaultCatalogImageChecksum)
          << "bit " << int{bit} << " of byte " << at;
    }
  }
  EXPECT_NE(Crc32(DefaultCatalogImage.data(), DefaultCatalogImageSize - 1),
            DefaultCatalogImageChecksum);
}

}  // namespace
