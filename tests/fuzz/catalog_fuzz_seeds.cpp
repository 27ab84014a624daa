// Writes the seeds of the fuzz run into a folder: the default image and small
// variants of it that reach the reader's early exits and the validator's
// rules (cut short at each region, counts and offsets pushed past the end).

#include <string>
#include <vector>

#include "image/default_catalog_image.h"
#include "seed_files.h"

namespace {

using Image = std::vector<unsigned char>;

void Put32(Image& image, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) image[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

int main(int argc, char** argv) {
  const char* const folder = SeedFolder(argc, argv, "catalog_fuzz_seeds");
  if (folder == nullptr) return 2;
  const Image image(DefaultCatalogImage.begin(), DefaultCatalogImage.end());
  std::vector<std::pair<std::string, Image>> seeds = {{"default", image}};
  constexpr std::size_t Lengths[] = {0, 16, 52, 100, 288, 2700, 5700, 8600, 15000};
  for (const std::size_t length : Lengths) {
    seeds.emplace_back("cut-" + std::to_string(length),
                       Image(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(length)));
  }
  Image rows = image;
  Put32(rows, 2636, 0x7FFFFFFF);  // 3_8 row count
  seeds.emplace_back("row-count", rows);
  Image prefix = image;
  Put32(prefix, 5608, 0xFFFFFFF0);  // schema prefix count
  seeds.emplace_back("prefix-count", prefix);
  Image directory = image;
  Put32(directory, 0x34, 0x3BC0);  // 3_0 placed at the end
  seeds.emplace_back("stream-offset", directory);
  for (const auto& [name, bytes] : seeds) {
    if (!WriteSeedFile(folder, name, bytes.data(), bytes.size())) return 2;
  }
  return 0;
}
