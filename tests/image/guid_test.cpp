// The GUID text form and the stored layout.

#include "format/guid.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

#include "format/little_endian.h"
#include "format/record_codec.h"

namespace {

// ParseGuid must yield the stored layout directly. The first three groups land with their bytes
// reversed, so 02D4B3F1 becomes F1 B3 D4 02, and the last eight bytes stay in text order. The
// lowercase "0d" gives the same 0x0D as uppercase.
TEST(Guid, ParsesTheBracedTextIntoTheStoredLayout) {
  Guid guid{};
  ASSERT_TRUE(ParseGuid("{02D4B3F1-FD88-11D1-960d-00805FC79235}", guid));
  std::array<unsigned char, GuidSize> stored{};
  ByteWriter out{.buffer = stored, .size = 0};
  AppendField(out, guid);
  EXPECT_EQ(stored,
            (std::array<unsigned char, GuidSize>{0xF1, 0xB3, 0xD4, 0x02, 0x88, 0xFD, 0xD1, 0x11,
                                                 0x96, 0x0D, 0x00, 0x80, 0x5F, 0xC7, 0x92, 0x35}));
  // Reading the 16 bytes back at offset 0 must give an equal Guid, so writing and reading agree
  // for this value.
  EXPECT_EQ(ReadField<Guid>(stored, 0), guid);
}

TEST(Guid, RejectsTextOfAnyOtherForm) {
  // Each text breaks one rule of the valid braced form, so a false result here pins down that
  // rule.
  for (const std::string_view text : {
           "02D4B3F1-FD88-11D1-960D-00805FC79235",     // no braces
           "{02D4B3F1-FD88-11D1-960D-00805FC7923}",    // a digit short
           "{02D4B3F1-FD88-11D1-960D-00805FC792356}",  // a digit over
           "{02D4B3F1+FD88-11D1-960D-00805FC79235}",   // no dash
           "{02D4B3G1-FD88-11D1-960D-00805FC79235}",   // not hexadecimal
           "(02D4B3F1-FD88-11D1-960D-00805FC79235)",   // wrong brackets
       }) {
    // A fresh zeroed value for each text, so no earlier parse leaves anything behind.
    Guid guid{};
    EXPECT_FALSE(ParseGuid(text, guid)) << text;
  }
}

}  // namespace
