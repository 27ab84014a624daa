#pragma once

// The parts of the validator, one file each, and what they hand on: the
// table checks record which heap entries the cells refer to, and the heap
// checks report the entries that nothing refers to.

#include <cstdint>
#include <string>
#include <vector>

#include "inspect/catalog_reader.h"
#include "inspect/findings.h"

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

// The chains of one stored index, followed from the bucket heads through the
// rows' links down to the end marker. `bucket_of_row[r]` is the bucket whose
// chain visited row r, or -1 when none did. Every way a chain leaves the rules
// (a row number outside the table, a link that does not go to a lower row, a
// row on two chains, a row on none) is a finding.
struct ChainWalk {
  std::vector<std::int32_t> bucket_of_row;
  std::uint32_t visits = 0;  // rows visited, counting repeats
};

ChainWalk WalkChains(const TableStream& table, std::uint32_t table_number,
                     const IndexDescriptor& index, const HashBlock& block, Findings& findings);

void ValidateContainer(const Catalog& catalog, Findings& findings);
void ValidateSchema(const Catalog& catalog, Findings& findings);
CellUse ValidateTables(const Catalog& catalog, Findings& findings);
void ValidateHeaps(const Catalog& catalog, const CellUse& use, Findings& findings);
