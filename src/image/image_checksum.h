#pragma once

// The checksum that the restore tool carries beside its image, so that a run
// can tell that the bytes it is about to write are the ones it was built with:
// CRC-32 as zlib, PNG and ZIP compute it (the reflected polynomial 0xEDB88320,
// starting from and ended by all ones bits). One bit at a time, with no table:
// at compile time it is cheap enough, and at run time, once over 15,300
// bytes, it takes well under a millisecond and adds a few bytes of code.

#include <cstddef>
#include <cstdint>

constexpr std::uint32_t Crc32(const unsigned char* bytes, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// The check value that every CRC-32 gives for the nine digits "123456789".
constexpr unsigned char CheckInput[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
static_assert(Crc32(CheckInput, sizeof CheckInput) == 0xCBF43926);
