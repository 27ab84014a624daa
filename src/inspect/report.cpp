/*
 * Turns an Inspection (the read catalog, its findings and, when asked, its differences from the
 * default image) into a report in text or in JSON. The text report gives the summary of streams,
 * tables and heaps, then the rows, the differences, the findings and a closing verdict line. The
 * JSON report writes the same facts as one object. All output goes through Output, which holds
 * text until 64 KiB have gathered before handing it to its write callback. Flush must follow the
 * last write. Stream and table listings are cut with ListedOf and OmittedOf; findings and
 * differences carry their own cut, and each cut is followed by its count.
 */
#include "inspect/report.h"

#include <cstdio>
#include <functional>
#include <span>
#include <vector>

#include "format/layout.h"
#include "inspect/cell_value.h"
#include "inspect/heap_reader.h"
#include "inspect/value_text.h"

namespace {

// Text at or over the width is never cut, so a long name pushes the rest of its line to the right.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Example: 42 at width 6 becomes four spaces and "42". A number wider than the width is printed in
// full.
std::string RightAligned(std::uint64_t value, std::size_t width) {
  std::string text = Decimal(value);
  return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
}

// Calls `visit` for each table, or for `only` alone, whose rows were read.
void ForEachTable(
    const Catalog& catalog, std::optional<std::uint32_t> only,
    const std::function<void(std::uint32_t, const TableStream&, const Description&)>& visit) {
  // Without a schema no table has a description, so no table is visited.
  if (!catalog.schema) return;
  for (std::uint32_t t = 0; t < catalog.tables.size(); ++t) {
    if (only && *only != t) continue;
    // Tables whose stream or description is missing, or whose rows were not read, are skipped
    // without a word. The summary reports them instead.
    if (catalog.tables[t] && catalog.tables[t]->rows_read && catalog.schema->descriptions[t]) {
      visit(t, *catalog.tables[t], *catalog.schema->descriptions[t]);
    }
  }
}

// ---- JSON ----------------------------------------------------------------------

std::string Json(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte > 0x7E) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string JsonPlace(const Place& place) {
  std::string out = "\"stream\": " + Json(PrintableText(place.stream, ShownCharacters));
  // Every place gets all five keys, with null for the parts it lacks, so each JSON place has the
  // same shape.
  const auto field = [&](const char* name, const std::optional<std::uint32_t>& value) {
    out += std::string(", \"") + name + "\": " + (value ? Decimal(*value) : "null");
  };
  field("offset", place.offset);
  field("table", place.table);
  field("row", place.row);
  field("column", place.column);
  field("index", place.index);
  return out;
}

// A cell's value in JSON; a text longer than ShownCharacters is cut, and its
// length follows as "length".
std::string JsonCell(const CellValue& cell) {
  // A number goes in bare as a JSON number. Texts and every other kind go in as quoted strings.
  switch (cell.kind) {
    case CellValue::Kind::None:
      return "null";
    case CellValue::Kind::Number:
      return cell.value;
    case CellValue::Kind::Text:
      // The cut text is followed by a "length" key. This works only because the caller puts
      // JsonCell right after "value": inside a cell object. Example: a text ten characters over
      // ShownCharacters gives the cut text and "length": the full count.
      if (cell.text.size() > ShownCharacters) {
        return Json(cell.text.substr(0, ShownCharacters)) +
               ", \"length\": " + Decimal(cell.text.size());
      }
      return Json(cell.text);
    default:
      return Json(cell.value);
  }
}

// Writes `items` as a JSON list, one item a line, each made by `one`.
template <class Items, class One>
void JsonList(const Items& items, const One& one, Output& out) {
  // An empty list prints "[]" on one line. Otherwise each item sits on its own line, indented by
  // four, and the closing bracket is indented by two to match the top-level keys.
  bool first = true;
  out += "[";
  for (const auto& item : items) {
    out += first ? "\n    " : ",\n    ";
    out += one(item);
    first = false;
  }
  out += first ? "]" : "\n  ]";
}

// Rows of all visited tables form one flat list. Each row object names its table and table number,
// so the list can be read without the table listing.
void JsonRows(const Catalog& catalog, std::optional<std::uint32_t> only, Output& out) {
  out += "[";
  bool first = true;
  ForEachTable(
      catalog, only,
      [&](std::uint32_t t, const TableStream& table, const Description& description) {
        for (std::uint32_t row = 0; row < table.head.row_count; ++row) {
          out += first ? "\n    " : ",\n    ";
          first = false;
          out += "{\"table\": " + Json(table.name) + ", \"table_number\": " + Decimal(t) +
                 ", \"row\": " + Decimal(row) + ", \"cells\": [";
          bool first_cell = true;
          for (const ColumnDescriptor& column : description.columns) {
            const std::optional<std::uint32_t> raw = ReadCell(table, row, column);
            // A cell whose bytes cannot be read is left out, not written as null, so a row's cells
            // can be fewer than its columns.
            if (!raw) continue;
            const CellValue cell = DecodeCell(catalog, column, *raw);
            out += std::string(first_cell ? "" : ", ") + "{\"column\": " + Decimal(column.ordinal) +
                   ", \"type\": " + Json(ColumnTypeName(column.type)) +
                   ", \"raw\": " + Decimal(cell.raw) + ", \"value\": " +
                   (cell.kind == CellValue::Kind::Unresolved ? "null" : JsonCell(cell)) +
                   (cell.kind == CellValue::Kind::Unresolved ? ", \"error\": " + Json(cell.value)
                                                             : "") +
                   "}";
            first_cell = false;
          }
          out += "], \"links\": [";
          bool first_link = true;
          for (const IndexDescriptor& index : description.indexes) {
            // Only stored indexes have a link in the row. A link of NoValue means no row and
            // becomes null.
            if (!IsStoredIndex(index.kind)) continue;
            const std::optional<std::uint16_t> link = ReadLink(table, row, index);
            if (!link) continue;
            out += std::string(first_link ? "" : ", ") + "{\"index\": " + Decimal(index.ordinal) +
                   ", \"row\": " + (*link == NoValue ? "null" : Decimal(*link)) + "}";
            first_link = false;
          }
          out += "]}";
        }
      });
  out += first ? "]" : "\n  ]";
}

// ---- Text ----------------------------------------------------------------------

void TextRows(const Catalog& catalog, std::optional<std::uint32_t> only, Output& out) {
  ForEachTable(
      catalog, only, [&](std::uint32_t, const TableStream& table, const Description& description) {
        // Each row lists its cells, its stored-index links and, when present, its bit area in hex.
        out += table.name + ": " + Plural(table.head.row_count, "row", "rows") + "\n";
        for (std::uint32_t row = 0; row < table.head.row_count; ++row) {
          out += "  row " + Decimal(row) + "\n";
          for (const ColumnDescriptor& column : description.columns) {
            const std::optional<std::uint32_t> raw = ReadCell(table, row, column);
            if (!raw) continue;
            // Widths 3 and 7 line up the type and value columns for ordinals up to two digits and
            // the type names in use.
            out += "    column " + Padded(Decimal(column.ordinal), 3) +
                   Padded(ColumnTypeName(column.type), 7) +
                   CellText(DecodeCell(catalog, column, *raw)) + "\n";
          }
          for (const IndexDescriptor& index : description.indexes) {
            if (!IsStoredIndex(index.kind)) continue;
            if (const std::optional<std::uint16_t> link = ReadLink(table, row, index)) {
              out += "    link of index " + Decimal(index.ordinal) + ": " +
                     (*link == NoValue ? std::string("none") : "row " + Decimal(*link)) + "\n";
            }
          }
          // The bit area is shown only when the table has one and the row's record holds all
          // BitAreaSize bytes of it. Otherwise the line is left out.
          const std::optional<ByteSpan> record = RowBytes(table, row);
          const std::optional<ByteSpan> bit_area =
              record && description.table.bit_area_offset != NoBitArea
                  ? BytesAt(*record, description.table.bit_area_offset, BitAreaSize)
                  : std::nullopt;
          if (bit_area) out += "    bit area: " + HexBytes(*bit_area) + "\n";
        }
      });
}

// The line behind a cut listing: "  ... and 3 more findings".
std::string MoreLine(std::size_t omitted, const std::string& noun) {
  // It gives an empty string when nothing was cut, so callers can append it unconditionally.
  if (omitted == 0) return "";
  return "  ... and " + Plural(omitted, "more " + noun, "more " + noun + "s") + "\n";
}

// One line per listed item, then how many more there are.
template <class Item>
void TextList(const CappedList<Item>& list, const std::string& noun,
              const std::function<std::string(const Item&)>& line, Output& out) {
  // Each line passes through PrintableText, since rules and differences can carry names and values
  // read from the file.
  for (const Item& item : list.listed) out += "  " + PrintableText(line(item)) + "\n";
  out += MoreLine(list.omitted, noun);
}

void TextSummary(const Inspection& in, Output& out) {
  // The Inspection's catalog must be set before any report is written.
  const Catalog& catalog = *in.catalog;
  out += PrintableText(in.file_name) + ": " + Decimal(catalog.file.size()) + " bytes";
  if (catalog.header) {
    out += ", format " + Decimal(catalog.header->major_version) + "." +
           Decimal(catalog.header->minor_version);
  }
  out += "\nstreams:\n";
  const std::vector<DirectoryEntry>& entries = catalog.directory.entries;
  // Only ListedOf streams are listed. OmittedOf gives the rest for the "... and N more" line.
  for (std::size_t e = 0; e < ListedOf(entries.size()); ++e) {
    out += "  " + Padded(PrintableText(entries[e].name, ShownCharacters), 10) + " offset " +
           RightAligned(entries[e].entry.offset, 6) + "  size " +
           RightAligned(entries[e].entry.size, 6) + "\n";
  }
  out += MoreLine(OmittedOf(entries.size()), "stream");
  out += "tables:\n";
  // Without a schema there are no descriptions, so no table is listed, not even as unreadable.
  const std::size_t tables = catalog.schema ? catalog.tables.size() : 0;
  for (std::uint32_t t = 0; t < ListedOf(tables); ++t) {
    const std::string name = TableStreamNameText(t);
    if (!catalog.tables[t] || !catalog.schema->descriptions[t]) {
      out += "  " + Padded(name, 5) + " (not readable)\n";
      continue;
    }
    const Description& description = *catalog.schema->descriptions[t];
    const TableStreamHeader& head = catalog.tables[t]->head;
    // "row  of" has two spaces, so that it lines up with "rows of".
    out += "  " + Padded(name, 5) + RightAligned(head.row_count, 4) +
           (head.row_count == 1 ? " row  of " : " rows of ") + RightAligned(head.record_size, 3) +
           " bytes, " + Plural(description.columns.size(), "column", "columns") + ", " +
           Plural(description.indexes.size(), "index", "indexes") + " (" +
           Decimal(StoredIndexCount(description.indexes)) + " stored)\n";
  }
  out += MoreLine(OmittedOf(tables), "table");
  out += "heaps:\n";
  if (catalog.strings) {
    // Texts are counted by a scan of the heap on each report. The blob entry count comes from the
    // catalog as the reader left it.
    out += "  #Strings " + RightAligned(catalog.strings->size(), 6) + " bytes, " +
           Decimal(CountTexts(*catalog.strings)) + " texts\n";
  }
  if (catalog.blobs) {
    out += "  #Blob    " + RightAligned(catalog.blobs->size(), 6) + " bytes, " +
           Decimal(catalog.blob_entry_count) + " entries\n";
  }
  if (catalog.guids) {
    // The division floors, so trailing bytes short of a whole GUID count as no entry: 40 bytes
    // give 2 entries.
    out += "  #GUID    " + RightAligned(catalog.guids->size(), 6) + " bytes, " +
           Decimal(catalog.guids->size() / GuidSize) + " entries\n";
  }
}

}  // namespace

