#pragma once

// The differences between a catalog file and the built-in default image, at
// the level a person reads them: a head field, a directory entry, a schema
// field, a cell of a row with both values decoded, a link, a bucket head, a
// heap entry. Bytes that differ where none of these names them are reported
// as byte ranges, so that "no difference" means equal bytes.

#include <string>
#include <vector>

#include "inspect/capped_list.h"
#include "inspect/catalog_reader.h"
#include "inspect/findings.h"

struct Difference {
  Place place;             // where, in the file
  std::string what;        // "3_8 row 12 column 6 (string)"
  std::string in_default;  // the value in the default image
  std::string in_file;     // the value in the file
};

using Differences = CappedList<Difference>;

Differences DiffCatalogs(const Catalog& default_catalog, const Catalog& file_catalog);
