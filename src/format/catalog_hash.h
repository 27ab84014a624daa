#pragma once

// The hash rule of the stored indexes. A row's KeyHash for an index is the sum,
// in 32 bits with every carry dropped, of the ColumnHash of its key cells; its
// bucket is that sum modulo the index's bucket count.

#include <cstdint>
#include <span>
#include <string_view>

#include "format/guid.h"

inline constexpr std::uint32_t Djb2Seed = 5381;

// One step of djb2 in its XOR form: h = (h * 33 mod 2^32) XOR unit.
constexpr std::uint32_t Djb2XorStep(std::uint32_t hash, std::uint8_t unit) {
  return (hash * 33u) ^ static_cast<std::uint32_t>(unit);
}

// GuidRef cell: the GUID's first 32-bit field, whatever entry holds it.
constexpr std::uint32_t ColumnHash(const Guid& guid) {
  return guid.data1;
}

// Number32 cell: djb2 over the number's 4 bytes, low byte first.
constexpr std::uint32_t ColumnHash(std::uint32_t number) {
  std::uint32_t hash = Djb2Seed;
  for (int i = 0; i < 4; ++i)
    hash = Djb2XorStep(hash, static_cast<std::uint8_t>(number >> (8 * i)));
  return hash;
}

// StringRef cell: djb2 over the characters as stored, without the terminator.
constexpr std::uint32_t ColumnHash(std::string_view text) {
  std::uint32_t hash = Djb2Seed;
  for (const char c : text) hash = Djb2XorStep(hash, static_cast<std::uint8_t>(c));
  return hash;
}

constexpr std::uint32_t KeyHash(std::span<const std::uint32_t> column_hashes) {
  std::uint32_t sum = 0;
  for (const std::uint32_t hash : column_hashes) sum += hash;  // unsigned: the carry drops
  return sum;
}

static_assert(ColumnHash(1u) == 0x7C5C8324);
static_assert(ColumnHash(4u) == 0x7C5ADE01);
static_assert(ColumnHash(5u) == 0x7C5A51A0);
static_assert(ColumnHash("Administrator") == 0xDF577CBE);