// Parts are added only when set, in the order stream, offset (decimal, then hex), table, row,
// column, index.
std::string PlaceText(const Place& place) {
  std::string out = PrintableText(place.stream, ShownCharacters);
  if (place.offset) out += ", offset " + Decimal(*place.offset) + " (" + Hex(*place.offset) + ")";
  if (place.table) out += ", table " + Decimal(*place.table);
  if (place.row) out += ", row " + Decimal(*place.row);
  if (place.column) out += ", column " + Decimal(*place.column);
  if (place.index) out += ", index " + Decimal(*place.index);
  return out;
}

// Text gathers in `pending`. Once at least 64 KiB have gathered and a writer is set, all of
// `pending` is written at once. Without a writer, everything stays in `pending`.
Output& operator+=(Output& out, std::string_view text) {
  constexpr std::size_t Chunk = 1 << 16;
  out.pending += text;
  if (out.write && out.pending.size() >= Chunk) Flush(out);
  return out;
}

void Flush(Output& out) {
  // It does nothing without a writer or without pending text, so it is harmless to call more than
  // once.
  if (!out.write || out.pending.empty()) return;
  out.write(out.pending);
  out.pending.clear();
}

void WriteTextReport(const Inspection& in, Output& out) {
  TextSummary(in, out);
  if (in.list_rows) {
    out += "rows:\n";
    TextRows(*in.catalog, in.only_table, out);
  }
  // The differences section is present only when a comparison was made. Then "none" is printed
  // too, so that the check is seen to have run.
  if (in.differences) {
    const std::size_t count = Count(*in.differences);
    out += count == 0
               ? "differences from the default image: none\n"
               : "differences from the default image (default -> file): " + Decimal(count) + "\n";
    TextList<Difference>(
        *in.differences, "difference",
        [](const Difference& d) { return d.what + ": " + d.in_default + " -> " + d.in_file; }, out);
  }
  const std::size_t findings = Count(in.findings);
  if (findings != 0) {
    out += "findings: " + Decimal(findings) + "\n";
    TextList<Finding>(
        in.findings, "finding", [](const Finding& f) { return PlaceText(f.place) + ": " + f.rule; },
        out);
  }
  // The verdict line always comes last and joins both counts. Example: "invalid: 2 findings; 1
  // difference from the default image".
  out +=
      findings == 0 ? "valid: no finding" : "invalid: " + Plural(findings, "finding", "findings");
  if (in.differences) {
    const std::size_t count = Count(*in.differences);
    out += count == 0
               ? "; equal to the default image"
               : "; " + Plural(count, "difference", "differences") + " from the default image";
  }
  out += "\n";
}

