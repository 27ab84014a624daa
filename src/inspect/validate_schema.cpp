// The schema stream: its prefix and head, the description offsets and sizes,
// the descriptor tags and counts, and the record layout that each description
// states, recomputed from its columns and indexes by the layout rules.

#include <algorithm>
#include <array>

#include "format/layout.h"
#include "inspect/validate_parts.h"
#include "inspect/value_text.h"

namespace {

// Only these four types have a width under the layout rules. One unknown type in a table stops its
// layout being recomputed.
bool IsKnownType(ColumnType type) {
  return type == ColumnType::Number32 || type == ColumnType::StringRef ||
         type == ColumnType::BlobRef || type == ColumnType::GuidRef;
}

// Where the layout rules put a table's columns, links and bit area: the
// descriptors as read, laid out again.
struct Layout {
  std::vector<ColumnDescriptor> columns;
  std::vector<IndexDescriptor> indexes;
  RecordLayout record;
};

Layout LayOut(const Description& t) {
  // The descriptors are copied so that LayOutRecord can work on the copies. Their record and link
  // offsets are then compared with the offsets as read.
  Layout layout{{t.columns.begin(), t.columns.end()}, {t.indexes.begin(), t.indexes.end()}, {}};
  layout.record = LayOutRecord(layout.columns, layout.indexes);
  return layout;
}

// Holds the finding list, a place and an optional record name, so a run of field checks on one
// record can share them.
struct Check {
  Findings& findings;
  Place place;
  std::string what;  // names the record where the place does not, or ""

