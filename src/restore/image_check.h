#pragma once

// The image the program carries, checked before anything is asked of the
// catalog path: the bytes to be written are the ones the program was built
// with, or nothing is written. A copy damaged on a share, a disk or in
// transfer must not put its damage into the catalog.

#include "image/image_checksum.h"
#include "restore/platform/built_in_image.h"
#include "restore/run_report.h"

// True when the built-in image does not match the checksum it was built with.
inline bool IsBuiltInImageDamaged() {
  return Crc32(BuiltInImage().data(), DefaultCatalogImageSize) != BuiltInImageChecksum();
}

// Returns Error, with the damaged image in the report's message and in its
// "Error" box.
RunOutcome ReportDamagedImage(RunReport& report);
