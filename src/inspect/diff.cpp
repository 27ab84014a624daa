/*
 * Compares two read catalogs, a default one and a file, and collects each difference with a Place,
 * a label and both values as text. DiffCatalogs runs the levels in a fixed order: head and
 * directory, schema, table heads with their rows and hash blocks, and then the heaps. Only when
 * none of these noted anything while the bytes still differ does it fall back to listing the raw
 * differing byte ranges. Diff bundles both catalogs with the output, so every level shares the
 * same Note helpers. Places are taken from the file's catalog, so offsets point into the file
 * being inspected.
 */
#include "inspect/diff.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <type_traits>

#include "format/layout.h"
#include "inspect/cell_value.h"
#include "inspect/heap_reader.h"
#include "inspect/value_text.h"

namespace {

// Small values read the same in both bases, so hex is added only from 10 up: 9 gives "9", while 26
// gives its decimal followed by its hex in parentheses. Hex sees only the low 32 bits.
std::string ValueText(std::uint64_t value) {
  return value < 10 ? Decimal(value)
                    : Decimal(value) + " (" + Hex(static_cast<std::uint32_t>(value)) + ")";
}

std::string RowText(std::uint16_t row) {
  // A link equal to NoValue names no row.
  return row == NoValue ? "none" : "row " + Decimal(row);
}

// Holds references only, so both catalogs and the output must outlive it; DiffCatalogs keeps all
// three on its own stack.
struct Diff {
  const Catalog& default_catalog;
  const Catalog& file_catalog;
  Differences& out;

  void Note(const Place& place, std::string what, std::string in_default, std::string in_file) {
    Add(out, Difference{place, std::move(what), std::move(in_default), std::move(in_file)});
  }

  // Each numeric field of the record by its name; byte fields are compared by
  // the caller.
  template <FormatRecord R>
  void NoteFields(const Place& place, const std::string& what, const R& in_default,
                  const R& in_file) {
    // Expands the RecordFields<R> tuple, whose entries carry a name and a member pointer, into one
    // NoteField call per field, in tuple order.
    std::apply(
        [&](const auto&... field) {
          (NoteField(place, what, field.name, in_default.*field.member, in_file.*field.member),
           ...);
        },
        RecordFields<R>);
  }

  template <class T>
  void NoteField(const Place& place, const std::string& what, std::string_view name,
                 const T& in_default, const T& in_file) {
    // Only integral and enum fields are compared here; any other field type compiles to nothing
    // and is left to the caller, as the head signature is.
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
      // Widening to 64 bits lets every integer or enum field share one comparison and one
      // ValueText.
      const auto e = static_cast<std::uint64_t>(in_default);
      const auto a = static_cast<std::uint64_t>(in_file);
      if (e != a) Note(place, what + " " + std::string(name), ValueText(e), ValueText(a));
    }
  }

  void NoteCount(const Place& place, const std::string& what, std::size_t in_default,
                 std::size_t in_file) {
    if (in_default != in_file) Note(place, what, Decimal(in_default), Decimal(in_file));
  }

  void NoteBytes(const Place& place, const std::string& what, ByteSpan in_default,
                 ByteSpan in_file) {
    if (!std::ranges::equal(in_default, in_file))
      Note(place, what, HexBytes(in_default), HexBytes(in_file));
  }
};

// The file offset of a part of the catalog's file.
std::uint32_t OffsetInFile(const Catalog& catalog, ByteSpan part) {
  // Meaningful only when `part` lies inside catalog.file, as the heap spans the reader returns do.
  return static_cast<std::uint32_t>(part.data() - catalog.file.data());
}

