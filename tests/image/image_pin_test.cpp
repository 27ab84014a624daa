// The default image pinned by stated values at stated offsets, typed from the
// format's tables and never taken from the encoder's input: the head and the
// directory, the schema's prefix and head, the description of 3_8, the first
// and last entry of each heap, one row of each table with its links and the
// texts its cells name, and the two hash blocks of 3_8. Offsets count from the
// image's first byte. A changed rule or cell fails the case that names it.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "image/default_catalog_image.h"
#include "stated_bytes.h"

namespace {

using namespace stated;

// The 2-byte reference value 0xFFFF, which the labels below call "none". It stands in cells and in
// index links alike.
const Bytes None = U16(0xFFFF);

// Its characters and the zero byte that ends it.
Bytes Text(std::string_view text) {
  // The name fields and heap texts are pinned with their zero byte, so a text that ran on past its
  // stated end would fail.
  return Chars(text) + U8(0);
}

// Bytes written as hexadecimal pairs separated by spaces: "43 4F 4D 2B".
Bytes Hex(std::string_view pairs) {
  // Parses "43 4F 4D 2B" into four bytes. Pairs must be separated by exactly one character, or the
  // stride of 3 splits them wrongly.
  Bytes bytes;
  // The bound at + 1 < size takes a final pair that has no space after it, and it drops a lone
  // trailing character. std::stoul throws on a pair that is not hexadecimal, which fails the test
  // at start-up.
  for (std::size_t at = 0; at + 1 < pairs.size(); at += 3) {
    // Each pair is copied into its own string, because stoul needs a string rather than a view.
    bytes.push_back(
        static_cast<unsigned char>(std::stoul(std::string(pairs.substr(at, 2)), nullptr, 16)));
  }
  return bytes;
}

// A ColumnDescriptor: name reference, ordinal, flags, type, record offset,
// width, limit, bit number, tag "C".
Bytes Column(std::uint32_t name_ref, unsigned ordinal, unsigned flags, unsigned type,
             unsigned offset, unsigned width, unsigned limit, unsigned bit) {
  // 4 + 1 + 1 + 2 + 2 + 2 + 2 + 1 + 1 = 16 bytes per column, so the 3_8 column pins stand 16 apart
  // from 7820. The table descriptor before them is 4 + 2 + 6 × 1 + 4 × 2 = 20 bytes, so it runs
  // from 7800 to 7820.
  return U32(name_ref) + U8(ordinal) + U8(flags) + U16(type) + U16(offset) + U16(width) +
         U16(limit) + U8(bit) + U8(0x43);
}

// One pinned run of bytes. The test compares it against the image and names the run by its label
// when a byte differs.
struct PinnedBytes {
  // The label printed on failure. It states in words what the bytes hold.
  const char* place;
  // Counted from the image's first byte. For heaps it is the stream's directory offset plus the
  // heap offset: "#Strings" 481 at 8492 + 481 = 8973, blob 960 at 10680 + 960 = 11640, and GUID
  // entry 224 at 11716 + 223 × 16 = 15284. For schema descriptions it is the schema head at 5628
  // plus the stated offset: 5628 + 0x87C = 7800 for 3_8.
  std::size_t offset;
  // Table rows sit behind an 8-byte head, at stream offset + 8 + row × row size, so 3_8 row 54 is
  // at 2636 + 8 + 54 × 36 = 4588. Within a row the 4-byte cells come first and the 2-byte cells
  // follow, so 3_0 row 0 column 3 is at 296 and column 1 at 360.
  Bytes bytes;
};

// Two security descriptors' shared tail: owner and group, both S-1-5-18.
const Bytes LocalSystemTwice =
    Hex("01 01 00 00 00 00 00 05 12 00 00 00") + Hex("01 01 00 00 00 00 00 05 12 00 00 00");

// Stream ends are pinned too. Row 0 padding at 398 closes the 104-byte row at 400. The 3_1 fill at
// 618 rounds 8 + 2 bytes up to 12. The 3_5 fill at 2554 rounds 8 + 30 bytes up to 40. The 3_8 rows
// end at 2644 + 57 × 36 = 4696, where two hash blocks of 4 + 12 × 2 = 28 bytes bring the stream to
// 4752, the start of 3_9. The schema body of 2864 bytes runs from 5628 to 8492, where "#Strings"
// begins, and its last 16-byte index ends there.
const std::vector<PinnedBytes> Pinned = {
    // Head and extra block.
    {"head: signature \"COM+\"", 0, Hex("43 4F 4D 2B")},
    {"head: version 1.0", 4, U16(1) + U16(0)},
    {"head: flags 0x01, reserved 0", 8, U8(0x01) + U8(0)},
    {"head: stream count 17", 10, U16(17)},
    {"head: extra length 36", 12, U32(36)},
    {"extra block", 16,
     Hex("00 01 01 00 63 00 00 00 00 00 00 01 01 00 00 00 00 01 10 00 00 00 00 00 C0 00 00 00 "
         "00 00 00 46 06 00 00 00")},
    // Directory: offset, size and name field of each entry.
    {"directory entry 0 \"3_0\"", 0x34, U32(288) + U32(320) + Text("3_0")},
    {"directory entry 1 \"3_1\"", 0x40, U32(608) + U32(12) + Text("3_1")},
    {"directory entry 2 \"3_2\"", 0x4C, U32(620) + U32(392) + Text("3_2")},
    {"directory entry 3 \"3_3\"", 0x58, U32(1012) + U32(56) + Text("3_3")},
    {"directory entry 4 \"3_4\"", 0x64, U32(1068) + U32(1448) + Text("3_4")},
    {"directory entry 5 \"3_5\"", 0x70, U32(2516) + U32(40) + Text("3_5")},
    {"directory entry 6 \"3_6\"", 0x7C, U32(2556) + U32(40) + Text("3_6")},
    {"directory entry 7 \"3_7\"", 0x88, U32(2596) + U32(40) + Text("3_7")},
    {"directory entry 8 \"3_8\"", 0x94, U32(2636) + U32(2116) + Text("3_8")},
    {"directory entry 9 \"3_9\"", 0xA0, U32(4752) + U32(68) + Text("3_9")},
    {"directory entry 10 \"3_10\"", 0xAC, U32(4820) + U32(564) + Text("3_10") + Hex("00 00 00")},
    {"directory entry 11 \"3_11\"", 0xBC, U32(5384) + U32(200) + Text("3_11") + Hex("00 00 00")},
    {"directory entry 12 \"3_12\"", 0xCC, U32(5584) + U32(24) + Text("3_12") + Hex("00 00 00")},
    {"directory entry 13 \"#Schema\"", 0xDC, U32(5608) + U32(2884) + Text("#Schema")},
    {"directory entry 14 \"#Strings\"", 0xEC,
     U32(8492) + U32(2188) + Text("#Strings") + Hex("00 00 00")},
    {"directory entry 15 \"#Blob\"", 0x100, U32(10680) + U32(1036) + Text("#Blob") + Hex("00 00")},
    {"directory entry 16 \"#GUID\"", 0x110, U32(11716) + U32(3584) + Text("#GUID") + Hex("00 00")},
    // Schema: prefix, head with the description offsets, the description of 3_8.
    {"#Schema prefix: count 13, thirteen 3s, filler B8 BE 0C", 5608,
     U32(13) + Hex("03 03 03 03 03 03 03 03 03 03 03 03 03 B8 BE 0C")},
    {"#Schema head: 13 tables, field 1, body size 2864", 5628, U16(13) + U16(1) + U32(2864)},
    {"#Schema head: description offsets", 5636,
     U32(0x3C) + U32(0x290) + U32(0x2C4) + U32(0x338) + U32(0x46C) + U32(0x770) + U32(0x7C4) +
         U32(0x828) + U32(0x87C) + U32(0x950) + U32(0x9C4) + U32(0xA88) + U32(0xADC)},
    {"#Schema 3_8 table descriptor", 7800,
     U32(0x728) + U16(8) + U8(2) + U8(0x20) + U8(10) + U8(5) + U8(1) + U8(0x54) + U16(0) + U16(32) +
         U16(36) + U16(212)},
    {"#Schema 3_8 column 1", 7820, Column(0x73E, 1, 0x82, 0x48, 16, 2, 0xFFFF, 0xFF)},
    {"#Schema 3_8 column 2", 7836, Column(0x74A, 2, 0x82, 0x48, 18, 2, 0xFFFF, 0xFF)},
    {"#Schema 3_8 column 3", 7852, Column(0x754, 3, 0x82, 0x13, 0, 4, 4, 0xFF)},
    {"#Schema 3_8 column 4", 7868, Column(0x760, 4, 0x01, 0x80, 20, 2, 0xFFFF, 0xFF)},
    {"#Schema 3_8 column 5", 7884, Column(0x4A4, 5, 0x01, 0x48, 22, 2, 0xFFFF, 0xFF)},
    {"#Schema 3_8 column 6", 7900, Column(0x772, 6, 0x01, 0x82, 24, 2, 512, 0xFF)},
    {"#Schema 3_8 column 7", 7916, Column(0x77D, 7, 0x00, 0x13, 4, 4, 4, 0xFF)},
    {"#Schema 3_8 column 8 (bit 0)", 7932, Column(0x24, 8, 0x01, 0x13, 8, 4, 4, 0)},
    {"#Schema 3_8 column 9", 7948, Column(0x784, 9, 0x00, 0x13, 12, 4, 4, 0xFF)},
    {"#Schema 3_8 column 10", 7964, Column(0x82, 10, 0x01, 0x82, 26, 2, 1024, 0xFF)},
    {"#Schema 3_8 index 1: kind 0x0E, keys 1, 2, 3", 7980,
     U32(0x791) + Hex("0E 10 01 01 0B 05") + U16(28) + Hex("03 01 02 03")},
    {"#Schema 3_8 index 2: kind 0x08, key 1", 7996,
     U32(0x287) + Hex("08 10 02 01 0B 05") + U16(30) + Hex("01 01 00 58")},
    {"#Schema end: 3_12 index 2 ends the stream", 8476,
     U32(0x287) + Hex("28 10 02 01 11 05") + U16(12) + Hex("01 01 00 58")},
    // Heaps: first and last entries, and the texts named by the pinned rows.
    {"#Strings first entry: the empty string", 8492, U8(0)},
    {"#Strings 1: first text", 8493,
     Text("Members of this role are allowed to examine the configuration of COM+ applications and "
          "view information related to active objects and their performance.")},
    {"#Strings 2173: last text \"SetAppIdentity\"", 10665, Text("SetAppIdentity")},
    {"#Strings 481: text of 3_5 row 2 column 3", 8973,
     Text("Members of this role are trusted to faithfully transmit messages for queued components "
          "on behalf of other users.")},
    {"#Strings 806 and 808: \"N\", \"Y\"", 9298, Text("N") + Text("Y")},
    {"#Strings 863: \"Inproc\"", 9355, Text("Inproc")},
    {"#Strings 1242: \"COM+ Utilities Application\"", 9734, Text("COM+ Utilities Application")},
    {"#Strings 1645: \"Interactive User\"", 10137, Text("Interactive User")},
    {"#Strings 1811: \"COM+ Utilities\"", 10303, Text("COM+ Utilities")},
    {"#Strings 2058: \"Count\"", 10550, Text("Count")},
    {"#Blob first entries: empty blob, filler 01 00", 10680, Hex("00 01 00")},
    {"#Blob 3: S-1-5-32-544", 10683,
     U8(16) + Hex("01 02 00 00 00 00 00 05 20 00 00 00 20 02 00 00")},
    {"#Blob 960 and 963: filler and last blob, descriptor 0x8404 with one ACE 0x13 S-1-1-0", 11640,
     Hex("02 00 00") + U8(72) + Hex("01 00 04 84") + U32(48) + U32(60) + U32(0) + U32(20) +
         Hex("02 00 1C 00 01 00 00 00") + Hex("00 13 14 00 01 00 00 00") +
         Hex("01 01 00 00 00 00 00 01 00 00 00 00") + LocalSystemTwice},
    {"#GUID entry 1: {02D4B3F1-FD88-11D1-960D-00805FC79235}", 11716,
     Hex("F1 B3 D4 02 88 FD D1 11 96 0D 00 80 5F C7 92 35")},
    {"#GUID entry 224: {74A68C5B-C4BD-4D77-8BEC-254FED9571D4}", 15284,
     Hex("5B 8C A6 74 BD C4 77 4D 8B EC 25 4F ED 95 71 D4")},
    // Table streams: head, one row with its links, padding and fill.
    {"3_0 head: 3 row(s) of 104 bytes, 0 hash block(s)", 288, U32(3) + U16(104) + U16(0)},
    {"3_0 row 0 column 1: [124]", 360, U16(124)},
    {"3_0 row 0 column 2: \"COM+ Utilities\"", 362, U16(1811)},
    {"3_0 row 0 column 3: 0", 296, U32(0)},
    {"3_0 row 0 column 4: \"\"", 364, U16(0)},
    {"3_0 row 0 column 5: 2", 300, U32(2)},
    {"3_0 row 0 column 6: \"\"", 366, U16(0)},
    {"3_0 row 0 column 7: none", 368, None},
    {"3_0 row 0 column 8: 1", 304, U32(1)},
    {"3_0 row 0 column 9: \"Interactive User\"", 370, U16(1645)},
    {"3_0 row 0 column 10: none", 372, None},
    {"3_0 row 0 column 11: \"COM+ Utilities Application\"", 374, U16(1242)},
    {"3_0 row 0 column 12: \"Y\"", 376, U16(808)},
    {"3_0 row 0 column 13: 0", 308, U32(0)},
    {"3_0 row 0 column 14: 3", 312, U32(3)},
    {"3_0 row 0 column 15: \"N\"", 378, U16(806)},
    {"3_0 row 0 column 16: none", 380, None},
    {"3_0 row 0 column 17: \"Inproc\"", 382, U16(863)},
    {"3_0 row 0 column 18: \"Y\"", 384, U16(808)},
    {"3_0 row 0 column 19: \"Y\"", 386, U16(808)},
    {"3_0 row 0 column 20: \"\"", 388, U16(0)},
    {"3_0 row 0 column 21: none", 390, None},
    {"3_0 row 0 column 22: 1", 316, U32(1)},
    {"3_0 row 0 column 23: 0", 320, U32(0)},
    {"3_0 row 0 column 24: none", 392, None},
    {"3_0 row 0 column 25: 3", 324, U32(3)},
    {"3_0 row 0 column 26: 64", 328, U32(64)},
    {"3_0 row 0 column 27: 0", 332, U32(0)},
    {"3_0 row 0 column 28: 0", 336, U32(0)},
    {"3_0 row 0 column 29: 0", 340, U32(0)},
    {"3_0 row 0 column 30: \"N\"", 394, U16(806)},
    {"3_0 row 0 column 31: 1", 344, U32(1)},
    {"3_0 row 0 column 32: 0", 348, U32(0)},
    {"3_0 row 0 column 33: 0", 352, U32(0)},
    {"3_0 row 0 column 34: 0", 356, U32(0)},
    {"3_0 row 0 column 35: \"\"", 396, U16(0)},
    {"3_0 row 0, padding", 398, U16(0)},
    {"3_0 row 2 column 1: [4]", 568, U16(4)},
    {"3_0 row 2 column 2: \"System Application\"", 570, U16(1204)},
    {"3_0 row 2 column 9: none", 578, None},
    {"3_0 row 2 column 11: \"\"", 582, U16(0)},
    {"3_0 row 2 column 13: 6", 516, U32(6)},
    {"3_0 row 2 column 15: \"Y\"", 586, U16(808)},
    {"3_0 row 2 column 17: \"Local\"", 590, U16(1069)},
    {"3_0 row 2 column 23: 1", 528, U32(1)},
    {"3_0 row 2 column 24: blob 0x0FB", 600, U16(251)},
    {"3_0 row 2 column 25: 2", 532, U32(2)},
    {"3_0 row 2 column 26: 8256", 536, U32(8256)},
    {"3_0 row 2 column 27: 1", 540, U32(1)},
    {"3_0 row 2 column 35: \"C:\\WINNT\\Registration\"", 604, U16(1396)},
    {"3_1 head: 1 row(s) of 2 bytes, 0 hash block(s)", 608, U32(1) + U16(2) + U16(0)},
    {"3_1 row 0 column 1: \"My Computer\"", 616, U16(1696)},
    {"3_1 row 0, closing fill", 618, U16(0)},
    {"3_2 head: 22 row(s) of 16 bytes, 2 hash block(s)", 620, U32(22) + U16(16) + U16(2)},
    {"3_2 row 1 column 1: [115]", 652, U16(115)},
    {"3_2 row 1 column 2: 5", 644, U32(5)},
    {"3_2 row 1 column 3: 1", 648, U32(1)},
    {"3_2 row 1 column 4: [117]", 654, U16(117)},
    {"3_2 row 1, link of index 1: none", 656, None},
    {"3_2 row 1, link of index 2: row 0", 658, U16(0)},
    {"3_3 head: 1 row(s) of 48 bytes, 0 hash block(s)", 1012, U32(1) + U16(48) + U16(0)},
    {"3_3 row 0 column 1: \"My Computer\"", 1044, U16(1696)},
    {"3_3 row 0 column 2: \"\"", 1046, U16(0)},
    {"3_3 row 0 column 3: 60", 1020, U32(60)},
    {"3_3 row 0 column 4: none", 1048, None},
    {"3_3 row 0 column 5: \"Y\"", 1050, U16(808)},
    {"3_3 row 0 column 6: none", 1052, None},
    {"3_3 row 0 column 7: \"\"", 1054, U16(0)},
    {"3_3 row 0 column 8: 0", 1024, U32(0)},
    {"3_3 row 0 column 9: 0", 1028, U32(0)},
    {"3_3 row 0 column 10: \"N\"", 1056, U16(806)},
    {"3_3 row 0 column 11: \"N\"", 1058, U16(806)},
    {"3_3 row 0 column 12: none", 1060, None},
    {"3_3 row 0 column 13: 0", 1032, U32(0)},
    {"3_3 row 0 column 14: 0", 1036, U32(0)},
    {"3_3 row 0 column 15: \"Y\"", 1062, U16(808)},
    {"3_3 row 0 column 16: 0", 1040, U32(0)},
    {"3_3 row 0 column 17: \"N\"", 1064, U16(806)},
    {"3_3 row 0, padding", 1066, U16(0)},
    {"3_4 head: 10 row(s) of 144 bytes, 0 hash block(s)", 1068, U32(10) + U16(144) + U16(0)},
    {"3_4 row 3 column 1: [134]", 1616, U16(134)},
    {"3_4 row 3 column 2: [175]", 1618, U16(175)},
    {"3_4 row 3 column 3: [199]", 1620, U16(199)},
    {"3_4 row 3 column 4: 0", 1508, U32(0)},
    {"3_4 row 3 column 5: 0", 1512, U32(0)},
    {"3_4 row 3 column 6: 0", 1516, U32(0)},
    {"3_4 row 3 column 7: 0", 1520, U32(0)},
    {"3_4 row 3 column 8: 0", 1524, U32(0)},
    {"3_4 row 3 column 9: 0", 1528, U32(0)},
    {"3_4 row 3 column 10: 0", 1532, U32(0)},
    {"3_4 row 3 column 11: 0", 1536, U32(0)},
    {"3_4 row 3 column 12: 0", 1540, U32(0)},
    {"3_4 row 3 column 13: 0", 1544, U32(0)},
    {"3_4 row 3 column 14: 0", 1548, U32(0)},
    {"3_4 row 3 column 15: 0", 1552, U32(0)},
    {"3_4 row 3 column 16: 1", 1556, U32(1)},
    {"3_4 row 3 column 17: blob 0x067", 1622, U16(103)},
    {"3_4 row 3 column 18: none", 1624, None},
    {"3_4 row 3 column 19: 0", 1560, U32(0)},
    {"3_4 row 3 column 20: 1048576", 1564, U32(1048576)},
    {"3_4 row 3 column 21: 60000", 1568, U32(60000)},
    {"3_4 row 3 column 22: none", 1626, None},
    {"3_4 row 3 column 23: 6240", 1572, U32(6240)},
    {"3_4 row 3 column 24: [200]", 1628, U16(200)},
    {"3_4 row 3 column 25: 0", 1576, U32(0)},
    {"3_4 row 3 column 26: \"Mts.MtsGrp.1\"", 1630, U16(594)},
    {"3_4 row 3 column 27: none", 1632, None},
    {"3_4 row 3 column 28: none", 1634, None},
    {"3_4 row 3 column 29: 0", 1580, U32(0)},
    {"3_4 row 3 column 30: none", 1636, None},
    {"3_4 row 3 column 31: 0", 1584, U32(0)},
    {"3_4 row 3 column 32: none", 1638, None},
    {"3_4 row 3 column 33: none", 1640, None},
    {"3_4 row 3 column 34: none", 1642, None},
    {"3_4 row 3 column 35: 0", 1588, U32(0)},
    {"3_4 row 3 column 36: 0", 1592, U32(0)},
    {"3_4 row 3 column 37: none", 1644, None},
    {"3_4 row 3 column 38: none", 1646, None},
    {"3_4 row 3 column 39: 1", 1596, U32(1)},
    {"3_4 row 3 column 40: 0", 1600, U32(0)},
    {"3_4 row 3 column 41: 4", 1604, U32(4)},
    {"3_4 row 3 column 42: none", 1648, None},
    {"3_4 row 3 column 43: 0", 1608, U32(0)},
    {"3_4 row 3 column 44: 0", 1612, U32(0)},
    {"3_4 row 3, padding", 1650, U16(0)},
    {"3_5 head: 5 row(s) of 6 bytes, 0 hash block(s)", 2516, U32(5) + U16(6) + U16(0)},
    {"3_5 row 2 column 1: [175]", 2536, U16(175)},
    {"3_5 row 2 column 2: \"QC Trusted User\"", 2538, U16(1629)},
    {"3_5 row 2 column 3: \"Members of this role are trusted ...\"", 2540, U16(481)},
    {"3_5 closing fill", 2554, U16(0)},
    {"3_6 head: 4 row(s) of 8 bytes, 0 hash block(s)", 2556, U32(4) + U16(8) + U16(0)},
    {"3_6 row 0 column 1: [176]", 2564, U16(176)},
    {"3_6 row 0 column 2: \"Administrator\"", 2566, U16(1779)},
    {"3_6 row 0 column 3: \"BUILTIN/Administrators\"", 2568, U16(1898)},
    {"3_6 row 0 column 4: blob 0x003", 2570, U16(3)},
    {"3_7 head: 5 row(s) of 6 bytes, 0 hash block(s)", 2596, U32(5) + U16(6) + U16(0)},
    {"3_7 row 2 column 1: [175]", 2616, U16(175)},
    {"3_7 row 2 column 2: \"QC Trusted User\"", 2618, U16(1629)},
    {"3_7 row 2 column 3: blob 0x173", 2620, U16(371)},
    {"3_7 closing fill", 2634, U16(0)},
    {"3_8 head: 57 row(s) of 36 bytes, 2 hash block(s)", 2636, U32(57) + U16(36) + U16(2)},
    {"3_8 row 54 column 1: [134]", 4604, U16(134)},
    {"3_8 row 54 column 2: [135]", 4606, U16(135)},
    {"3_8 row 54 column 3: 7", 4588, U32(7)},
    {"3_8 row 54 column 4: blob 0x3C3", 4608, U16(963)},
    {"3_8 row 54 column 5: none", 4610, None},
    {"3_8 row 54 column 6: \"Count\"", 4612, U16(2058)},
    {"3_8 row 54 column 7: 1", 4592, U32(1)},
    {"3_8 row 54 column 8: 0", 4596, U32(0)},
    {"3_8 row 54 column 9: 0", 4600, U32(0)},
    {"3_8 row 54 column 10: none", 4614, None},
    {"3_8 row 54, link of index 1: row 45", 4616, U16(45)},
    {"3_8 row 54, link of index 2: row 39", 4618, U16(39)},
    {"3_8 row 54, bit area", 4620, Hex("01 00 00 00")},
    {"3_8 hash block of index 1", 4696,
     Hex("0B 0E 01 58") + U16(26) + None + U16(53) + U16(29) + U16(4) + U16(2) + U16(56) + U16(20) +
         None + None + U16(44) + U16(0)},
    {"3_8 hash block of index 2", 4724,
     Hex("0B 08 02 58") + U16(45) + None + U16(56) + None + None + None + None + None + U16(53) +
         None + None + U16(0)},
    {"3_9 head: 5 row(s) of 12 bytes, 0 hash block(s)", 4752, U32(5) + U16(12) + U16(0)},
    {"3_9 row 0 column 1: [7]", 4764, U16(7)},
    {"3_9 row 0 column 2: [8]", 4766, U16(8)},
    {"3_9 row 0 column 3: 1", 4760, U32(1)},
    {"3_9 row 0 column 4: blob 0x2AF", 4768, U16(687)},
    {"3_9 row 0, padding", 4770, U16(0)},
    {"3_10 head: 19 row(s) of 28 bytes, 2 hash block(s)", 4820, U32(19) + U16(28) + U16(2)},
    {"3_10 row 13 column 1: [119]", 5204, U16(119)},
    {"3_10 row 13 column 2: [120]", 5206, U16(120)},
    {"3_10 row 13 column 3: \"IRegDBCompensator\"", 5208, U16(1793)},
    {"3_10 row 13 column 4: none", 5210, None},
    {"3_10 row 13 column 5: none", 5212, None},
    {"3_10 row 13 column 6: 0", 5192, U32(0)},
    {"3_10 row 13 column 7: 0", 5196, U32(0)},
    {"3_10 row 13 column 8: 0", 5200, U32(0)},
    {"3_10 row 13 column 9: none", 5214, None},
    {"3_10 row 13, link of index 1: row 12", 5216, U16(12)},
    {"3_10 row 13, link of index 2: none", 5218, None},
    {"3_11 head: 22 row(s) of 8 bytes, 1 hash block(s)", 5384, U32(22) + U16(8) + U16(1)},
    {"3_11 row 16 column 1: [193]", 5520, U16(193)},
    {"3_11 row 16 column 2: \"Reader\"", 5522, U16(1561)},
    {"3_11 row 16 column 3: [175]", 5524, U16(175)},
    {"3_11 row 16, link of index 1: row 15", 5526, U16(15)},
    {"3_12 head: 4 row(s) of 4 bytes, 0 hash block(s)", 5584, U32(4) + U16(4) + U16(0)},
    {"3_12 row 3 column 1: [126]", 5604, U16(126)},
    {"3_12 row 3 column 2: [127]", 5606, U16(127)},
};

// Each pin is checked against the image array itself, from byte 0. A pin therefore holds even if
// the directory walk or a heap walk in the other tests goes wrong the same way as the encoder.
TEST(ImagePin, StatedBytesStandAtTheirStatedOffsets) {
  // Checked before the loop, because the pins were laid out for exactly this size. Their bound
  // check below relies on it.
  ASSERT_EQ(DefaultCatalogImageSize, 15300u);
  // Pins are independent of one another. A failing pin neither stops the loop nor hides a later
  // one.
  for (const PinnedBytes& pin : Pinned) {
    // A pin that would run past the image stops the test with its label instead of reading outside
    // the array. The GUID entry 224 pin ends exactly at 15284 + 16 = 15300.
    ASSERT_LE(pin.offset + pin.bytes.size(), DefaultCatalogImageSize) << pin.place;
    // Walks the pin's bytes in order, so the first difference found is the lowest offset that
    // differs.
    for (std::size_t i = 0; i < pin.bytes.size(); ++i) {
      // Widened to unsigned, so the failure message shows numbers rather than raw characters.
      const unsigned actual = DefaultCatalogImage[pin.offset + i];
      // A difference in any byte fails the pin. Equal bytes add nothing to the output.
      if (actual != pin.bytes[i]) {
        // The message gives both the position within the pin and the absolute image offset, so the
        // byte can be found with a hex viewer or in the pin's own list.
        ADD_FAILURE() << pin.place << ": byte " << i << " (image offset " << pin.offset + i
                      << ") is " << actual << ", expected " << unsigned{pin.bytes[i]};
        // Only the first differing byte of a pin is reported, so a shifted run gives one failure
        // per pin rather than one per byte.
        break;
      }
    }
  }
}

}  // namespace