  // A finding when `actual` differs from what the rules give.
  void Equal(std::uint64_t actual, std::uint64_t expected, std::string_view field) const {
    if (actual == expected) return;
    // The words are passed as a lambda, so the message is built only when the finding is listed.
    AddFinding(findings, place, [&] {
      return (what.empty() ? "" : what + ": ") + std::string(field) + " is " + Decimal(actual) +
             ", the format gives " + Decimal(expected);
    });
  }
};

// The key-column flags (0x02, 0x04, 0x80) that each column's part in the
// table's indexes gives it, by column ordinal: one pass over the index keys.
std::array<std::uint8_t, 256> KeyFlags(const Description& t) {
  // Indexed by column ordinal, so ordinals up to 255 fit. It starts zeroed, so a column in no
  // index expects no key flags.
  std::array<std::uint8_t, 256> flags{};
  for (const IndexDescriptor& index : t.indexes) {
    // The loop is clamped to MaxIndexKeys, so a damaged key count reads no more key fields than
    // there are. ValidateIndexes reports the count itself.
    for (std::size_t k = 0; k < std::min<std::size_t>(index.key_count, MaxIndexKeys); ++k) {
      std::uint8_t& column = flags[KeyOrdinal(index, k)];
      // A sole-key index sets only the sole-key flag. Otherwise each key gets the hash-key flag,
      // and also the leading-key flag when the kind carries every bit of IndexKindUnique.
      if ((index.kind & IndexKindSoleKey) != 0) {
        column |= ColumnFlagSoleKey;
      } else {
        column |= ColumnFlagHashKey;
        if ((index.kind & IndexKindUnique) == IndexKindUnique) column |= ColumnFlagLeadingKey;
      }
    }
  }
  return flags;
}

void ValidateColumns(const Description& t, const Layout* layout, const Place& place,
                     Findings& findings) {
  const std::array<std::uint8_t, 256> key_flags = KeyFlags(t);
  for (std::size_t c = 0; c < t.columns.size(); ++c) {
    const ColumnDescriptor& column = t.columns[c];
    Place column_place = place;
    column_place.column = static_cast<std::uint32_t>(c + 1);
    const Check check{findings, column_place, ""};
    // Ordinals count from 1, so the column at position c must hold c + 1.
    check.Equal(column.ordinal, c + 1, "the ordinal");
    check.Equal(column.tag, ColumnTag, "the tag");
    if (!IsKnownType(column.type)) {
      AddFinding(findings, column_place,
                 "type code " + Decimal(static_cast<std::uint16_t>(column.type)) +
                     " is none of 0x13, 0x48, 0x80, 0x82");
      // With an unknown type the width, offset, limit, bit and key-flag checks have nothing to
      // compare against, so the rest of this column is skipped.
      continue;
    }
    check.Equal(column.width, ColumnWidth(column.type), "the width");
    // The layout is null when some column's type is unknown, because then no layout was
    // recomputed.
    if (layout != nullptr)
      check.Equal(column.record_offset, layout->columns[c].record_offset, "the record offset");
    if (column.type == ColumnType::Number32) check.Equal(column.limit, Number32Limit, "the limit");
    const bool needs_bit =
        column.type == ColumnType::Number32 && (column.flags & ColumnFlagNullable) != 0;
    // There are three cases: a nullable Number32 needs a bit number, every other column must have
    // none, and a present bit number must fall within the 8 * BitAreaSize bits of the bit area.
    if (needs_bit && column.bit_number == NoBitNumber) {
      AddFinding(findings, column_place,
                 "a Number32 column flagged 0x01 has a bit number, this one has none");
    } else if (!needs_bit && column.bit_number != NoBitNumber) {
      AddFinding(findings, column_place,
                 "bit number " + Decimal(column.bit_number) +
                     ", but only a Number32 column flagged 0x01 has one");
    } else if (needs_bit && column.bit_number >= 8 * BitAreaSize) {
      AddFinding(findings, column_place,
                 "bit number " + Decimal(column.bit_number) + " lies outside the " +
                     Decimal(BitAreaSize) + "-byte bit area");
    }
    // The other flag bits, such as the nullable flag, are masked out, so only what KeyFlags
    // derives is compared.
    const std::uint8_t key_bits = ColumnFlagHashKey | ColumnFlagSoleKey | ColumnFlagLeadingKey;
    // By the column's place: a damaged stored ordinal has its own finding.
    check.Equal(column.flags & key_bits, key_flags[c + 1], "the key-column flag bits");
  }
}

void ValidateIndexes(const Description& t, const Layout* layout, const Place& place,
                     Findings& findings) {
  for (std::size_t i = 0; i < t.indexes.size(); ++i) {
    const IndexDescriptor& index = t.indexes[i];
    Place index_place = place;
    index_place.index = static_cast<std::uint32_t>(i + 1);
    const Check check{findings, index_place, ""};
    check.Equal(index.ordinal, i + 1, "the ordinal");
    // Every index kind must carry the IndexKindAlways bit.
    if ((index.kind & IndexKindAlways) == 0) {
      AddFinding(findings, index_place, "kind " + Decimal(index.kind) + " lacks bit 0x08");
    }
    // The fields at offsets 5 and 9 depend on the kind; the field at offset 7 is fixed.
    check.Equal(index.unnamed_5, IndexUnnamed5(index.kind), "the field at offset 5");
    check.Equal(index.unnamed_7, IndexUnnamed7, "the field at offset 7");
    check.Equal(index.unnamed_9, IndexUnnamed9(index.kind), "the field at offset 9");
    // Only a stored index needs buckets.
    if (IsStoredIndex(index.kind) && index.bucket_count == 0) {
      AddFinding(findings, index_place, "a stored index has no bucket");
    }
    if (layout != nullptr)
      check.Equal(index.link_offset, layout->indexes[i].link_offset, "the link offset");
    // A key count outside 1 to MaxIndexKeys ends this index's checks, so its key ordinals, second
    // key and tag are not checked.
    if (index.key_count == 0 || index.key_count > MaxIndexKeys) {
      AddFinding(findings, index_place, "key count " + Decimal(index.key_count) + " is not 1 to 3");
      continue;
    }
    for (std::size_t k = 0; k < index.key_count; ++k) {
      // Each key ordinal must name a column from 1 to the table's column count.
      if (KeyOrdinal(index, k) == 0 || KeyOrdinal(index, k) > t.columns.size()) {
        AddFinding(findings, index_place,
                   "key " + Decimal(k + 1) + " names column " + Decimal(KeyOrdinal(index, k)) +
                       ", which the table does not have");
      }
    }
    // Unused key slots hold fixed values: with one key the second ordinal is 0, and with fewer
    // than MaxIndexKeys keys the third slot holds IndexTag. With two keys, for example, key2 is a
    // real ordinal and key3_or_tag must be IndexTag.
    if (index.key_count == 1) check.Equal(index.key2, 0, "the second key ordinal");
    if (index.key_count < MaxIndexKeys) check.Equal(index.key3_or_tag, IndexTag, "the tag");
  }
}

void ValidateDescription(const Description& t, std::uint32_t table_number, const Place& place,
                         Findings& findings) {
  const TableDescriptor& d = t.table;
  const Check check{findings, place, ""};
  check.Equal(d.table_number, table_number, "the table number");
  check.Equal(d.tag, TableTag, "the tag");
  check.Equal(d.reserved, 0, "the reserved field");
  // The description size follows from the column count and the index count alone.
  check.Equal(d.description_size, DescriptionSize(t.columns.size(), t.indexes.size()),
              "the description size");
  // The two counts are taken independently: nullable columns by their flag, and bit columns by a
  // present bit number, whatever their type.
  const auto nullable =
      std::count_if(t.columns.begin(), t.columns.end(),
                    [](const ColumnDescriptor& c) { return (c.flags & ColumnFlagNullable) != 0; });
  const auto with_bit =
      std::count_if(t.columns.begin(), t.columns.end(),
                    [](const ColumnDescriptor& c) { return c.bit_number != NoBitNumber; });
  check.Equal(d.nullable_column_count, static_cast<std::uint64_t>(nullable),
              "the count of columns that may hold no value");
  check.Equal(d.bit_column_count, static_cast<std::uint64_t>(with_bit),
              "the count of columns with a bit number");
  check.Equal(d.table_flags, TableFlags(t.indexes), "the table flags");

  // The layout is recomputed only when every type is known. Otherwise the record size, the
  // bit-area offset, and the record and link offsets go unchecked, while every other rule still
  // runs.
  const bool types_known =
      std::all_of(t.columns.begin(), t.columns.end(),
                  [](const ColumnDescriptor& c) { return IsKnownType(c.type); });
  const Layout layout = types_known ? LayOut(t) : Layout{};
  if (types_known) {
    check.Equal(d.record_size, layout.record.record_size, "the record size");
    check.Equal(d.bit_area_offset, layout.record.bit_area_offset, "the bit-area offset");
  }
  ValidateColumns(t, types_known ? &layout : nullptr, place, findings);
  ValidateIndexes(t, types_known ? &layout : nullptr, place, findings);
}

}  // namespace