void DiffContainer(Diff& d) {
  const Catalog& e = d.default_catalog;
  const Catalog& a = d.file_catalog;
  // Without both heads the container is not compared. Its difference then shows through the
  // byte-range fallback, provided no other level noted one.
  if (!e.header || !a.header) return;  // the byte ranges tell
  const ImageHeader& eh = *e.header;
  const ImageHeader& ah = *a.header;
  if (eh.signature != ah.signature) {
    d.Note(StreamPlace(HeadPlace, 0), "head signature", HexBytes(eh.signature),
           HexBytes(ah.signature));
  }
  // All numeric head fields are noted at the offset of major_version; the signature above uses
  // offset 0.
  d.NoteFields(StreamPlace(HeadPlace, FieldOffset(&ImageHeader::major_version)), "head", eh, ah);
  // The extra block starts right behind the fixed-size head, hence RecordSize<ImageHeader> as its
  // place.
  d.NoteBytes(StreamPlace(HeadPlace, RecordSize<ImageHeader>), "extra block", e.extra, a.extra);
  const auto& ee = e.directory.entries;
  const auto& ae = a.directory.entries;
  // Entries are compared in pairs only up to the shorter list, so extra entries show only in this
  // count.
  d.NoteCount(StreamPlace(DirectoryPlace, a.directory.end), "directory entries read", ee.size(),
              ae.size());
  for (std::size_t i = 0; i < ee.size() && i < ae.size(); ++i) {
    const Place place = StreamPlace(DirectoryPlace, ae[i].at);
    const std::string what = "directory entry " + Decimal(i);
    if (ee[i].name != ae[i].name)
      d.Note(place, what + " name", QuotedText(ee[i].name), QuotedText(ae[i].name));
    // Offset and size are labelled with the file's entry name, so the label still says which
    // stream is meant when the names differ.
    if (ee[i].entry.offset != ae[i].entry.offset) {
      d.Note(place, what + " (" + QuotedText(ae[i].name) + ") offset",
             ValueText(ee[i].entry.offset), ValueText(ae[i].entry.offset));
    }
    if (ee[i].entry.size != ae[i].entry.size) {
      d.Note(place, what + " (" + QuotedText(ae[i].name) + ") size", ValueText(ee[i].entry.size),
             ValueText(ae[i].entry.size));
    }
    // The name field also holds the zero byte and the padding, so this catches differences that
    // the name text comparison above cannot see.
    d.NoteBytes(place, what + " name field", ee[i].name_field, ae[i].name_field);
  }
}

template <class Descriptor>
void DiffDescriptors(Diff& d, const Place& place, const std::string& what, const char* noun,
                     std::span<const Descriptor> e, std::span<const Descriptor> a) {
  // Columns and indexes are numbered from 1 in labels, while tables and directory entries count
  // from 0.
  d.NoteCount(place, what + " " + noun + " count", e.size(), a.size());
  for (std::size_t i = 0; i < e.size() && i < a.size(); ++i) {
    d.NoteFields(place, what + " " + noun + " " + Decimal(i + 1), e[i], a[i]);
  }
}

void DiffSchema(Diff& d) {
  if (!d.default_catalog.schema || !d.file_catalog.schema) return;
  const Schema& e = *d.default_catalog.schema;
  const Schema& a = *d.file_catalog.schema;
  const std::string schema_name(SchemaStreamName);
  const Place place = StreamPlace(schema_name, a.file_offset);
  d.NoteCount(place, "schema prefix count", e.prefix_count, a.prefix_count);
  d.NoteBytes(place, "schema prefix bytes", e.prefix, a.prefix);
  d.NoteBytes(place, "schema prefix filler", e.filler, a.filler);
  d.NoteFields(StreamPlace(schema_name, a.file_offset + a.body_start), "schema header", e.header,
               a.header);
  // Descriptions are paired by position. There is one description per description offset, so
  // indexing description_offsets with t stays in range on both sides.
  for (std::size_t t = 0; t < e.descriptions.size() && t < a.descriptions.size(); ++t) {
    Place table_place =
        StreamPlace(schema_name, a.file_offset + a.body_start + a.description_offsets[t]);
    table_place.table = static_cast<std::uint32_t>(t);
    const std::string what = "table description " + Decimal(t);
    if (e.description_offsets[t] != a.description_offsets[t]) {
      d.Note(table_place, what + " body offset", ValueText(e.description_offsets[t]),
             ValueText(a.description_offsets[t]));
    }
    // A description that could not be read on either side skips its fields, but its body offset
    // has still been compared above.
    if (!e.descriptions[t] || !a.descriptions[t]) continue;
    d.NoteFields(table_place, what, e.descriptions[t]->table, a.descriptions[t]->table);
    DiffDescriptors(d, table_place, what, "column", e.descriptions[t]->columns,
                    a.descriptions[t]->columns);
    DiffDescriptors(d, table_place, what, "index", e.descriptions[t]->indexes,
                    a.descriptions[t]->indexes);
  }
}