void WriteJsonReport(const Inspection& in, Output& out) {
  const Catalog& catalog = *in.catalog;
  // "valid" uses Count, not the listed entries alone, so findings cut from the list still make the
  // file invalid.
  out += "{\n  \"file\": " + Json(in.file_name) + ",\n  \"size\": " + Decimal(catalog.file.size()) +
         ",\n  \"valid\": " + (Count(in.findings) == 0 ? "true" : "false") + ",\n";
  out += "  \"findings\": ";
  JsonList(
      in.findings.listed,
      [](const Finding& f) {
        return "{" + JsonPlace(f.place) + ", \"rule\": " + Json(f.rule) + "}";
      },
      out);
  out += ",\n  \"omitted_findings\": " + Decimal(in.findings.omitted) + ",\n";
  out += "  \"streams\": ";
  const std::vector<DirectoryEntry>& entries = catalog.directory.entries;
  JsonList(
      std::span(entries).first(ListedOf(entries.size())),
      [](const DirectoryEntry& e) {
        return "{\"name\": " + Json(PrintableText(e.name, ShownCharacters)) +
               ", \"offset\": " + Decimal(e.entry.offset) + ", \"size\": " + Decimal(e.entry.size) +
               "}";
      },
      out);
  out += ",\n  \"omitted_streams\": " + Decimal(OmittedOf(entries.size()));
  out += ",\n  \"tables\": ";
  std::vector<std::uint32_t> readable;
  // The schema test sits in the loop condition, so with no schema the table list is empty.
  for (std::uint32_t t = 0; catalog.schema && t < catalog.tables.size(); ++t) {
    if (catalog.tables[t] && catalog.schema->descriptions[t]) readable.push_back(t);
  }
  JsonList(
      std::span(readable).first(ListedOf(readable.size())),
      [&](std::uint32_t t) {
        const Description& description = *catalog.schema->descriptions[t];
        return "{\"name\": " + Json(catalog.tables[t]->name) +
               ", \"rows\": " + Decimal(catalog.tables[t]->head.row_count) +
               ", \"record_size\": " + Decimal(catalog.tables[t]->head.record_size) +
               ", \"columns\": " + Decimal(description.columns.size()) +
               ", \"indexes\": " + Decimal(description.indexes.size()) +
               ", \"stored_indexes\": " + Decimal(StoredIndexCount(description.indexes)) + "}";
      },
      out);
  out += ",\n  \"omitted_tables\": " + Decimal(OmittedOf(readable.size())) + ",\n";
  // A heap that was not read is shown as null, so that it stays apart from an empty heap's count
  // of 0.
  out +=
      "  \"heaps\": {\"strings\": " +
      (catalog.strings ? Decimal(CountTexts(*catalog.strings)) : std::string("null")) +
      ", \"blobs\": " + (catalog.blobs ? Decimal(catalog.blob_entry_count) : std::string("null")) +
      ", \"guids\": " +
      (catalog.guids ? Decimal(catalog.guids->size() / GuidSize) : std::string("null")) + "}";
  if (in.list_rows) {
    out += ",\n  \"rows\": ";
    JsonRows(catalog, in.only_table, out);
  }
  if (in.differences) {
    // The "equal_to_default" and "differences" keys are written only when a comparison was made.
    out +=
        ",\n  \"equal_to_default\": " + std::string(Count(*in.differences) == 0 ? "true" : "false");
    out += ",\n  \"differences\": ";
    JsonList(
        in.differences->listed,
        [](const Difference& d) {
          return "{" + JsonPlace(d.place) + ", \"what\": " + Json(d.what) +
                 ", \"default\": " + Json(d.in_default) + ", \"file\": " + Json(d.in_file) + "}";
        },
        out);
    out += ",\n  \"omitted_differences\": " + Decimal(in.differences->omitted);
  }
  out += "\n}\n";
}
