#pragma once

// Turns a format record into its bytes and back, field by field in the order
// of its RecordFields, each little-endian at its own width (RecordSize in
// catalog_format.h gives the number of bytes).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "format/byte_writer.h"
#include "format/catalog_format.h"
#include "format/guid.h"
#include "format/little_endian.h"

constexpr void AppendField(ByteWriter& out, std::uint8_t value) {
  AppendByte(out, value);
}
constexpr void AppendField(ByteWriter& out, std::uint16_t value) {
  AppendLittleEndian(out, value);
}
constexpr void AppendField(ByteWriter& out, std::uint32_t value) {
  AppendLittleEndian(out, value);
}
constexpr void AppendField(ByteWriter& out, ColumnType value) {
  AppendLittleEndian(out, static_cast<std::uint16_t>(value));
}
template <std::size_t N>
constexpr void AppendField(ByteWriter& out, const std::array<std::uint8_t, N>& value) {
  AppendBytes(out, value);
}
constexpr void AppendField(ByteWriter& out, const Guid& value) {
  AppendLittleEndian(out, value.data1);
  AppendLittleEndian(out, value.data2);
  AppendLittleEndian(out, value.data3);
  AppendField(out, value.data4);
}

template <FormatRecord R>
constexpr void AppendRecord(ByteWriter& out, const R& record) {
  ForEachField(record, [&](const auto& field, std::string_view) { AppendField(out, field); });
}

// A field from exactly its FieldSize<T>() bytes.
template <class T>
constexpr T LoadField(std::span<const unsigned char, FieldSize<T>()> in) {
  if constexpr (std::is_same_v<T, Guid>) {
    Guid guid{};
    guid.data1 = LoadLittleEndian<std::uint32_t>(in.template subspan<0, 4>());
    guid.data2 = LoadLittleEndian<std::uint16_t>(in.template subspan<4, 2>());
    guid.data3 = LoadLittleEndian<std::uint16_t>(in.template subspan<6, 2>());
    for (std::size_t i = 0; i < guid.data4.size(); ++i) guid.data4[i] = in[8 + i];
    return guid;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<T>(LoadLittleEndian<std::underlying_type_t<T>>(in));
  } else if constexpr (std::is_integral_v<T>) {
    return LoadLittleEndian<T>(in);
  } else {
    T bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = in[i];
    return bytes;
  }
}

// True when `length` bytes from `at` lie inside `bytes`; never overflows.
constexpr bool Fits(std::span<const unsigned char> bytes, std::uint64_t at, std::uint64_t length) {
  return at <= bytes.size() && length <= bytes.size() - at;
}

// The field (a number, a GUID, a run of bytes) whose bytes begin at `at` in
// `bytes`, or nothing when they do not all lie inside.
template <class T>
constexpr std::optional<T> ReadField(std::span<const unsigned char> bytes, std::uint64_t at) {
  if (!Fits(bytes, at, FieldSize<T>())) return std::nullopt;
  return LoadField<T>(bytes.subspan(static_cast<std::size_t>(at)).template first<FieldSize<T>()>());
}

// The record whose bytes begin at `at` in `bytes`, or nothing when they do
// not all lie inside.
template <FormatRecord R>
constexpr std::optional<R> ReadRecord(std::span<const unsigned char> bytes, std::uint64_t at) {
  if (!Fits(bytes, at, RecordSize<R>)) return std::nullopt;
  const std::span<const unsigned char, RecordSize<R>> in =
      bytes.subspan(static_cast<std::size_t>(at)).template first<RecordSize<R>>();
  R record{};
  std::size_t offset = 0;
  ForEachField(record, [&](auto& field, std::string_view) {
    using T = std::remove_cvref_t<decltype(field)>;
    field = LoadField<T>(in.subspan(offset).template first<FieldSize<T>()>());
    offset += FieldSize<T>();
  });
  return record;
}