// The bytes a reference stands for: the text, the blob's data or the GUID;
// empty when the reference does not resolve.
std::optional<ByteSpan> Referent(const Catalog& catalog, ColumnType type, std::uint32_t ref) {
  // Strings go through the catalog's text ends, and the view is turned back into bytes of the
  // file. Blobs and GUIDs start from a "no heap" error, so a missing heap or any other type yields
  // nothing.
  if (type == ColumnType::StringRef && catalog.strings) {
    const Resolved<std::string_view> text = ResolveString(catalog, ref);
    if (!text.error.empty()) return std::nullopt;
    return ByteSpan(reinterpret_cast<const unsigned char*>(text.value.data()), text.value.size());
  }
  Resolved<ByteSpan> bytes{{}, "no heap"};
  if (type == ColumnType::BlobRef && catalog.blobs) bytes = ResolveBlob(*catalog.blobs, ref);
  if (type == ColumnType::GuidRef && catalog.guids) bytes = ResolveGuid(*catalog.guids, ref);
  if (!bytes.error.empty()) return std::nullopt;
  return bytes.value;
}

// Whether two cells hold the same value: a GUID with its entry number, a
// string by its text, a blob by its content, so that references that only
// moved with their heap entry are not differences of the cell.
bool SameCell(const Catalog& ec, std::uint32_t e, const Catalog& ac, std::uint32_t a,
              ColumnType type) {
  // Numbers, and any pair where one side is NoValue, compare raw, so NoValue equals only NoValue.
  if (type == ColumnType::Number32 || e == NoValue || a == NoValue) return e == a;
  // CellText shows a GUID's entry number, so different entry numbers differ even when the GUID
  // bytes match; equal numbers still compare the bytes.
  if (type == ColumnType::GuidRef && e != a) return false;
  const std::optional<ByteSpan> er = Referent(ec, type, e);
  const std::optional<ByteSpan> ar = Referent(ac, type, a);
  // When either side fails to resolve, the cells are the same only if both fail and their raw
  // references are equal. For example, two unresolvable 0x40 references match, but 0x40 against
  // 0x44 does not.
  if (!er || !ar) return !er && !ar && e == a;
  return std::ranges::equal(*er, *ar);
}

void DiffRow(Diff& d, const TableStream& et, const Description& es, const TableStream& at,
             const Description& as, std::uint32_t t, std::uint32_t row) {
  // The note count taken before the row lets the end of the row tell whether any cell or link
  // differed.
  const std::size_t before = Count(d.out);
  Place row_place = StreamPlace(
      at.name, static_cast<std::uint32_t>(RowOffset(at.file_offset, row, at.head.record_size)));
  row_place.table = t;
  row_place.row = row;
  const std::string what = at.name + " row " + Decimal(row);
  for (std::size_t c = 0; c < es.columns.size() && c < as.columns.size(); ++c) {
    const ColumnDescriptor& ec = es.columns[c];
    const ColumnDescriptor& ac = as.columns[c];
    const std::optional<std::uint32_t> ev = ReadCell(et, row, ec);
    const std::optional<std::uint32_t> av = ReadCell(at, row, ac);
    // A cell that cannot be read on either side is skipped. A change of column type is always a
    // difference, even when the raw value matches.
    if (!ev || !av ||
        (ec.type == ac.type && SameCell(d.default_catalog, *ev, d.file_catalog, *av, ac.type))) {
      continue;
    }
    Place place = row_place;
    *place.offset += ac.record_offset;
    place.column = ac.ordinal;
    d.Note(place, what + " column " + Decimal(c + 1) + " (" + ColumnTypeName(ac.type) + ")",
           CellText(DecodeCell(d.default_catalog, ec, *ev)),
           CellText(DecodeCell(d.file_catalog, ac, *av)));
  }
  for (std::size_t x = 0; x < es.indexes.size() && x < as.indexes.size(); ++x) {
    // Links are compared only where the index is stored on both sides.
    if (!IsStoredIndex(es.indexes[x].kind) || !IsStoredIndex(as.indexes[x].kind)) continue;
    const std::optional<std::uint16_t> el = ReadLink(et, row, es.indexes[x]);
    const std::optional<std::uint16_t> al = ReadLink(at, row, as.indexes[x]);
    if (!el || !al || *el == *al) continue;
    Place place = row_place;
    *place.offset += as.indexes[x].link_offset;
    place.index = static_cast<std::uint32_t>(x + 1);
    d.Note(place, what + " link of index " + Decimal(x + 1), RowText(*el), RowText(*al));
  }
  // Whole record bytes are compared only when no cell or link differed, so bytes outside columns
  // and links are reported without repeating what was already named. A row missing on one side
  // compares as empty.
  if (Count(d.out) == before) {
    d.NoteBytes(row_place, what + " other record bytes (bit area, padding)",
                RowBytes(et, row).value_or(ByteSpan{}), RowBytes(at, row).value_or(ByteSpan{}));
  }
}

