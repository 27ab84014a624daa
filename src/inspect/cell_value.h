#pragma once

// A cell of a row as a person or a script reads it: its number, text, GUID
// (with its entry number) or blob, looked up in the heaps through the reader.

#include <cstdint>
#include <string>
#include <string_view>

#include "inspect/catalog_reader.h"

struct CellValue {
  enum class Kind { None, Number, Text, Guid, Blob, Unresolved };
  Kind kind = Kind::None;
  std::uint32_t raw = 0;  // the number or the reference as stored
  std::string value;      // the decoded value, or why it cannot be decoded
  std::string_view text;  // Kind::Text: the text itself, inside the file (never copied)
};

// The type name of a column: "number", "string", "blob", "GUID" or "type 0x..".
std::string ColumnTypeName(ColumnType type);

// The value `raw`, as ReadCell read it from a cell of `column`, decoded.
CellValue DecodeCell(const Catalog& catalog, const ColumnDescriptor& column, std::uint32_t raw);

// One line of text: 7, "text", none, {GUID} [entry], 0x9F: SID S-1-1-0.
std::string CellText(const CellValue& cell);
