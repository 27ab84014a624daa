#include "image/default_catalog_image.h"

#include "image/default_catalog_encoder.h"

// Encoded while compiling: the object file holds the bytes and no code.
constexpr std::array<unsigned char, DefaultCatalogImageSize> DefaultCatalogImage =
    EncodeDefaultCatalog();
