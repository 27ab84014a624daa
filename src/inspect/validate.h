#pragma once

// The structural rules of the catalog format, checked on a file that the
// reader has read: the head, the directory and the placement of the streams,
// the schema and the record layouts it states, the table streams against the
// schema, every cell's reference, the links and hash blocks against the hash
// rule, and the heaps. Every broken rule becomes one finding with its place.

#include "inspect/catalog_reader.h"

void ValidateCatalog(const Catalog& catalog, Findings& findings);
