#pragma once

// What catalog-inspect prints: the summary of a file (streams, tables, heaps),
// its rows, its differences from the default image and its findings, as text
// for a person or as JSON for scripts.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "inspect/catalog_reader.h"
#include "inspect/diff.h"

struct Inspection {
  std::string file_name;
  const Catalog* catalog = nullptr;
  Findings findings;
  bool list_rows = false;
  std::optional<std::uint32_t> only_table;  // with list_rows: one table
  std::optional<Differences> differences;   // with --diff-default
};

// Where a report goes. Text gathers in `pending` and is handed to `write`
// whenever a chunk is full, so that listing the rows of a file of any size
// takes no more memory than a chunk; without `write` it all stays in `pending`.
struct Output {
  std::string pending;
  std::function<void(std::string_view)> write;
};

Output& operator+=(Output& out, std::string_view text);
// Hands what is pending to `write`.
void Flush(Output& out);

// "3_8, offset 2672 (0xA70), table 8, row 12, column 6"
std::string PlaceText(const Place& place);

void WriteTextReport(const Inspection& inspection, Output& out);
void WriteJsonReport(const Inspection& inspection, Output& out);
