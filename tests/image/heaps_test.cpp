// "#Strings", "#Blob" and "#GUID": every stated offset, entry and byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "image_view.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Copies the view into a vector, so byte ranges can be compared with EXPECT_EQ against stated
// vectors.
Bytes ToBytes(ByteView view) {
  return Bytes(view.begin(), view.end());
}

// Every text of "#Strings", in heap order. 0 is the empty text, and each next offset is the
// previous one plus that text's length plus its zero byte. For example, 2173 plus "SetAppIdentity"
// (14) plus 1 gives 2188, the heap's size.
constexpr std::array<std::uint16_t, 106> StatedStringOffsets = {
    0,    1,    154,  251,  368,  481,  594,  607,  621,  653,  670,  690,  713,  732,  752,  774,
    794,  806,  808,  810,  823,  839,  851,  863,  870,  889,  904,  921,  933,  946,  956,  967,
    982,  999,  1008, 1020, 1032, 1044, 1061, 1069, 1075, 1092, 1110, 1130, 1135, 1151, 1170, 1188,
    1204, 1223, 1242, 1269, 1285, 1305, 1322, 1340, 1358, 1375, 1396, 1418, 1434, 1449, 1467, 1486,
    1501, 1520, 1539, 1547, 1561, 1568, 1603, 1629, 1645, 1662, 1675, 1685, 1696, 1708, 1730, 1743,
    1764, 1779, 1793, 1811, 1826, 1843, 1866, 1880, 1890, 1898, 1921, 1932, 1946, 1964, 1983, 1998,
    2019, 2041, 2058, 2064, 2075, 2086, 2097, 2122, 2149, 2173};

// The texts as the heap holds them: each from its offset up to its zero byte.
std::vector<std::pair<std::size_t, std::string>> StoredTexts() {
  const ByteView heap = Stream("#Strings");
  std::vector<std::pair<std::size_t, std::string>> texts;
  // The walk treats the heap as an unbroken run of zero-ended texts. A stray byte between texts
  // would shift every later offset, and the next test's comparison would catch it.
  for (std::size_t at = 0; at < heap.size();) {
    texts.emplace_back(at, TextAt(at));
    // Steps past the text and its zero byte, so the loop ends exactly at the heap's end when the
    // last byte is a zero.
    at += texts.back().second.size() + 1;
  }
  return texts;
}

// The walk must land on exactly the 106 stated offsets. A text added, dropped or lengthened shifts
// every offset after it.
TEST(StringHeap, StoresEveryTextAtItsStatedOffset) {
  const ByteView heap = Stream("#Strings");
  ASSERT_EQ(heap.size(), 2188u);
  std::vector<std::size_t> offsets;
  for (const auto& [at, text] : StoredTexts()) offsets.push_back(at);
  EXPECT_EQ(offsets,
            std::vector<std::size_t>(StatedStringOffsets.begin(), StatedStringOffsets.end()));
  EXPECT_EQ(TextAt(0), "");
  EXPECT_EQ(TextAt(2173), "SetAppIdentity");
  EXPECT_EQ(heap[2187], 0) << "the heap ends with the last text's zero byte";
}

// Index 0 is skipped because the empty text is a tail of every text. Any other match means a whole
// text is stored twice, when a reference into an existing text's tail reads the same characters.
TEST(StringHeap, NoStoredTextRepeatsAnotherOrItsTail) {
  const auto texts = StoredTexts();
  for (std::size_t a = 1; a < texts.size(); ++a) {
    for (std::size_t b = 1; b < texts.size(); ++b) {
      // Quadratic over about 105 texts. The message names both texts, so a failure shows which
      // stored text already holds the other.
      EXPECT_TRUE(a == b || !texts[b].second.ends_with(texts[a].second))
          << texts[a].second << " in " << texts[b].second;
    }
  }
}

TEST(StringHeap, ReferencesIntoTailsReadTheTail) {
  // Each pair of offsets points into one stored text. 1425 is 1418 plus the 7 bytes of "Process",
  // and reading from there to the same zero byte gives "Shutdown". 852 is one byte into
  // "IGetAppData".
  const std::map<std::size_t, std::string> texts = {{0, ""},
                                                    {851, "IGetAppData"},
                                                    {852, "GetAppData"},
                                                    {1418, "ProcessShutdown"},
                                                    {1425, "Shutdown"},
                                                    {1675, "IRegister"},
                                                    {1676, "Register"}};
  for (const auto& [offset, text] : texts) EXPECT_EQ(TextAt(offset), text) << offset;
}

