#pragma once

// What the reader and the validator say about a file: each finding names its
// place and, in words, what is wrong there. A damaged file can break one rule
// in every cell, so the list is capped and the words of a finding past the cap
// are never made.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "inspect/capped_list.h"

// The places outside any stream.
inline constexpr std::string_view HeadPlace = "head";            // ImageHeader, ImageExtraHeader
inline constexpr std::string_view DirectoryPlace = "directory";  // the StreamEntry records
inline constexpr std::string_view FilePlace = "file";            // the file as a whole

// Where a finding is: the stream (or HeadPlace, DirectoryPlace), the byte
// offset from the start of the file, and for table data the table, row,
// column or index (tables and rows from 0, columns and indexes from 1).
struct Place {
  std::string stream;
  std::optional<std::uint32_t> offset;
  std::optional<std::uint32_t> table;
  std::optional<std::uint32_t> row;
  std::optional<std::uint32_t> column;
  std::optional<std::uint32_t> index;
};

// A place in a stream (or HeadPlace, DirectoryPlace) at a file offset.
inline Place StreamPlace(std::string_view stream, std::uint32_t offset) {
  Place place;
  place.stream = std::string(stream);
  place.offset = offset;
  return place;
}

struct Finding {
  Place place;
  std::string rule;  // what is wrong, in words
};

using Findings = CappedList<Finding>;

inline void AddFinding(Findings& findings, Place place, std::string rule) {
  Add(findings, Finding{std::move(place), std::move(rule)});
}

// The same with the rule made by `make_rule` only when the finding is listed:
// for checks that can fail once per cell, row or heap entry.
template <class MakeRule>
requires std::is_invocable_r_v<std::string, MakeRule&>
void AddFinding(Findings& findings, const Place& place, MakeRule&& make_rule) {
  AddMade(findings, [&] { return Finding{place, make_rule()}; });
}

// The same with the place made by `make_place` only when the finding is
// listed too: for checks that can fail once per heap entry, where even the
// place would cost more than the check.
template <class MakePlace, class MakeRule>
requires std::is_invocable_r_v<Place, MakePlace&> && std::is_invocable_r_v<std::string, MakeRule&>
void AddFinding(Findings& findings, MakePlace&& make_place, MakeRule&& make_rule) {
  AddMade(findings, [&] { return Finding{make_place(), make_rule()}; });
}
