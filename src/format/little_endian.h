#pragma once

// Little-endian integers in a byte buffer: the one place where the catalog
// format's multi-byte values are turned into bytes and back. Usable in
// constant evaluation, so the encoder and the reader share it.

#include <concepts>
#include <cstddef>
#include <span>

template <std::unsigned_integral T>
constexpr void StoreLittleEndian(std::span<unsigned char> out, std::size_t at, T value) {
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    out[at + i] = static_cast<unsigned char>(value >> (8 * i));
  }
}

// The value of exactly sizeof(T) bytes: a caller that reads from a larger
// buffer takes them out of it with a checked read (record_codec.h).
template <std::unsigned_integral T>
constexpr T LoadLittleEndian(std::span<const unsigned char, sizeof(T)> in) {
  T value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    value = static_cast<T>(value | static_cast<T>(static_cast<T>(in[i]) << (8 * i)));
  }
  return value;
}
