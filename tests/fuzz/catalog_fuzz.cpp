// libFuzzer target: any bytes through the reader, the validator, the
// comparison with the default image and both reports. Built with
// AddressSanitizer and UndefinedBehaviorSanitizer, so every read outside a
// buffer, every overflow and every crash stops the run.

#include <cstddef>
#include <cstdint>

#include "image/default_catalog_image.h"
#include "inspect/report.h"
#include "inspect/validate.h"

namespace {

const Catalog& DefaultCatalog() {
  static Findings findings;
  static const Catalog FromDefaultImage = ReadCatalog(DefaultCatalogImage, findings);
  return FromDefaultImage;
}

// FNV-1a of the input. Which inputs go through the reports, and which table
// they list, follows from all their bytes: libFuzzer keeps the length of most
// inputs it mutates, and the seeds' lengths are all multiples of 4.
std::uint32_t InputHash(const std::uint8_t* data, std::size_t size) {
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  return hash;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Inspection inspection;
  inspection.file_name = "input";
  const Catalog catalog = ReadCatalog(ByteSpan(data, size), inspection.findings);
  inspection.catalog = &catalog;
  ValidateCatalog(catalog, inspection.findings);
  inspection.differences = DiffCatalogs(DefaultCatalog(), catalog);
  // Writing the reports costs far more than reading and checking, most of all
  // for inputs with thousands of findings; a quarter of the inputs, chosen by
  // the top two bits of their hash (FNV-1a mixes the low bits poorly), go
  // through them, each listing the rows of one table, so that over a run
  // every table's cells go through the decoders.
  const std::uint32_t hash = InputHash(data, size);
  if (hash >> 30 != 0) return 0;
  inspection.list_rows = true;
  inspection.only_table = (hash >> 26) & 15;
  Output text_output;
  Output json_output;
  WriteTextReport(inspection, text_output);
  WriteJsonReport(inspection, json_output);
  const std::string& text = text_output.pending;
  const std::string& json = json_output.pending;
  // Every report ends in its verdict line, every JSON report in its closing brace.
  if (text.empty() || text.back() != '\n' || json.size() < 3 || json[json.size() - 2] != '}') {
    __builtin_trap();
  }
  return 0;
}
