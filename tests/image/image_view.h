#pragma once

// Finds streams, descriptions and cells in the built default image, for the
// tests that compare it with the values the format states. Every slice is
// checked against the bytes it is cut from: a wrong offset throws.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "format/catalog_format.h"
#include "format/layout.h"
#include "format/little_endian.h"
#include "format/record_codec.h"
#include "image/default_catalog_image.h"

using ByteView = std::span<const unsigned char>;

inline ByteView Image() {
  return DefaultCatalogImage;
}

inline ByteView Slice(ByteView bytes, std::size_t at, std::size_t size) {
  if (at > bytes.size() || size > bytes.size() - at) {
    throw std::out_of_range("slice " + std::to_string(at) + "+" + std::to_string(size) +
                            " outside " + std::to_string(bytes.size()) + " bytes");
  }
  return bytes.subspan(at, size);
}

template <class R>
R Decode(ByteView bytes, std::size_t at) {
  return *ReadRecord<R>(Slice(bytes, at, RecordSize<R>), 0);
}

template <class T>
T Load(ByteView bytes, std::size_t at) {
  return *ReadField<T>(Slice(bytes, at, sizeof(T)), 0);
}

struct DirectoryEntryView {
  std::size_t at;
  std::size_t length;
  std::string name;
  StreamEntry entry;
};

// Walks the directory by the name-field rule; `end` is where the walk stops.
inline std::vector<DirectoryEntryView> WalkDirectory(std::size_t* end = nullptr) {
  const auto head = Decode<ImageHeader>(Image(), 0);
  std::size_t at = RecordSize<ImageHeader> + head.extra_length;
  std::vector<DirectoryEntryView> entries;
  for (std::size_t i = 0; i < head.stream_count; ++i) {
    const auto entry = Decode<StreamEntry>(Image(), at);
    std::string name;
    for (std::size_t c = at + RecordSize<StreamEntry>; Load<std::uint8_t>(Image(), c) != 0; ++c) {
      name.push_back(static_cast<char>(Image()[c]));
    }
    const std::size_t length = RecordSize<StreamEntry> + StreamNameFieldSize(name.size());
    entries.push_back({at, length, name, entry});
    at += length;
  }
  if (end != nullptr) *end = at;
  return entries;
}

inline ByteView Stream(std::string_view name) {
  for (const DirectoryEntryView& e : WalkDirectory()) {
    if (e.name == name) return Slice(Image(), e.entry.offset, e.entry.size);
  }
  throw std::out_of_range("no stream " + std::string(name));
}

struct DescriptionView {
  std::uint32_t body_offset;
  TableDescriptor table;
  std::vector<ColumnDescriptor> columns;
  std::vector<IndexDescriptor> indexes;
};

// The schema body begins behind SchemaPrefix: its count, the prefix bytes and
// the filler up to a multiple of 4.
inline std::size_t SchemaBodyStart() {
  return RoundUp(RecordSize<SchemaPrefix> + Decode<SchemaPrefix>(Stream("#Schema"), 0).count, 4);
}

inline DescriptionView Description(std::size_t table) {
  const ByteView body = Stream("#Schema").subspan(SchemaBodyStart());
  DescriptionView d{};
  d.body_offset = Load<std::uint32_t>(body, RecordSize<SchemaHeader> + 4 * table);
  d.table = Decode<TableDescriptor>(body, d.body_offset);
  std::size_t at = d.body_offset + RecordSize<TableDescriptor>;
  for (std::size_t c = 0; c < d.table.column_count; ++c, at += RecordSize<ColumnDescriptor>) {
    d.columns.push_back(Decode<ColumnDescriptor>(body, at));
  }
  for (std::size_t i = 0; i < d.table.index_count; ++i, at += RecordSize<IndexDescriptor>) {
    d.indexes.push_back(Decode<IndexDescriptor>(body, at));
  }
  return d;
}

inline constexpr std::size_t TableCount = 13;

// The bytes of row `row` of table `table`.
inline ByteView Record(std::size_t table, std::size_t row) {
  const ByteView stream = Stream(TableStreamNameText(table));
  const auto head = Decode<TableStreamHeader>(stream, 0);
  if (row >= head.row_count) throw std::out_of_range("no row " + std::to_string(row));
  return Slice(stream, RecordSize<TableStreamHeader> + row * head.record_size, head.record_size);
}

inline std::uint32_t CellValue(const DescriptionView& d, std::size_t table, std::size_t row,
                               std::size_t ordinal) {
  const ColumnDescriptor& column = d.columns.at(ordinal - 1);
  const ByteView record = Record(table, row);
  return column.width == 4 ? Load<std::uint32_t>(record, column.record_offset)
                           : Load<std::uint16_t>(record, column.record_offset);
}

// Every cell of every table, with its column.
struct CellView {
  std::size_t table;
  std::size_t row;
  ColumnDescriptor column;
  std::uint32_t value;
};

inline std::vector<CellView> AllCells() {
  std::vector<CellView> cells;
  for (std::size_t t = 0; t < TableCount; ++t) {
    const DescriptionView d = Description(t);
    const auto head = Decode<TableStreamHeader>(Stream(TableStreamNameText(t)), 0);
    for (std::size_t r = 0; r < head.row_count; ++r) {
      for (const ColumnDescriptor& column : d.columns) {
        cells.push_back({t, r, column, CellValue(d, t, r, column.ordinal)});
      }
    }
  }
  return cells;
}

// The text at a string heap offset, up to its zero byte.
inline std::string TextAt(std::size_t offset) {
  const ByteView heap = Stream("#Strings");
  std::string text;
  for (std::size_t at = offset; Load<std::uint8_t>(heap, at) != 0; ++at) {
    text.push_back(static_cast<char>(heap[at]));
  }
  return text;
}
