#pragma once

// What catalog-inspect prints: the summary of a file (streams, tables, heaps),
// its rows, its differences from the default image and its findings, as text
// for a person or as JSON for scripts.

#include <cstdint>
#include <optional>
#include <string>

#include "image/catalog_reader.h"
#include "inspect/diff.h"

struct Inspection {
  std::string file_name;
  const Catalog* catalog = nullptr;
  Findings findings;
  bool list_rows = false;
  std::optional<std::uint32_t> only_table;  // with list_rows: one table
  std::optional<Differences> differences;   // with --diff-default
};

// "3_8, offset 2672 (0xA70), table 8, row 12, column 6"
std::string PlaceText(const Place& place);

std::string TextReport(const Inspection& inspection);
std::string JsonReport(const Inspection& inspection);
