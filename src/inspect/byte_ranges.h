#pragma once

// Byte ranges already taken, for the checks that no two parts of a file share
// a byte: [start, end) by start, none overlapping another.

#include <cstdint>
#include <iterator>
#include <map>
#include <optional>

using ByteRanges = std::map<std::uint64_t, std::uint64_t>;

// The start of a range of `taken` that overlaps [start, end), if one does.
inline std::optional<std::uint64_t> Overlapping(const ByteRanges& taken, std::uint64_t start,
                                                std::uint64_t end) {
  auto next = taken.lower_bound(start);
  if (next != taken.end() && next->first < end) return next->first;
  if (next != taken.begin() && std::prev(next)->second > start) return std::prev(next)->first;
  return std::nullopt;
}