// One entry as the walk meets it: the offset of its length byte, and the value of that byte.
struct StatedBlobEntry {
  std::uint16_t at;
  std::uint8_t length;
};

// Each entry is a one-byte length followed by that many bytes, so each offset is the previous one
// plus 1 plus its length: 3 + 1 + 16 = 20. The last entry, 963 + 1 + 72, ends the heap at 1036.
constexpr std::array<StatedBlobEntry, 29> StatedBlobEntries = {{
    {0, 0},    {1, 1},   {3, 16},   {20, 2},  {23, 76},   {100, 2}, {103, 52}, {156, 2},
    {159, 12}, {172, 2}, {175, 72}, {248, 2}, {251, 116}, {368, 2}, {371, 52}, {424, 2},
    {427, 76}, {504, 2}, {507, 76}, {584, 2}, {587, 96},  {684, 2}, {687, 96}, {784, 2},
    {787, 96}, {884, 2}, {887, 72}, {960, 2}, {963, 72},
}};

TEST(BlobHeap, WalkVisitsTheStatedEntriesWithZeroFillers) {
  const ByteView heap = Stream("#Blob");
  ASSERT_EQ(heap.size(), 1036u);
  std::vector<StatedBlobEntry> walked;
  // Stepping by the length byte visits only entry starts. A wrong length desynchronizes every
  // entry after it, which the count and offset checks then catch.
  for (std::size_t at = 0; at < heap.size(); at += 1u + heap[at]) {
    walked.push_back({static_cast<std::uint16_t>(at), heap[at]});
  }
  ASSERT_EQ(walked.size(), StatedBlobEntries.size());
  for (std::size_t i = 0; i < walked.size(); ++i) {
    EXPECT_EQ(walked[i].at, StatedBlobEntries[i].at) << "entry " << i;
    EXPECT_EQ(walked[i].length, StatedBlobEntries[i].length) << "entry " << i;
    // Entry 0 is the empty blob. Odd entries are fillers whose data must be all zero. Every later
    // even entry has its data start on a multiple of 4: the entry at 23 has data at 24, and the
    // entry at 963 has data at 964.
    const bool filler = i % 2 == 1;  // the empty blob, then filler and blob by turns
    if (filler) {
      const ByteView data = Slice(heap, walked[i].at + 1u, walked[i].length);
      EXPECT_TRUE(std::all_of(data.begin(), data.end(), [](unsigned char b) { return b == 0; }));
    } else if (i > 0) {
      EXPECT_EQ((walked[i].at + 1) % 4, 0) << "blob data at a multiple of 4";
    }
  }
}

// The three identifiers that appear inside the descriptors below, as raw bytes. Their sizes, 16
// and 12, decide each ACE's size.
const Bytes AdministratorsSid = {0x01, 0x02, 0, 0, 0, 0, 0, 0x05, 0x20, 0, 0, 0, 0x20, 0x02, 0, 0};
const Bytes EveryoneSid = {0x01, 0x01, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0};
const Bytes LocalSystemSid = {0x01, 0x01, 0, 0, 0, 0, 0, 0x05, 0x12, 0, 0, 0};

// ref is the offset of an entry's length byte. The data follows it, so BlobData(3) is the 16 bytes
// from heap offset 4.
ByteView BlobData(std::size_t ref) {
  const ByteView heap = Stream("#Blob");
  return Slice(heap, ref + 1, Load<std::uint8_t>(heap, ref));
}

