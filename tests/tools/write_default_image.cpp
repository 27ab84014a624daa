// Writes DefaultCatalogImage to a file, so that scripts and tests outside C++
// can compare a catalog file or an executable with it.

#include <cstdio>

#include "image/default_catalog_image.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_default_image FILE\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 2;
  }
  const bool written =
      std::fwrite(DefaultCatalogImage.data(), 1, DefaultCatalogImageSize, out) ==
      DefaultCatalogImageSize;
  if (std::fclose(out) != 0 || !written) {
    std::perror(argv[1]);
    return 2;
  }
  return 0;
}