// Without a parsed schema there is nothing here to check.
void ValidateSchema(const Catalog& catalog, Findings& findings) {
  if (!catalog.schema) return;
  const Schema& schema = *catalog.schema;
  // Description offsets count from the start of the body, which begins body_start bytes into the
  // stream.
  const std::uint32_t body_at = schema.file_offset + schema.body_start;
  const DirectoryEntry* entry = FindStream(catalog.directory, SchemaStreamName);
  // The stream's size is taken from the directory, since the schema stores only its body size.
  const std::uint64_t stream_size = entry != nullptr ? entry->entry.size : 0;
  const Check head{findings, StreamPlace(SchemaStreamName, schema.file_offset), "the schema head"};
  // The schema must hold one prefix byte per table.
  head.Equal(schema.prefix_count, schema.header.table_count, "the prefix count");
  head.Equal(schema.header.body_size, stream_size - schema.body_start, "the body size");
  // Each prefix byte sits directly after the SchemaPrefix record, so its place is that record's
  // size plus its position.
  for (std::size_t i = 0; i < schema.prefix.size(); ++i) {
    const Check prefix{
        findings,
        StreamPlace(SchemaStreamName,
                    schema.file_offset + static_cast<std::uint32_t>(RecordSize<SchemaPrefix> + i)),
        ""};
    prefix.Equal(schema.prefix[i], SchemaPrefixByte, "prefix byte " + Decimal(i));
  }
  // Only as much of the known filler as was read is compared. The filler's place is counted back
  // from the start of the body.
  const ByteSpan filler = std::span(SchemaPrefixFiller).first(schema.filler.size());
  if (!std::ranges::equal(schema.filler, filler)) {
    AddFinding(findings,
               StreamPlace(SchemaStreamName, schema.file_offset + schema.body_start -
                                                 static_cast<std::uint32_t>(filler.size())),
               "the filler behind the prefix is " + HexBytes(schema.filler) +
                   ", the format gives " + HexBytes(filler));
  }
  const Check body{findings,
                   StreamPlace(SchemaStreamName, schema.file_offset + schema.body_start +
                                                     static_cast<std::uint32_t>(
                                                         FieldOffset(&SchemaHeader::unnamed_2))),
                   "the schema header"};
  body.Equal(schema.header.unnamed_2, SchemaHeaderUnnamed2, "the field at offset 2");

  // Descriptions follow one another with no gap: the first at the offset the table count gives,
  // and each later one where the one before it ends.
  std::uint64_t expected_offset = FirstDescriptionOffset(schema.header.table_count);
  for (std::uint32_t t = 0; t < schema.descriptions.size(); ++t) {
    Place place = StreamPlace(SchemaStreamName, body_at + schema.description_offsets[t]);
    place.table = t;
    const Check check{findings, place, ""};
    check.Equal(schema.description_offsets[t], expected_offset, "the body offset");
    if (!schema.descriptions[t]) return;  // the reader has said why; later offsets follow from it
    const Description& table = *schema.descriptions[t];
    // Two offsets can name one description. Its full checks run only for the first table that
    // names it; any later table only compares the stored table number with its own.
    if (table.first_table == t) {
      ValidateDescription(table, t, place, findings);
    } else {  // checked with the first table whose offset names it
      check.Equal(table.table.table_number, t, "the table number");
    }
    // The next expected offset counts from this description's actual offset, so one misplaced
    // description is reported once, not again for each later one.
    expected_offset = std::uint64_t{schema.description_offsets[t]} +
                      DescriptionSize(table.columns.size(), table.indexes.size());
  }
  // The last description must end exactly at the stated body size. This check is not reached when
  // the loop returned at a description that was not read.
  if (expected_offset != schema.header.body_size) {
    AddFinding(findings, head.place,
               "the last table description ends at body offset " + Decimal(expected_offset) +
                   ", but the body size is " + Decimal(schema.header.body_size));
  }
}