TEST(BlobHeap, SecurityIdentifiersAndTheEmptyDescriptorAreByteExact) {
  EXPECT_EQ(ToBytes(BlobData(3)), AdministratorsSid);
  EXPECT_EQ(ToBytes(BlobData(159)), EveryoneSid);
  // The descriptor with an empty ACL: 28 bytes of head and 8-byte ACL, then the owner and group
  // SIDs, 52 bytes in all.
  Bytes descriptor_103 = {0x01, 0x00, 0x04, 0x84, 0x1C, 0, 0,    0, 0x28, 0, 0, 0, 0, 0,
                          0,    0,    0x14, 0,    0,    0, 0x02, 0, 0x08, 0, 0, 0, 0, 0};
  descriptor_103.insert(descriptor_103.end(), LocalSystemSid.begin(), LocalSystemSid.end());
  descriptor_103.insert(descriptor_103.end(), LocalSystemSid.begin(), LocalSystemSid.end());
  EXPECT_EQ(ToBytes(BlobData(103)), descriptor_103);
}

// One stated access-allowed entry: its flags byte and the identifier it names. The type is checked
// as 0 and the mask as 1 for every entry.
struct StatedAce {
  std::uint8_t flags;
  const Bytes* sid;
};

// One descriptor as stated. Every offset counts from the descriptor's first byte, not from the
// heap.
struct StatedDescriptor {
  std::uint16_t at;
  std::uint8_t length;
  std::uint16_t control;
  std::uint32_t dacl_at;  // 20 in order 1, 44 in order 2
  std::uint32_t owner_at;
  std::uint32_t group_at;
  std::uint8_t acl_revision;
  std::uint16_t acl_size;
  std::vector<StatedAce> aces;
};

// Two part orders occur. With dacl_at 20, the ACL follows the 20-byte head and owner and group
// follow it (20 + 32 = 52, then 64). With dacl_at 44, owner and group sit at 20 and 32, and the
// ACL comes after them (44 + 72 = 116).
const std::vector<StatedDescriptor> StatedDescriptors = {
    {23, 76, 0x8014, 20, 52, 64, 2, 32, {{0x03, &AdministratorsSid}}},
    {103, 52, 0x8404, 20, 28, 40, 2, 8, {}},
    {175, 72, 0x8014, 20, 48, 60, 2, 28, {{0x03, &EveryoneSid}}},
    {251,
     116,
     0x8004,
     44,
     20,
     32,
     2,
     72,
     {{0x00, &LocalSystemSid}, {0x03, &AdministratorsSid}, {0x03, &EveryoneSid}}},
    {371, 52, 0x8014, 44, 20, 32, 4, 8, {}},
    {427, 76, 0x8404, 20, 52, 64, 2, 32, {{0x03, &AdministratorsSid}}},
    {507, 76, 0x8404, 20, 52, 64, 2, 32, {{0x13, &AdministratorsSid}}},
    {587, 96, 0x8404, 20, 72, 84, 2, 52, {{0x03, &AdministratorsSid}, {0x03, &EveryoneSid}}},
    {687, 96, 0x8404, 20, 72, 84, 2, 52, {{0x13, &AdministratorsSid}, {0x13, &EveryoneSid}}},
    {787, 96, 0x8404, 20, 72, 84, 2, 52, {{0x03, &EveryoneSid}, {0x13, &AdministratorsSid}}},
    {887, 72, 0x8404, 20, 48, 60, 2, 28, {{0x03, &EveryoneSid}}},
    {963, 72, 0x8404, 20, 48, 60, 2, 28, {{0x13, &EveryoneSid}}},
};

