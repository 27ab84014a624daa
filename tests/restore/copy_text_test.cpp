#include "restore/copy_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// Texts around the buffer's room (capacity - 1 characters and the NUL) go in
// whole or cut to the room, NUL-ended inside the buffer; the byte after the
// buffer is never written.
TEST(CopyText, CutsToTheRoomAndEndsInsideTheBuffer) {
  constexpr int Capacity = 8;
  constexpr CHAR Untouched = '#';
  struct Case {
    int length;
    int copied;
  };
  for (const Case c :
       {Case{0, 0}, Case{Capacity - 2, Capacity - 2}, Case{Capacity - 1, Capacity - 1},
        Case{Capacity, Capacity - 1}, Case{Capacity + 1, Capacity - 1}}) {
    SCOPED_TRACE("a text of " + std::to_string(c.length) + " characters");
    const std::string text(static_cast<std::size_t>(c.length), 't');
    CHAR out[Capacity + 1];
    std::fill(std::begin(out), std::end(out), Untouched);

    EXPECT_EQ(CopyText(text.c_str(), out, Capacity), c.copied);
    EXPECT_EQ(out[Capacity], Untouched) << "written past the buffer";
    CHAR* const nul = std::find(out, out + Capacity, '\0');
    ASSERT_NE(nul, out + Capacity) << "no NUL inside the buffer";
    EXPECT_EQ(std::string(out, nul), text.substr(0, static_cast<std::size_t>(c.copied)));
  }
}

}  // namespace
