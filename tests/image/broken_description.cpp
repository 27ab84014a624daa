// Descriptions that break a rule of the format, one per BROKEN case: each must
// stop the compile-time encoding with a message that names the rule. Built by
// the tests in CMakeLists.txt, which expect the compiler to fail and print
// that message; never part of a program.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "image/blob_heap.h"
#include "image/guid_heap.h"
#include "image/string_heap.h"
#include "image/table_content.h"
#include "image/table_stream.h"

constexpr std::string_view Texts[] = {"", "IRegister"};

#if BROKEN == 1  // a GUID cell whose value is not the one its entry holds
constexpr auto Description = [] {
  constexpr ColumnDefinition columns[] = {{0x1, ColumnType::GuidRef, 0x00, 0xFFFF}};
  return DescribeTable(0, {0x1, columns}, {});
}();
constexpr auto Grid = Rows<1>({{GuidCell("{00000000-0000-0000-0000-000000000002}", 1)}});
constexpr auto Broken = [] {
  HeapContents heaps{.texts = Texts, .blob_refs = {}, .guid_entries = {}};
  heaps.guid_entries.push_back(GuidFromText("{00000000-0000-0000-0000-000000000001}"));
  std::array<unsigned char, 64> stream{};
  ByteWriter out{.buffer = stream, .size = 0};
  EncodeTableStream(out, Description, Grid.View(), heaps);
  return out.size;
}();
#elif BROKEN == 2  // a text that is neither stored nor the tail of a stored text
constexpr auto Broken = StringRefOf(Texts, "Registry");
#elif BROKEN == 3  // two GUIDs placed at one entry
constexpr GuidPlacement Placements[] = {
    {"{00000000-0000-0000-0000-000000000001}", {EntryRun{1, 1, 1}}},
    {"{00000000-0000-0000-0000-000000000002}", {EntryRun{1, 2, 1}}},
};
constexpr auto Broken = PlaceGuidEntries(Placements).size();
#elif BROKEN == 4  // a blob too long for its one-byte length
constexpr auto Broken = [] {
  std::array<unsigned char, 256> heap{};
  ByteWriter out{.buffer = heap, .size = 0};
  BeginBlobHeap(out);
  return BeginBlob(out, 0, 128);
}();
#elif BROKEN == 5  // one cell given twice
constexpr auto Broken = [] {
  RowGrid<1, 2> grid;
  SetInEveryRow(grid, 0, {1, 2});
  SetColumns<1>(grid, {2}, {{1}});
  return grid.cells[1].number;
}();
#endif
