#pragma once

// The encoder's output: bytes written in order into a buffer of fixed size,
// zero where nothing was written. Writing into an array costs constant
// evaluation far less than growing a vector byte by byte.

#include <concepts>
#include <cstddef>
#include <span>

#include "format/description_check.h"
#include "format/little_endian.h"

struct ByteWriter {
  std::span<unsigned char> buffer;
  std::size_t size = 0;  // bytes written so far
};

constexpr void AppendByte(ByteWriter& out, unsigned char byte) {
  Require(out.size < out.buffer.size(), "the encoded bytes outgrow their buffer");
  out.buffer[out.size++] = byte;
}

template <std::unsigned_integral T>
constexpr void AppendLittleEndian(ByteWriter& out, T value) {
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    AppendByte(out, static_cast<unsigned char>(value >> (8 * i)));
  }
}

constexpr void AppendBytes(ByteWriter& out, std::span<const unsigned char> bytes) {
  for (const unsigned char byte : bytes) AppendByte(out, byte);
}

// Zero bytes up to `size` bytes written.
constexpr void PadTo(ByteWriter& out, std::size_t size) {
  while (out.size < size) AppendByte(out, 0);
}

// The bytes written since `start`.
constexpr std::span<const unsigned char> WrittenSince(const ByteWriter& out, std::size_t start) {
  return std::span<const unsigned char>(out.buffer).subspan(start, out.size - start);
}