// Reads each descriptor by the platform's layout and checks that its parts
// tile it exactly: head, ACL, owner and group in the stated order.
TEST(BlobHeap, SecurityDescriptorsHoldTheStatedPartsAndEntries) {
  for (const StatedDescriptor& stated : StatedDescriptors) {
    SCOPED_TRACE("descriptor at " + std::to_string(stated.at));
    const ByteView sd = BlobData(stated.at);
    ASSERT_EQ(sd.size(), stated.length);
    // The 20-byte head: revision 1 at byte 0, a zero byte, control at 2, then the owner, group,
    // system-ACL and DACL offsets at 4, 8, 12 and 16.
    EXPECT_EQ(Load<std::uint8_t>(sd, 0), 1);
    EXPECT_EQ(Load<std::uint8_t>(sd, 1), 0);
    EXPECT_EQ(Load<std::uint16_t>(sd, 2), stated.control);
    EXPECT_EQ(Load<std::uint32_t>(sd, 4), stated.owner_at);
    EXPECT_EQ(Load<std::uint32_t>(sd, 8), stated.group_at);
    EXPECT_EQ(Load<std::uint32_t>(sd, 12), 0u) << "no system ACL";
    EXPECT_EQ(Load<std::uint32_t>(sd, 16), stated.dacl_at);
    // Owner and group are each 12 bytes of LocalSystemSid, wherever their offsets point.
    EXPECT_EQ(ToBytes(Slice(sd, stated.owner_at, 12)), LocalSystemSid);
    EXPECT_EQ(ToBytes(Slice(sd, stated.group_at, 12)), LocalSystemSid);

    // ACL head: revision at +0, size at +2, entry count at +4, and zero at +6. Entries begin at
    // +8.
    const std::size_t acl = stated.dacl_at;
    EXPECT_EQ(Load<std::uint8_t>(sd, acl), stated.acl_revision);
    EXPECT_EQ(Load<std::uint16_t>(sd, acl + 2), stated.acl_size);
    EXPECT_EQ(Load<std::uint16_t>(sd, acl + 4), stated.aces.size());
    EXPECT_EQ(Load<std::uint16_t>(sd, acl + 6), 0u);
    std::size_t ace = acl + 8;
    for (const StatedAce& expected : stated.aces) {
      // Each entry holds type at +0, flags at +1, its own size at +2, mask at +4 and the SID from
      // +8. The size steps to the next entry.
      const std::uint16_t ace_size = Load<std::uint16_t>(sd, ace + 2);
      EXPECT_EQ(Load<std::uint8_t>(sd, ace), 0) << "access allowed";
      EXPECT_EQ(Load<std::uint8_t>(sd, ace + 1), expected.flags);
      EXPECT_EQ(Load<std::uint32_t>(sd, ace + 4), 1u) << "access mask";
      EXPECT_EQ(ace_size, 8 + expected.sid->size());
      EXPECT_EQ(ToBytes(Slice(sd, ace + 8, expected.sid->size())), *expected.sid);
      ace += ace_size;
    }
    // For example, one Administrators entry is 8 + 16 = 24 bytes, so the ACL at 23 is 8 + 24 = 32
    // bytes.
    EXPECT_EQ(ace, acl + stated.acl_size) << "the entries fill the ACL";
    // Head, ACL and the two 12-byte SIDs leave no gap and no overlap: 20 + 32 + 24 = 76 for the
    // descriptor at 23.
    EXPECT_EQ(20 + stated.acl_size + 2 * LocalSystemSid.size(), sd.size()) << "parts tile it";
  }
}

// Entries are numbered from 1: entry 1 is heap bytes 0 to 15, and entry 224 is bytes 3568 to 3583.
Bytes GuidEntry(std::size_t entry) {
  return ToBytes(Slice(Stream("#GUID"), 16 * (entry - 1), 16));
}

// 3584 bytes = 224 × 16. Entries 1, 4, 175 and 176 hold one value, so the same GUID stands at
// several entries.
TEST(GuidHeap, HoldsTwoHundredTwentyFourEntriesOfFiftyFiveValues) {
  const ByteView heap = Stream("#GUID");
  ASSERT_EQ(heap.size(), 224u * 16);
  const Bytes entry1 = {0xF1, 0xB3, 0xD4, 0x02, 0x88, 0xFD, 0xD1, 0x11,
                        0x96, 0x0D, 0x00, 0x80, 0x5F, 0xC7, 0x92, 0x35};
  EXPECT_EQ(GuidEntry(1), entry1);
  for (const std::size_t same : {4u, 175u, 176u}) EXPECT_EQ(GuidEntry(same), entry1) << same;

  std::map<Bytes, int> entries_by_value;
  // Counts the entries for each distinct 16-byte value.
  for (std::size_t entry = 1; entry <= 224; ++entry) ++entries_by_value[GuidEntry(entry)];
  EXPECT_EQ(entries_by_value.size(), 55u);
  int most = 0;
  // The largest count: one value fills 58 of the 224 entries.
  for (const auto& [value, count] : entries_by_value) most = std::max(most, count);
  EXPECT_EQ(most, 58);
}

}  // namespace
