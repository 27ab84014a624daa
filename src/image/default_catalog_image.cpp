#include "image/default_catalog_image.h"

// PLACEHOLDER: zeros of the right length until the encoder of the catalog
// format produces the real image. Nothing that writes this is done.
constexpr std::array<unsigned char, DefaultCatalogImageSize> DefaultCatalogImage{};
