/*
 * Checks the container of a catalog file the reader has read, and runs the validator's parts in
 * order. ValidateCatalog checks the container (head, then directory and stream placement), then
 * the schema, then the tables, and last the heaps. The heap checks need the CellUse that the table
 * checks return, so the tables must come first. The place helpers build a Place for a stream and
 * narrow it step by step to a table, a row's offset and a cell's column.
 */
#include "inspect/validate.h"

#include <algorithm>
#include <utility>

#include "format/layout.h"
#include "inspect/validate_parts.h"
#include "inspect/value_text.h"

namespace {

// Accepts only 0x21 to 0x7E: printable ASCII with the space left out.
bool IsNameCharacter(char c) {
  return c > 0x20 && c < 0x7F;
}

// The directory holds, in order, the table streams of the schema's tables,
// then the schema and the three heaps. Without a readable schema the number
// of table streams is taken from the directory.
std::size_t ExpectedTableStreams(const Catalog& catalog) {
  // Without a schema, the directory's length less the four other streams gives the table count.
  // For example, 9 entries give 5; fewer entries than the other streams give 0 rather than
  // wrapping.
  if (catalog.schema) return catalog.schema->header.table_count;
  const std::size_t others = StreamNamesAfterTables.size();
  const std::size_t entries = catalog.directory.entries.size();
  return entries >= others ? entries - others : 0;
}

// The name that directory entry `i` must hold (i < tables + the four others).
std::string ExpectedStreamName(std::size_t i, std::size_t tables) {
  // Below `tables` the name comes from the table stream number. At `tables` and above, the index
  // is shifted into the fixed list, so i == tables gives its first name.
  return i < tables ? TableStreamNameText(i) : std::string(StreamNamesAfterTables[i - tables]);
}

void ValidateHead(const Catalog& catalog, Findings& findings) {
  // The header is dereferenced without a test because ValidateContainer calls this only after
  // testing catalog.header.
  const ImageHeader& head = *catalog.header;
  if (head.signature != ImageSignature) {
    // Views the expected signature bytes as characters, so the message can show them quoted beside
    // their hex form.
    const std::string_view signature(reinterpret_cast<const char*>(ImageSignature.data()),
                                     ImageSignature.size());
    AddFinding(
        findings, StreamPlace(HeadPlace, FieldOffset(&ImageHeader::signature)),
        "the signature is not " + QuotedText(signature) + " (" + HexBytes(ImageSignature) + ")");
  }
  // Compares one fixed-value head field and reports it at that field's own offset. Values widen to
  // 64 bits, so every field type fits one helper.
  const auto fixed = [&](std::uint64_t actual, std::uint64_t expected, std::size_t at,
                         const std::string& field) {
    if (actual == expected) return;
    AddFinding(
        findings, StreamPlace(HeadPlace, static_cast<std::uint32_t>(at)),
        "the " + field + " is " + Decimal(actual) + ", the format gives " + Decimal(expected));
  };
  fixed(head.major_version, ImageMajorVersion, FieldOffset(&ImageHeader::major_version),
        "major version");
  fixed(head.minor_version, ImageMinorVersion, FieldOffset(&ImageHeader::minor_version),
        "minor version");
  fixed(head.flags, ImageFlags, FieldOffset(&ImageHeader::flags), "flags");
  fixed(head.reserved, 0, FieldOffset(&ImageHeader::reserved), "reserved field");
  if (catalog.extra.size() != head.extra_length) return;  // the reader stopped there
  // A fully read extra block still has to be exactly the size of ImageExtraHeader.
  if (head.extra_length != RecordSize<ImageExtraHeader>) {
    AddFinding(findings, StreamPlace(HeadPlace, FieldOffset(&ImageHeader::extra_length)),
               "the extra length is " + Decimal(head.extra_length) + ", not the " +
                   Decimal(RecordSize<ImageExtraHeader>) + " bytes of the extra block");
  }
}

void ValidateDirectory(const Catalog& catalog, Findings& findings) {
  // When there is no schema, this count is derived from the directory itself.
  const std::size_t tables = ExpectedTableStreams(catalog);
  const std::size_t expected = tables + StreamNamesAfterTables.size();
  const std::vector<DirectoryEntry>& entries = catalog.directory.entries;
  if (catalog.header->stream_count != expected) {
    AddFinding(findings, StreamPlace(HeadPlace, FieldOffset(&ImageHeader::stream_count)),
               "the stream count is " + Decimal(catalog.header->stream_count) +
                   ", but the format has " + Decimal(expected) + " streams: " + Decimal(tables) +
                   " table streams, the schema and three heaps");
  }
  // Every entry that was read is checked, including entries past the expected count.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const DirectoryEntry& entry = entries[i];
    // Place and words only for a finding: a directory may have 65,000 entries.
    const auto place = [&] { return StreamPlace(DirectoryPlace, entry.at); };
    const auto what = [&] {
      return "directory entry " + Decimal(i) + " (" + QuotedText(entry.name) + ")";
    };
    if (entry.name.empty() || !std::all_of(entry.name.begin(), entry.name.end(), IsNameCharacter)) {
      AddFinding(findings, place,
                 [&] { return what() + ": a stream name is printable ASCII without spaces"; });
    }
    // The bytes after the name must be zero. A name that fills the whole field leaves an empty
    // span, which passes.
    if (!AllZero(entry.name_field.subspan(entry.name.size()))) {
      AddFinding(findings, place,
                 [&] { return what() + ": the name field is not zero behind the name"; });
    }
    // Entries past the expected count have no name to match; the stream-count finding covers them.
    if (i < expected && entry.name != ExpectedStreamName(i, tables)) {
      AddFinding(findings, place, [&] {
        return what() + ": entry " + Decimal(i) + " must name \"" + ExpectedStreamName(i, tables) +
               "\"";
      });
    }
  }
}

