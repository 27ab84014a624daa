/*
 * Turns a raw value that ReadCell read from a cell into a CellValue. Numbers become decimal text.
 * String references resolve to text inside the file, and blob and GUID references resolve through
 * their heaps and are shown with BlobText or GuidText. A reference that cannot resolve becomes
 * Kind::Unresolved, with the reason in `value`, while NoValue in a reference column leaves
 * Kind::None. CellText then renders any CellValue as one line.
 */
#include "inspect/cell_value.h"

#include "inspect/heap_reader.h"
#include "inspect/value_text.h"

namespace {

// The cell with its resolved value shown by `show`, or with the reason why the
// reference does not resolve.
template <class Value, class Show>
CellValue Settle(CellValue cell, const Resolved<Value>& resolved, CellValue::Kind kind, Show show) {
  // Both fields follow one test. An empty error means the reference resolved and the shown value
  // is kept; otherwise the error text takes the place of the value.
  cell.kind = resolved.error.empty() ? kind : CellValue::Kind::Unresolved;
  cell.value = resolved.error.empty() ? show(resolved.value) : resolved.error;
  return cell;
}

}  // namespace

std::string ColumnTypeName(ColumnType type) {
  switch (type) {
    case ColumnType::Number32:
      return "number";
    case ColumnType::StringRef:
      return "string";
    case ColumnType::BlobRef:
      return "blob";
    case ColumnType::GuidRef:
      return "GUID";
  }
  // Reached for a stored type outside the four enumerators, since the switch handles only those.
  return "type " + Hex(static_cast<std::uint16_t>(type));
}

CellValue DecodeCell(const Catalog& catalog, const ColumnDescriptor& column, std::uint32_t raw) {
  CellValue cell;
  cell.raw = raw;
  if (column.type == ColumnType::Number32) {
    cell.kind = CellValue::Kind::Number;
    cell.value = std::to_string(cell.raw);
    return cell;
  }
  // Number32 is handled above, so here NoValue means an absent reference: kind stays None and
  // value stays empty, which CellText prints as "none".
  if (cell.raw == NoValue) return cell;
  // Set before the switch so that every failure path below already carries Unresolved.
  cell.kind = CellValue::Kind::Unresolved;
  switch (column.type) {
    case ColumnType::StringRef: {
      Resolved<std::string_view> text = ResolveString(catalog, cell.raw);
      if (!text.error.empty()) {
        cell.value = std::move(text.error);
        return cell;
      }
      cell.kind = CellValue::Kind::Text;
      cell.text = text.value;
      return cell;
    }
    case ColumnType::BlobRef:
      // A missing heap breaks out of the switch to the shared message after it; the string case
      // needs no such check because ResolveString reports a missing heap itself.
      if (!catalog.blobs) break;
      return Settle(cell, ResolveBlob(*catalog.blobs, cell.raw), CellValue::Kind::Blob, BlobText);
    case ColumnType::GuidRef:
      if (!catalog.guids) break;
      return Settle(cell, ResolveGuid(*catalog.guids, cell.raw), CellValue::Kind::Guid, GuidText);
    default:
      cell.value = "reference " + std::to_string(cell.raw) + " of unknown column type";
      return cell;
  }
  cell.value = "reference " + std::to_string(cell.raw) + " into a heap the file lacks";
  return cell;
}

std::string CellText(const CellValue& cell) {
  switch (cell.kind) {
    case CellValue::Kind::None:
      return "none";
    case CellValue::Kind::Number:
      return cell.value;
    case CellValue::Kind::Text:
      return QuotedText(cell.text);
    case CellValue::Kind::Guid:
      return cell.value + " [" + std::to_string(cell.raw) + "]";
    case CellValue::Kind::Blob:
      return Hex(cell.raw) + ": " + cell.value;
    case CellValue::Kind::Unresolved:
      return "(" + cell.value + ")";
  }
  // Reached only for a kind outside the enumerators.
  return cell.value;
}
