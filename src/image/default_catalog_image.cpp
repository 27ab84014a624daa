#include "image/default_catalog_image.h"

#include "image/default_catalog_encoder.h"
#include "image/image_checksum.h"

// Encoded while compiling: the object file holds the bytes and no code.
constexpr std::array<unsigned char, DefaultCatalogImageSize> DefaultCatalogImage =
    EncodeDefaultCatalog();

constexpr std::uint32_t DefaultCatalogImageChecksum =
    Crc32(DefaultCatalogImage.data(), DefaultCatalogImage.size());