void DiffTables(Diff& d) {
  if (!d.default_catalog.schema || !d.file_catalog.schema) return;
  // Tables are paired by table number up to the shorter list.
  for (std::uint32_t t = 0; t < d.default_catalog.tables.size() && t < d.file_catalog.tables.size();
       ++t) {
    const auto& et = d.default_catalog.tables[t];
    const auto& at = d.file_catalog.tables[t];
    const auto& es = d.default_catalog.schema->descriptions[t];
    const auto& as = d.file_catalog.schema->descriptions[t];
    // Both the stream and its description must have been read on each side, since rows are read
    // through the description's columns.
    if (!et || !at || !es || !as) continue;
    Place place = StreamPlace(at->name, at->file_offset);
    place.table = t;
    d.NoteFields(place, at->name + " head", et->head, at->head);
    if (!et->rows_read || !at->rows_read) continue;
    // Rows are compared up to the smaller row count; any difference in the counts has just been
    // noted among the head fields.
    const std::uint32_t rows = std::min(et->head.row_count, at->head.row_count);
    for (std::uint32_t row = 0; row < rows; ++row) DiffRow(d, *et, *es, *at, *as, t, row);
    // Hash blocks are read here from both streams and paired by position up to the shorter list.
    const std::vector<HashBlock> expected_blocks = ReadHashBlocks(*et);
    const std::vector<HashBlock> actual_blocks = ReadHashBlocks(*at);
    for (std::size_t b = 0; b < expected_blocks.size() && b < actual_blocks.size(); ++b) {
      const HashBlock& eb = expected_blocks[b];
      const HashBlock& ab = actual_blocks[b];
      Place block_place = StreamPlace(at->name, ab.file_offset);
      block_place.table = t;
      const std::string what = at->name + " hash block " + Decimal(b + 1);
      d.NoteFields(block_place, what, eb.block, ab.block);
      // Bucket heads are compared up to the shorter list, each shown as a row or "none".
      for (std::size_t h = 0; h < eb.heads.size() && h < ab.heads.size(); ++h) {
        if (eb.heads[h] != ab.heads[h]) {
          d.Note(block_place, what + " head of bucket " + Decimal(h), RowText(eb.heads[h]),
                 RowText(ab.heads[h]));
        }
      }
    }
  }
}

// The first `count` texts of a string heap.
std::vector<StringEntry> FirstTexts(ByteSpan heap, std::size_t count) {
  // The walk stops once `count` texts are gathered, because the callback returns false from then
  // on.
  std::vector<StringEntry> texts;
  ForEachText(heap, [&](const StringEntry& text) {
    if (texts.size() == count) return false;
    texts.push_back(text);
    return true;
  });
  return texts;
}

// The first `count` entries of a blob heap.
std::vector<BlobEntry> FirstBlobs(ByteSpan heap, std::size_t count) {
  std::vector<BlobEntry> entries;
  ForEachBlobEntry(heap, 0, nullptr, [&](const BlobEntry& entry) {
    if (entries.size() == count) return false;
    entries.push_back(entry);
    return true;
  });
  return entries;
}