// Streams back to back behind the directory, in directory order, each a
// multiple of 4 long, the last ending at the end of the file.
void ValidatePlacement(const Catalog& catalog, Findings& findings) {
  const std::vector<DirectoryEntry>& entries = catalog.directory.entries;
  const auto what = [&](std::size_t i) { return "stream " + QuotedText(entries[i].name); };
  // The first stream must begin where the directory ends, and each later one where the one before
  // it ended.
  std::uint64_t expected_offset = catalog.directory.end;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const DirectoryEntry& entry = entries[i];
    const auto place = [&] { return StreamPlace(entry.name, entry.at); };
    if (entry.entry.offset % 4 != 0 || entry.entry.size % 4 != 0) {
      AddFinding(findings, place, [&] {
        return what(i) + " at " + Decimal(entry.entry.offset) + " with " +
               Decimal(entry.entry.size) + " bytes: stream offsets and sizes are multiples of 4";
      });
    }
    if (entry.entry.offset != expected_offset) {
      AddFinding(findings, place, [&] {
        return what(i) + " begins at " + Decimal(entry.entry.offset) + ", but " +
               (i == 0 ? std::string("the directory") : what(i - 1)) + " ends at " +
               Decimal(expected_offset) +
               (entry.entry.offset > expected_offset ? " (a gap)" : " (an overlap)");
      });
    }
    // The sum is taken in 64 bits so it cannot wrap. The next entry is measured from where this
    // entry really ends, so one misplaced stream gives one finding, not one per later stream. For
    // example, if the directory ends at 64 and stream 0 sits at 72 with 16 bytes, that is a gap,
    // and stream 1 at 88 passes.
    expected_offset = std::uint64_t{entry.entry.offset} + entry.entry.size;
  }
  // The file size is compared only when the whole directory was read; the last entry of a partial
  // directory need not be the file's last stream.
  if (catalog.directory.complete && expected_offset != catalog.file.size()) {
    AddFinding(findings, StreamPlace(DirectoryPlace, catalog.directory.end),
               "the last stream ends at " + Decimal(expected_offset) + ", but the file has " +
                   Decimal(catalog.file.size()) + " bytes");
  }
}

}  // namespace

bool AllZero(ByteSpan bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0; });
}

Place TablePlace(const TableStream& table, std::uint32_t table_number) {
  Place place = StreamPlace(table.name, table.file_offset);
  place.table = table_number;
  return place;
}

Place RowPlace(const TableStream& table, std::uint32_t table_number, std::uint32_t row) {
  Place place = TablePlace(table, table_number);
  // Uses the stored record size, so the offset follows the table as read, not the size the layout
  // rules would give.
  place.offset =
      static_cast<std::uint32_t>(RowOffset(table.file_offset, row, table.head.record_size));
  place.row = row;
  return place;
}

Place CellPlace(const TableStream& table, std::uint32_t table_number, std::uint32_t row,
                const ColumnDescriptor& column) {
  // RowPlace has just set the offset; the column's record offset moves it from the row to the
  // cell.
  Place place = RowPlace(table, table_number, row);
  *place.offset += column.record_offset;
  place.column = column.ordinal;
  return place;
}

void ValidateContainer(const Catalog& catalog, Findings& findings) {
  // Without a head, none of the container checks have anything to work on.
  if (!catalog.header) return;
  ValidateHead(catalog, findings);
  // An extra block shorter than its stated length means the reader stopped in the head, so the
  // directory and placement are not checked.
  if (catalog.extra.size() != catalog.header->extra_length) return;
  ValidateDirectory(catalog, findings);
  ValidatePlacement(catalog, findings);
}

void ValidateCatalog(const Catalog& catalog, Findings& findings) {
  ValidateContainer(catalog, findings);
  ValidateSchema(catalog, findings);
  // This must run before ValidateHeaps: the heap checks report unreferenced entries from the
  // offsets this records.
  const CellUse use = ValidateTables(catalog, findings);
  ValidateHeaps(catalog, use, findings);
}
