#pragma once

// Little-endian integers in a byte buffer: the one place where the catalog
// format's multi-byte values are turned into bytes and back. Usable in
// constant evaluation, so the encoder and the reader share it.

#include <concepts>
#include <cstddef>
#include <span>
#include <vector>

using Bytes = std::vector<unsigned char>;

// Vectors grow here by push_back alone: range inserts and resizes of vectors
// of plain bytes are not constant expressions with every compiler and
// standard library.
constexpr void AppendBytes(Bytes& out, std::span<const unsigned char> bytes) {
  for (const unsigned char byte : bytes) out.push_back(byte);
}

template <class T>
constexpr void GrowTo(std::vector<T>& out, std::size_t size, const T& value = T{}) {
  while (out.size() < size) out.push_back(value);
}

template <std::unsigned_integral T>
constexpr void StoreLittleEndian(std::span<unsigned char> out, std::size_t at, T value) {
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    out[at + i] = static_cast<unsigned char>(value >> (8 * i));
  }
}

template <std::unsigned_integral T>
constexpr void AppendLittleEndian(Bytes& out, T value) {
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    out.push_back(static_cast<unsigned char>(value >> (8 * i)));
  }
}

template <std::unsigned_integral T>
constexpr T LoadLittleEndian(std::span<const unsigned char> in, std::size_t at) {
  T value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    value = static_cast<T>(value | static_cast<T>(static_cast<T>(in[at + i]) << (8 * i)));
  }
  return value;
}
