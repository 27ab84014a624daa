#pragma once

// Turns a format record into its bytes and back, field by field in the order
// of its Fields, each little-endian at its own width (RecordSize in
// catalog_format.h gives the number of bytes).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>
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

template <class R>
constexpr void AppendRecord(ByteWriter& out, const R& record) {
  std::apply([&](const auto&... field) { (AppendField(out, field), ...); }, Fields(record));
}

template <class T>
constexpr T LoadField(std::span<const unsigned char> in, std::size_t at) {
  if constexpr (std::is_same_v<T, Guid>) {
    Guid guid{};
    guid.data1 = LoadLittleEndian<std::uint32_t>(in, at);
    guid.data2 = LoadLittleEndian<std::uint16_t>(in, at + 4);
    guid.data3 = LoadLittleEndian<std::uint16_t>(in, at + 6);
    for (std::size_t i = 0; i < guid.data4.size(); ++i) guid.data4[i] = in[at + 8 + i];
    return guid;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<T>(LoadLittleEndian<std::underlying_type_t<T>>(in, at));
  } else if constexpr (std::is_integral_v<T>) {
    return LoadLittleEndian<T>(in, at);
  } else {
    T bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = in[at + i];
    return bytes;
  }
}

// Reads a record from exactly its encoded size of bytes; the caller has
// checked that they lie inside the buffer.
template <class R>
constexpr R DecodeRecord(std::span<const unsigned char, RecordSize<R>> in) {
  R record{};
  std::size_t at = 0;
  std::apply(
      [&](auto&... field) {
        ((field = LoadField<std::remove_cvref_t<decltype(field)>>(in, at),
          at += FieldSize<std::remove_cvref_t<decltype(field)>>()),
         ...);
      },
      Fields(record));
  return record;
}
