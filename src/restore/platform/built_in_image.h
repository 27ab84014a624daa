#pragma once

// The catalog image that the tool carries and the CRC-32 it was built with,
// as the restore logic reads them. In the executable they are the constants
// themselves (image/default_catalog_image.h), read where the loader mapped
// them, so that a copy damaged on a disk, a share or in transfer shows its
// damage to the check. On the host the simulated Windows hands them out in
// place of the loader, so that its tests can give a run the image of a
// damaged copy.

#include <array>
#include <cstdint>

#include "image/default_catalog_image.h"

using CatalogImage = std::array<unsigned char, DefaultCatalogImageSize>;

#ifdef _WIN32
inline const CatalogImage& BuiltInImage() {
  return DefaultCatalogImage;
}
inline std::uint32_t BuiltInImageChecksum() {
  return DefaultCatalogImageChecksum;
}
#else
const CatalogImage& BuiltInImage();
std::uint32_t BuiltInImageChecksum();
#endif