// Heap entries are compared one by one as far as the default heap goes; the
// file's heap beyond it shows as a different count.
void DiffHeaps(Diff& d) {
  const Catalog& e = d.default_catalog;
  const Catalog& a = d.file_catalog;
  if (e.strings && a.strings) {
    // All texts of the default heap are gathered, but only as many of the file's, so the
    // comparison is bounded by the default heap. The file's full count comes from CountTexts.
    const std::vector<StringEntry> et = FirstTexts(*e.strings, SIZE_MAX);
    const std::vector<StringEntry> at = FirstTexts(*a.strings, et.size());
    const std::string name(StringHeapName);
    const Place place = StreamPlace(name, OffsetInFile(a, *a.strings));
    d.NoteCount(place, name + " text count", et.size(), CountTexts(*a.strings));
    for (std::size_t i = 0; i < et.size() && i < at.size(); ++i) {
      // A text with equal content at another offset still counts as a difference.
      if (et[i].text == at[i].text && et[i].at == at[i].at) continue;
      d.Note(StreamPlace(name, place.offset.value() + at[i].at), name + " text " + Decimal(i),
             QuotedText(et[i].text) + " at " + Decimal(et[i].at),
             QuotedText(at[i].text) + " at " + Decimal(at[i].at));
    }
  }
  if (e.blobs && a.blobs) {
    const std::vector<BlobEntry> eb = FirstBlobs(*e.blobs, SIZE_MAX);
    const std::vector<BlobEntry> ab = FirstBlobs(*a.blobs, eb.size());
    const std::string name(BlobHeapName);
    const Place place = StreamPlace(name, OffsetInFile(a, *a.blobs));
    // The file's count is the one the reader already found in its walk of "#Blob", so the heap is
    // not walked again.
    d.NoteCount(place, name + " entry count", eb.size(), a.blob_entry_count);
    for (std::size_t i = 0; i < eb.size() && i < ab.size(); ++i) {
      if (eb[i].at == ab[i].at && std::ranges::equal(eb[i].data, ab[i].data)) continue;
      d.Note(StreamPlace(name, place.offset.value() + ab[i].at), name + " entry " + Decimal(i),
             "at " + Decimal(eb[i].at) + ": " + BlobText(eb[i].data),
             "at " + Decimal(ab[i].at) + ": " + BlobText(ab[i].data));
    }
  }
  if (e.guids && a.guids) {
    const std::string name(GuidHeapName);
    const Place place = StreamPlace(name, OffsetInFile(a, *a.guids));
    // Dividing by GuidSize drops a partial trailing entry: a 40-byte heap with 16-byte GUIDs
    // counts 2.
    d.NoteCount(place, name + " entry count", e.guids->size() / GuidSize,
                a.guids->size() / GuidSize);
    // GUID entries are numbered from 1, with entry n at byte GuidSize*(n-1). The loop stops at the
    // first entry that either heap cannot resolve, so it ends with the shorter heap.
    for (std::uint32_t entry = 1;; ++entry) {
      const Resolved<ByteSpan> eg = ResolveGuid(*e.guids, entry);
      const Resolved<ByteSpan> ag = ResolveGuid(*a.guids, entry);
      if (!eg.error.empty() || !ag.error.empty()) break;
      if (std::ranges::equal(eg.value, ag.value)) continue;
      d.Note(StreamPlace(name,
                         place.offset.value() + static_cast<std::uint32_t>(GuidSize * (entry - 1))),
             name + " entry " + Decimal(entry), GuidText(eg.value), GuidText(ag.value));
    }
  }
}

// Differing byte ranges, for what no other level names.
void DiffBytes(Diff& d) {
  const ByteSpan e = d.default_catalog.file;
  const ByteSpan a = d.file_catalog.file;
  // Bytes beyond the shorter file are not listed; only this size note covers them.
  if (e.size() != a.size())
    d.Note(StreamPlace(FilePlace, 0), "file size", Decimal(e.size()), Decimal(a.size()));
  const std::size_t common = std::min(e.size(), a.size());
  // Each run of consecutive differing bytes becomes one note. For example, if bytes 4 to 6 differ
  // and byte 7 matches, the note reads "bytes 4 to 6" and the scan resumes at 7.
  for (std::size_t i = 0; i < common;) {
    if (e[i] == a[i]) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < common && e[end] != a[end]) ++end;
    d.Note(StreamPlace(FilePlace, static_cast<std::uint32_t>(i)),
           "bytes " + Decimal(i) + " to " + Decimal(end - 1), HexBytes(e.subspan(i, end - i), 16),
           HexBytes(a.subspan(i, end - i), 16));
    i = end;
  }
}

}  // namespace

Differences DiffCatalogs(const Catalog& default_catalog, const Catalog& file_catalog) {
  Differences out;
  Diff d{default_catalog, file_catalog, out};
  DiffContainer(d);
  DiffSchema(d);
  DiffTables(d);
  DiffHeaps(d);
  // The byte fallback runs only when the structured levels found nothing yet the files differ,
  // such as bytes that no read record covers or parts one side could not read.
  const bool equal_bytes = std::ranges::equal(default_catalog.file, file_catalog.file);
  if (Count(out) == 0 && !equal_bytes) DiffBytes(d);
  return out;
}
