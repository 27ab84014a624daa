#pragma once

// The default COM+ catalog database image that the restore tool writes into a
// missing catalog file: constant data, complete before the program runs, and
// its CRC-32 (image_checksum.h), computed from it while compiling.

#include <array>
#include <cstdint>

inline constexpr std::uint32_t DefaultCatalogImageSize = 15300;

extern const std::array<unsigned char, DefaultCatalogImageSize> DefaultCatalogImage;
extern const std::uint32_t DefaultCatalogImageChecksum;
