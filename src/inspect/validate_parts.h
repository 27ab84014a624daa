#pragma once

// The parts of the validator, one file each, and what they hand on: the
// table checks record which heap entries the cells refer to, and the heap
// checks report the entries that nothing refers to.

#include <cstdint>
#include <string>
#include <vector>

#include "inspect/catalog_reader.h"

// Where a cell is: its table's number, its row (from 0) and its column's
// ordinal (from 1).
struct CellRef {
  std::uint32_t table = 0;
  std::uint32_t row = 0;
  std::uint32_t column = 0;
};

// The cells that refer into one heap, by heap offset (strings, blobs) or entry
// number (GUIDs). `first_cell` keeps, per referred-to offset, one cell that
// refers to it, for the message of a finding. Only offsets and entry numbers below ReferenceReach
// can be referred to, so the use of a heap of any size fits in a few hundred KiB.
struct HeapUse {
  std::vector<bool> referenced;     // where a cell refers
  std::vector<CellRef> first_cell;  // same index as `referenced`
};

struct CellUse {
  HeapUse strings;
  HeapUse blobs;
  HeapUse guids;
  bool complete = false;  // every cell of every table was read
};

// True when every byte is zero.
bool AllZero(ByteSpan bytes);

// Place helpers shared by the parts.
Place TablePlace(const TableStream& table, std::uint32_t table_number);
Place RowPlace(const TableStream& table, std::uint32_t table_number, std::uint32_t row);
Place CellPlace(const TableStream& table, std::uint32_t table_number, std::uint32_t row,
                const ColumnDescriptor& column);

void ValidateContainer(const Catalog& catalog, Findings& findings);
void ValidateSchema(const Catalog& catalog, Findings& findings);
CellUse ValidateTables(const Catalog& catalog, Findings& findings);
void ValidateHeaps(const Catalog& catalog, const CellUse& use, Findings& findings);
