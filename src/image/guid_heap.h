#pragma once

// "#GUID": 16-byte entries back to back, referred to by 1-based entry number.
// Equal GUIDs may stand in several entries, so the heap is described by
// placing each GUID at its entry numbers, given as runs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "format/byte_writer.h"
#include "format/description_check.h"
#include "format/guid.h"
#include "format/record_codec.h"

// The entries first, first + step, ... up to last.
struct EntryRun {
  std::uint16_t first;
  std::uint16_t last;
  std::uint16_t step;
};

inline constexpr std::size_t MaxEntryRuns = 4;

// A GUID in its text form and the entries that hold it; unused runs are zero.
struct GuidPlacement {
  std::string_view guid;
  std::array<EntryRun, MaxEntryRuns> runs;
};

constexpr Guid GuidFromText(std::string_view text) {
  Guid guid{};
  Require(ParseGuid(text, guid), "a GUID's text is not of the form {XXXXXXXX-XXXX-...}");
  return guid;
}

// The heap's entries in order: every entry placed exactly once, from 1 up.
constexpr std::vector<Guid> PlaceGuidEntries(std::span<const GuidPlacement> placements) {
  std::vector<Guid> entries;
  std::vector<std::uint8_t> placed;  // 1 where an entry is placed
  for (const GuidPlacement& placement : placements) {
    const Guid guid = GuidFromText(placement.guid);
    for (const EntryRun& run : placement.runs) {
      if (run.first == 0) continue;
      Require(run.step > 0 && run.last >= run.first && (run.last - run.first) % run.step == 0,
              "a run of GUID entries does not end on its last entry");
      for (std::size_t entry = run.first; entry <= run.last; entry += run.step) {
        if (entry > entries.size()) {
          while (entries.size() < entry) entries.push_back(Guid{});
          while (placed.size() < entry) placed.push_back(0);
        }
        Require(!placed[entry - 1], "a GUID entry is placed twice");
        placed[entry - 1] = 1;
        entries[entry - 1] = guid;
      }
    }
  }
  for (const std::uint8_t is_placed : placed)
    Require(is_placed == 1, "a GUID entry is placed by no GUID");
  return entries;
}

constexpr void EncodeGuidHeap(ByteWriter& out, const std::vector<Guid>& entries) {
  for (const Guid& guid : entries) AppendField(out, guid);
}
