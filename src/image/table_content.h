#pragma once

// A table's rows as the description gives them: typed cells, row by row, and
// for a table with a bit area the bytes of that area in each row. Small
// builders assemble a table from rows, from columns, or from columns that
// share one value in every row.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "format/catalog_format.h"
#include "format/description_check.h"

enum class CellKind : std::uint8_t { Unset, Absent, Number, Text, Guid, Blob };

struct Cell {
  CellKind kind = CellKind::Unset;
  std::uint32_t number = 0;
  std::string_view text{};       // Text: the string; Guid: the GUID's text form
  std::uint16_t guid_entry = 0;  // Guid: the 1-based entry the cell holds
  std::uint8_t blob = 0;         // Blob: the blob's place in the heap's list of blobs

  constexpr Cell() = default;
  // Numbers stand bare in the row tables.
  constexpr Cell(std::uint32_t value) : kind(CellKind::Number), number(value) {}
};

constexpr Cell TextCell(std::string_view text) {
  Cell cell;
  cell.kind = CellKind::Text;
  cell.text = text;
  return cell;
}

constexpr Cell GuidCell(std::string_view guid, std::uint16_t entry) {
  Cell cell;
  cell.kind = CellKind::Guid;
  cell.text = guid;
  cell.guid_entry = entry;
  return cell;
}

constexpr Cell BlobCell(std::uint8_t blob) {
  Cell cell;
  cell.kind = CellKind::Blob;
  cell.blob = blob;
  return cell;
}

inline constexpr Cell NoValueCell = [] {
  Cell cell;
  cell.kind = CellKind::Absent;
  return cell;
}();

using BitArea = std::array<std::uint8_t, BitAreaSize>;

// A view of one table's rows for the encoder.
struct TableRows {
  std::size_t row_count;
  std::size_t column_count;
  std::span<const Cell> cells;         // row by row
  std::span<const BitArea> bit_areas;  // one per row, or none
};

template <std::size_t R, std::size_t C>
struct RowGrid {
  std::array<Cell, R * C> cells{};
  std::array<BitArea, R> bit_areas{};
  bool has_bit_areas = false;

  // Sets the cell of row `row` and column ordinal `ordinal`, once.
  constexpr void Set(std::size_t row, std::size_t ordinal, const Cell& cell) {
    Require(ordinal >= 1 && ordinal <= C && row < R, "a cell lies outside its table");
    Cell& at = cells[row * C + ordinal - 1];
    Require(at.kind == CellKind::Unset, "a cell is given twice");
    at = cell;
  }

  constexpr TableRows View() const {
    return TableRows{
        R, C, cells,
        has_bit_areas ? std::span<const BitArea>(bit_areas) : std::span<const BitArea>()};
  }
};

template <std::size_t C>
struct RowWithBitArea {
  std::array<Cell, C> cells;
  BitArea bit_area;
};

// Gives row `row` its cells in column order.
template <std::size_t R, std::size_t C>
constexpr void SetRow(RowGrid<R, C>& grid, std::size_t row, const std::array<Cell, C>& cells) {
  for (std::size_t c = 0; c < C; ++c) grid.Set(row, c + 1, cells[c]);
}

// A table written row by row, each row its cells in column order.
template <std::size_t C, std::size_t R>
consteval RowGrid<R, C> Rows(const std::array<Cell, C> (&rows)[R]) {
  RowGrid<R, C> grid;
  for (std::size_t r = 0; r < R; ++r) SetRow(grid, r, rows[r]);
  return grid;
}

// A table written row by row, each row with the bytes of its bit area.
template <std::size_t C, std::size_t R>
consteval RowGrid<R, C> RowsWithBitAreas(const RowWithBitArea<C> (&rows)[R]) {
  RowGrid<R, C> grid;
  for (std::size_t r = 0; r < R; ++r) {
    SetRow(grid, r, rows[r].cells);
    grid.bit_areas[r] = rows[r].bit_area;
  }
  grid.has_bit_areas = true;
  return grid;
}

// A table written column by column, each column its cells in row order.
template <std::size_t R, std::size_t C>
consteval RowGrid<R, C> Columns(const std::array<Cell, R> (&columns)[C]) {
  RowGrid<R, C> grid;
  for (std::size_t c = 0; c < C; ++c) {
    for (std::size_t r = 0; r < R; ++r) grid.Set(r, c + 1, columns[c][r]);
  }
  return grid;
}

// Gives each listed column the same cell in every row.
template <std::size_t R, std::size_t C>
constexpr void SetInEveryRow(RowGrid<R, C>& grid, const Cell& cell,
                             std::initializer_list<std::size_t> ordinals) {
  for (const std::size_t ordinal : ordinals) {
    for (std::size_t r = 0; r < R; ++r) grid.Set(r, ordinal, cell);
  }
}

// Gives the listed columns their cells row by row.
template <std::size_t K, std::size_t R, std::size_t C>
constexpr void SetColumns(RowGrid<R, C>& grid, const std::array<std::size_t, K>& ordinals,
                          const std::array<Cell, K> (&rows)[R]) {
  for (std::size_t r = 0; r < R; ++r) {
    for (std::size_t k = 0; k < K; ++k) grid.Set(r, ordinals[k], rows[r][k]);
  }
}
