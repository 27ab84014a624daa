// The reader and the validator, one rule per case: each case damages the
// default image in one field (a few need a second one to reach the rule),
// checks first that the field held its stated value, and expects the finding
// line "place: rule" as the report prints it. Offsets are image offsets of the
// default catalog. A rule written "...text" is matched by its end.

#include "inspect/validate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "image/default_catalog_image.h"
#include "inspect/report.h"
#include "stated_bytes.h"
#include "test_case_name.h"

namespace {

using namespace stated;

// Damages the default catalog image one way per case, then runs the reader and the validator over
// it and checks the findings they report. Each case copies the image and checks that the stated
// bytes are there before writing over them. It then cuts or pads the image to the case's length
// and renders every finding as "place: rule". A case passes when each expected line is among the
// findings and no absent line is. Other findings may appear beside them. The one plain test fixes
// the baseline: the untouched image yields no finding at all.
Findings Validate(const Bytes& image) {
  // ReadCatalog and ValidateCatalog both record into this one Findings, so the single result holds
  // what each of them reports.
  Findings findings;
  const Catalog catalog = ReadCatalog(image, findings);
  // ValidateCatalog is called whatever the reader recorded, so a reader finding does not stop
  // validation; findings_in_head_and_table expects both a head finding and a table finding.
  ValidateCatalog(catalog, findings);
  return findings;
}

std::vector<std::string> Lines(const Findings& findings) {
  std::vector<std::string> lines;
  // Each finding becomes the exact text the cases list: PlaceText of the place, a colon and a
  // blank, then the rule. For example, "head, offset 4 (0x4)" and "the major version is 2, the
  // format gives 1" are joined into one expected line.
  for (const Finding& f : findings.listed) lines.push_back(PlaceText(f.place) + ": " + f.rule);
  return lines;
}

std::string Listing(const std::vector<std::string>& lines) {
  std::string out;
  // Each line is indented by two blanks and ends in a newline, so a failure message shows every
  // finding on its own line.
  for (const std::string& line : lines) out += "  " + line + "\n";
  return out;
}

// One overwrite at an image offset. The test compares was over its own length, then writes put
// over as many bytes as put holds, starting at the same offset.
struct Edit {
  std::size_t at;
  Bytes was;  // what the default image holds there
  Bytes put;
};

// Written positionally in RuleCases: name, edits and expected come first, and size and absent are
// given only when a case needs them. Cases that only cut the file have no edits and a size below
// 15300.
struct RuleCase {
  const char* name;
  std::vector<Edit> edits;
  // Every listed line must match a finding exactly, letter for letter. Other findings the damage
  // causes do not fail the case.
  std::vector<std::string> expected;     // each must be among the findings
  // 15300 is the default image's length; its last stream ends there. So the resize changes nothing
  // unless a case states another size. A smaller size truncates the file (10, 52, 59, 15000). A
  // larger one, 15304 in bytes_behind_the_last_stream, adds bytes behind the last stream.
  std::size_t size = 15300;              // the file's length after the edits
  // Guards against a neighbouring rule firing. column_ordinal changes only the ordinal and lists
  // here the key-flag finding that must not follow from it.
  std::vector<std::string> absent = {};  // none of these may be among them
};

// gtest prints a failing parameter with this overload, so the output shows the case name instead
// of the struct's raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) {
  *os << c.name;
}

// The baseline for every rule case: any finding here would also show up in each case beside the
// one it expects.
TEST(Validate, TheDefaultImageHasNoFinding) {
  const Findings findings = Validate(Bytes(DefaultCatalogImage.begin(), DefaultCatalogImage.end()));
  // On failure, the findings are listed so the rule that fired can be read off.
  EXPECT_EQ(Count(findings), 0u) << Listing(Lines(findings));
}

// Holds no state of its own; each instance gets one RuleCase through GetParam.
class Rule : public testing::TestWithParam<RuleCase> {};

TEST_P(Rule, YieldsItsFindingAtItsPlace) {
  const RuleCase& c = GetParam();
  // A fresh copy for each case, so one case's edits never reach another.
  Bytes image(DefaultCatalogImage.begin(), DefaultCatalogImage.end());
  // Edits are applied in the order listed. Several cases need a first edit only to reach their
  // rule. The chain cases first set the key cell at 5394 to 0xFFFF, so key column 2 of 3_11 cannot
  // be hashed and its chains are checked for shape alone. The second edit then breaks that shape.
  for (const Edit& edit : c.edits) {
    // The image offset becomes a signed distance for iterator arithmetic; the cast keeps the
    // conversion from size_t explicit.
    const auto at = image.begin() + static_cast<std::ptrdiff_t>(edit.at);
    // If the default image ever changes, a case fails here and names the offset, instead of
    // silently damaging a different field. ASSERT ends the test at once, so neither later edits
    // nor validation run on a half-edited image.
    ASSERT_TRUE(std::equal(edit.was.begin(), edit.was.end(), at))
        << "the default image does not hold the stated bytes at " << edit.at;
    // Writes the damage over the bytes just checked.
    std::copy(edit.put.begin(), edit.put.end(), at);
  }
  // The resize comes after the edits, so a case can both edit and cut the file. Cutting cases have
  // no edits; bytes_behind_the_last_stream grows the file by 4.
  image.resize(c.size);
  // Validates and renders the findings once, for both the expected and the absent checks.
  const std::vector<std::string> lines = Lines(Validate(image));
  // std::find needs an exact match for each expected line, so the whole text, numbers included,
  // must agree.
  for (const std::string& expected : c.expected) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
        << "expected: " << expected << "\nfound:\n"
        << Listing(lines);
  }
  // Absent lines must match no finding exactly; a finding that differs in any character does not
  // trip this check.
  for (const std::string& absent : c.absent) {
    EXPECT_EQ(std::find(lines.begin(), lines.end(), absent), lines.end())
        << "not expected: " << absent << "\nfound:\n"
        << Listing(lines);
  }
}

// Worked numbers behind some expectations. In stream_size_not_a_multiple_of_4, 3_12 at 5584
// shrinks from 24 to 22 bytes; it now ends at 5606 while #Schema still begins at 5608, which adds
// a gap finding. In truncated_file, #GUID at 11716 with 3584 bytes reaches 15300, past a file cut
// to 15000. In rows_past_the_stream, 100 rows of 4 bytes need 400 bytes, but the 24-byte stream
// leaves 16 behind its 8-byte head.
const RuleCase RuleCases[] = {
    // ---- Head and directory, as the reader walks them.
    {"file_shorter_than_the_head",
     {},
     {"head, offset 0 (0x0): the file has 10 bytes, too few for the 16-byte head"},
     10},
    {"zero_length_file",
     {},
     {"head, offset 0 (0x0): the file has 0 bytes, too few for the 16-byte head"},
     0},
    {"extra_length_past_the_end",
     {{12, U32(36), U32(1048560)}},
     {"head, offset 12 (0xC): the extra length 1048560 runs past the end of the file (15300 "
      "bytes)"}},
    {"directory_entry_past_the_end",
     {},
     {"directory, offset 52 (0x34): directory entry 0 would start at 52, past the end of the file "
      "(52 bytes)"},
     52},
    {"directory_entry_cut",
     {},
     {"directory, offset 52 (0x34): directory entry 0: its 8-byte offset and size run past the end "
      "of the file (59 bytes)"},
     59},
    {"directory_name_without_zero",
     {},
     {"directory, offset 52 (0x34): directory entry 0: its name has no zero byte before the end of "
      "the file"},
     63},
    {"directory_name_field_past_the_end",
     {},
     {"directory, offset 172 (0xAC): directory entry 10: its name field of 8 bytes runs past the "
      "end of the file"},
     185},
    {"stream_past_the_end",
     {{0x100, U32(10680), U32(20000)}},
     {"#Blob, offset 256 (0x100): stream \"#Blob\" at 20000 with 1036 bytes runs past the end of "
      "the file (15300 bytes)"}},
    {"truncated_file",
     {},
     {"#GUID, offset 272 (0x110): stream \"#GUID\" at 11716 with 3584 bytes runs past the end of "
      "the file (15000 bytes)"},
     15000},
    {"heap_missing",
     {{0xFA, Chars("g"), Chars("x")}},
     {"directory, offset 52 (0x34): the directory has no stream \"#Strings\""}},
    {"table_stream_missing",
     {{0x7A, Chars("5"), Chars("x")}},
     {"directory, offset 52 (0x34), table 5: the schema describes table 5, but the directory has "
      "no stream \"3_5\"",
      "directory, offset 112 (0x70): directory entry 5 (\"3_x\"): entry 5 must name \"3_5\""}},
    // ---- Container.
    {"major_version",
     {{4, U16(1), U16(2)}},
     {"head, offset 4 (0x4): the major version is 2, the format gives 1"}},
    {"minor_version",
     {{6, U16(0), U16(1)}},
     {"head, offset 6 (0x6): the minor version is 1, the format gives 0"}},
    {"head_flags",
     {{8, {0x01}, {0x03}}},
     {"head, offset 8 (0x8): the flags is 3, the format gives 1"}},
    {"head_reserved",
     {{9, {0}, {1}}},
     {"head, offset 9 (0x9): the reserved field is 1, the format gives 0"}},
    {"signature",
     {{0, Chars("C"), Chars("X")}},
     {"head, offset 0 (0x0): the signature is not \"COM+\" (43 4F 4D 2B)"}},
    {"extra_length",
     {{12, U32(36), U32(40)}},
     {"head, offset 12 (0xC): the extra length is 40, not the 36 bytes of the extra block"}},
    {"stream_count",
     {{10, U16(17), U16(16)}},
     {"head, offset 10 (0xA): the stream count is 16, but the format has 17 streams: 13 table "
      "streams, the schema and three heaps"}},
    {"stream_name_with_a_space",
     {{0x3D, Chars("_"), Chars(" ")}},
     {"directory, offset 52 (0x34): directory entry 0 (\"3 0\"): a stream name is printable ASCII "
      "without spaces"}},
    {"name_field_behind_the_name",
     {{0xB9, {0}, {1}}},
     {"directory, offset 172 (0xAC): directory entry 10 (\"3_10\"): the name field is not zero "
      "behind the name"}},
    {"stream_size_not_a_multiple_of_4",
     {{0xD0, U32(24), U32(22)}},
     {"3_12, offset 204 (0xCC): stream \"3_12\" at 5584 with 22 bytes: stream offsets and sizes "
      "are multiples of 4",
      "#Schema, offset 220 (0xDC): stream \"#Schema\" begins at 5608, but stream \"3_12\" ends at "
      "5606 (a gap)"}},
    {"stream_overlaps_the_one_before",
     {{0x70, U32(2516), U32(2512)}},
     {"3_5, offset 112 (0x70): stream \"3_5\" begins at 2512, but stream \"3_4\" ends at 2516 (an "
      "overlap)"}},
    {"bytes_behind_the_last_stream",
     {},
     {"directory, offset 288 (0x120): the last stream ends at 15300, but the file has 15304 bytes"},
     15304},
    // ---- Schema stream, as the reader finds the descriptions.
    {"schema_shorter_than_its_prefix_count",
     {{0xE0, U32(2884), U32(0)}},
     {"#Schema, offset 5608 (0x15E8): the schema stream is too short for its prefix count"}},
    {"prefix_count_past_the_stream",
     {{5608, U32(13), U32(5000)}},
     {"#Schema, offset 5608 (0x15E8): prefix count 5000 puts the schema header at 5004, but the "
      "stream has 2884 bytes"}},
    {"description_offsets_past_the_stream",
     {{5628, U16(13), U16(1000)}},
     {"#Schema, offset 5628 (0x15FC): the offsets of 1000 table descriptions run past the end of "
      "the stream"}},
    {"description_outside_the_body",
     {{5684, U32(0xADC), U32(8192)}},
     {"#Schema, offset 13820 (0x35FC), table 12: table description 12 at body offset 8192 does not "
      "fit the schema body of 2864 bytes"}},
    {"description_longer_than_the_body",
     {{8416, {2}, {200}}},
     {"#Schema, offset 8408 (0x20D8), table 12: table description 12 with 200 columns and 2 "
      "indexes needs 3252 bytes from body offset 2780, past the end of the body"}},
    // ---- Schema: the descriptions of 3_5 (at 7532), 3_8 (at 7800) and 3_11 (at 8324).
    {"prefix_count",  // the count of tables is the same number
     {{5608, U32(13), U32(14)}},
     {"#Schema, offset 5608 (0x15E8): the schema head: the prefix count is 14, the format gives "
      "13"}},
    {"prefix_byte",
     {{5616, {0x03}, {0x04}}},
     {"#Schema, offset 5616 (0x15F0): prefix byte 4 is 4, the format gives 3"}},
    {"prefix_filler",
     {{5625, {0xB8, 0xBE, 0x0C}, {0x00, 0xBE, 0x0C}}},
     {"#Schema, offset 5625 (0x15F9): the filler behind the prefix is 00 BE 0C, the format gives "
      "B8 BE 0C"}},
    {"schema_header_unnamed_field",
     {{5630, U16(1), U16(2)}},
     {"#Schema, offset 5630 (0x15FE): the schema header: the field at offset 2 is 2, the format "
      "gives 1"}},
    {"body_size",
     {{5632, U32(2864), U32(2868)}},
     {"#Schema, offset 5608 (0x15E8): the last table description ends at body offset 2864, but the "
      "body size is 2868"}},
    {"description_body_offset",
     {{5640, U32(0x290), U32(0x294)}},
     {"#Schema, offset 6288 (0x1890), table 1: the body offset is 660, the format gives 656"}},
    {"table_number",
     {{7536, U16(5), U16(6)}},
     {"#Schema, offset 7532 (0x1D6C), table 5: the table number is 6, the format gives 5"}},
    {"table_flags",
     {{7539, {0x20}, {0x28}}},
     {"#Schema, offset 7532 (0x1D6C), table 5: the table flags is 40, the format gives 32"}},
    {"nullable_column_count",
     {{7541, {1}, {2}}},
     {"#Schema, offset 7532 (0x1D6C), table 5: the count of columns that may hold no value is "
      "2, the format gives 1"}},
    {"bit_column_count",
     {{7542, {0}, {1}}},
     {"#Schema, offset 7532 (0x1D6C), table 5: the count of columns with a bit number is 1, the "
      "format gives 0"}},
    {"table_tag",
     {{7543, {0x54}, {0x55}}},
     {"#Schema, offset 7532 (0x1D6C), table 5: the tag is 85, the format gives 84"}},
    {"table_reserved",
     {{7544, U16(0), U16(1)}},
     {"#Schema, offset 7532 (0x1D6C), table 5: the reserved field is 1, the format gives 0"}},
    {"bit_area_offset",
     {{7546, U16(0xFFFF), U16(32)}},
     {"#Schema, offset 7532 (0x1D6C), table 5: the bit-area offset is 32, the format gives "
      "65535"}},
    {"record_size",
     {{7548, U16(6), U16(8)}},
     {"#Schema, offset 7532 (0x1D6C), table 5: the record size is 8, the format gives 6",
      "3_5, offset 2516 (0x9D4), table 5: the head's record size 6 differs from the schema's 8"}},
    {"description_size",
     {{7550, U16(84), U16(88)}},
     {"#Schema, offset 7532 (0x1D6C), table 5: the description size is 88, the format gives "
      "84"}},
    {"column_ordinal",  // the key flags are still those of column 2's place
     {{7572, {2}, {3}}},
     {"#Schema, offset 7532 (0x1D6C), table 5, column 2: the ordinal is 3, the format gives 2"},
     15300,
     {"#Schema, offset 7532 (0x1D6C), table 5, column 2: the key-column flag bits is 130, the "
      "format gives 0"}},
    {"column_key_flags",
     {{7573, {0x82}, {0x02}}},
     {"#Schema, offset 7532 (0x1D6C), table 5, column 2: the key-column flag bits is 2, the "
      "format gives 130"}},
    {"column_type_unknown",
     {{7574, U16(0x82), U16(0x81)}},
     {"#Schema, offset 7532 (0x1D6C), table 5, column 2: type code 129 is none of 0x13, 0x48, "
      "0x80, 0x82"}},
    {"column_record_offset",
     {{7576, U16(2), U16(4)}},
     {"#Schema, offset 7532 (0x1D6C), table 5, column 2: the record offset is 4, the format "
      "gives 2"}},
    {"column_width",
     {{7578, U16(2), U16(4)}},
     {"#Schema, offset 7532 (0x1D6C), table 5, column 2: the width is 4, the format gives 2"}},
    {"column_tag",
     {{7583, {0x43}, {0x44}}},
     {"#Schema, offset 7532 (0x1D6C), table 5, column 2: the tag is 68, the format gives 67"}},
    {"number_limit",
     {{7864, U16(4), U16(5)}},
     {"#Schema, offset 7800 (0x1E78), table 8, column 3: the limit is 5, the format gives 4"}},
    {"nullable_number_without_bit",
     {{7946, {0}, {0xFF}}},
     {"#Schema, offset 7800 (0x1E78), table 8, column 8: a Number32 column flagged 0x01 has a bit "
      "number, this one has none"}},
    {"bit_number_on_another_column",
     {{7930, {0xFF}, {1}}},
     {"#Schema, offset 7800 (0x1E78), table 8, column 7: bit number 1, but only a Number32 column "
      "flagged 0x01 has one"}},
    {"bit_number_outside_the_area",
     {{7946, {0}, {40}}},
     {"#Schema, offset 7800 (0x1E78), table 8, column 8: bit number 40 lies outside the 4-byte bit "
      "area"}},
    {"index_kind_without_0x08",
     {{7604, {0x2E}, {0x26}}},
     {"#Schema, offset 7532 (0x1D6C), table 5, index 1: kind 38 lacks bit 0x08"}},
    {"index_field_at_5",
     {{7605, {0x10}, {0x11}}},
     {"#Schema, offset 7532 (0x1D6C), table 5, index 1: the field at offset 5 is 17, the format "
      "gives 16"}},
    {"index_ordinal",
     {{7606, {1}, {2}}},
     {"#Schema, offset 7532 (0x1D6C), table 5, index 1: the ordinal is 2, the format gives 1"}},
    {"index_field_at_7",
     {{7607, {1}, {2}}},
     {"#Schema, offset 7532 (0x1D6C), table 5, index 1: the field at offset 7 is 2, the format "
      "gives 1"}},
    {"index_field_at_9",
     {{7609, {5}, {6}}},
     {"#Schema, offset 7532 (0x1D6C), table 5, index 1: the field at offset 9 is 6, the format "
      "gives 5"}},
    {"index_key_count",
     {{7612, {2}, {0}}},
     {"#Schema, offset 7532 (0x1D6C), table 5, index 1: key count 0 is not 1 to 3"}},
    {"index_key_column_missing",
     {{7614, {2}, {9}}},
     {"#Schema, offset 7532 (0x1D6C), table 5, index 1: key 2 names column 9, which the table does "
      "not have"}},
    {"index_second_key_of_one",
     {{8010, {0}, {1}}},
     {"#Schema, offset 7800 (0x1E78), table 8, index 2: the second key ordinal is 1, the format "
      "gives 0"}},
    {"index_tag",
     {{8011, {0x58}, {0x59}}},
     {"#Schema, offset 7800 (0x1E78), table 8, index 2: the tag is 89, the format gives 88"}},
    {"stored_index_without_bucket",
     {{8400, {5}, {0}}},
     {"#Schema, offset 8324 (0x2084), table 11, index 1: a stored index has no bucket",
      "3_11, offset 5568 (0x15C0), table 11, index 1: hash block 1: the bucket count is 5, index 1 "
      "gives 0"}},
    {"index_link_offset",
     {{8402, U16(6), U16(8)}},
     {"#Schema, offset 8324 (0x2084), table 11, index 1: the link offset is 8, the format gives "
      "6"}},
    // ---- Table streams: heads, blocks, length and fill.
    {"table_stream_shorter_than_its_head",
     {{0xD0, U32(24), U32(4)}},
     {"3_12, offset 5584 (0x15D0), table 12: the stream has 4 bytes, too few for its 8-byte head"}},
    {"rows_of_size_0",
     {{5588, U16(4), U16(0)}},
     {"3_12, offset 5584 (0x15D0), table 12: 4 rows of record size 0 cannot be read"}},
    {"one_row_of_size_0",
     {{5584, U32(4), U32(1)}, {5588, U16(4), U16(0)}},
     {"3_12, offset 5584 (0x15D0), table 12: 1 row of record size 0 cannot be read"}},
    {"rows_past_the_stream",
     {{5584, U32(4), U32(100)}},
     {"3_12, offset 5584 (0x15D0), table 12: 100 rows of 4 bytes need 400 bytes behind the head, "
      "but the stream has 16"}},
    {"hash_blocks_past_the_stream",
     {{5590, U16(0), U16(2)}},
     {"3_12, offset 5608 (0x15E8), table 12: hash block 1 of 2 runs past the end of the stream",
      "3_12, offset 5584 (0x15D0), table 12: the head counts 2 hash blocks, but the table has 0 "
      "stored indexes"}},
    {"hash_block_bucket_count",
     {{4696, {11}, {12}}},
     {"3_8, offset 4696 (0x1258), table 8, index 1: hash block 1: the bucket count is 12, index 1 "
      "gives 11"}},
    {"hash_block_kind",
     {{4697, {0x0E}, {0x0F}}},
     {"3_8, offset 4696 (0x1258), table 8, index 1: hash block 1: the kind is 15, index 1 gives "
      "14"}},
    {"hash_block_ordinal",
     {{4698, {1}, {2}}},
     {"3_8, offset 4696 (0x1258), table 8, index 1: hash block 1: the index ordinal is 2, index 1 "
      "gives 1"}},
    {"hash_block_tag",
     {{4699, {0x58}, {0x59}}},
     {"3_8, offset 4696 (0x1258), table 8, index 1: hash block 1: the tag is not 0x58"}},
    {"hash_block_fill",
     {{4722, {0}, {1}}},
     {"3_8, offset 4696 (0x1258), table 8, index 1: hash block 1: the fill behind the heads is not "
      "zero"}},
    {"stream_longer_than_its_content",
     {{0x44, U32(12), U32(16)}},
     {"3_1, offset 608 (0x260), table 1: the stream has 16 bytes; its head, rows and hash blocks "
      "take 10, filled to a multiple of 4: 12"}},
    {"stream_fill",
     {{618, {0}, {1}}},
     {"3_1, offset 618 (0x26A), table 1: the fill at the end of the stream is not zero"}},
    {"column_outside_the_record",
     {{7592, U16(4), U16(6)}},
     {"3_5, offset 2516 (0x9D4), table 5, column 3: the column (record offset 6, width 2) does not "
      "lie inside the 6-byte record"}},
    // ---- Cells.
    {"string_outside_the_heap",
     {{2541, {0x01}, {0x41}}},
     {"3_5, offset 2540 (0x9EC), table 5, row 2, column 3: string reference 16865 lies outside "
      "#Strings (2188 bytes)",
      "#Strings, offset 8973 (0x230D): the text \"Members of this role are trusted to faithfully "
      "transmit messages for queued components on behalf of other users.\" at 481 is referred to "
      "by no cell"}},
    {"string_on_a_terminator",
     {{2540, U16(481), U16(480)}},
     {"3_5, offset 2540 (0x9EC), table 5, row 2, column 3: string reference 480 lands on the zero "
      "byte that ends a text; the empty string is reference 0"}},
    {"string_into_the_middle_of_a_text",
     {{2534, U16(1), U16(2)}},
     {"#Strings, offset 8493 (0x212D): the text \"Members of this role are allowed to examine the "
      "configuration of COM+ applications and view information related to active objects and their "
      "performance.\" at 1 is referred to by no cell; 3_5 row 1 column 3 refers into its middle, "
      "at 2"}},
    {"string_without_terminator",
     {{10679, {0}, Chars("x")}},
     {"3_8, offset 3532 (0xDCC), table 8, row 24, column 6: the text at string reference 2173 has "
      "no zero byte before the end of #Strings",
      "#Strings, offset 10679 (0x29B7): the last text of #Strings has no zero byte"}},
    {"string_over_the_limit",
     {{376, U16(808), U16(863)}},
     {"3_0, offset 376 (0x178), table 0, row 0, column 12: the text has 6 characters, more than "
      "the column's limit of 1"}},
    {"no_value_in_a_column_that_needs_one",
     {{5394, U16(1779), U16(0xFFFF)}},
     {"3_11, offset 5394 (0x1512), table 11, row 0, column 2: the cell holds no value, but the "
      "column is not flagged 0x01",
      "3_11, offset 5394 (0x1512), table 11, row 0, column 2, index 1: key column 2 cannot be "
      "hashed (the key cell holds no value); its chains are checked for shape only"}},
    {"blob_outside_the_heap",
     {{2570, U16(3), U16(2000)}},
     {"3_6, offset 2570 (0xA0A), table 6, row 0, column 4: blob reference 2000 lies outside #Blob "
      "(1036 bytes)"}},
    {"blob_past_the_heap",
     {{2570, U16(3), U16(1032)}},
     {"3_6, offset 2570 (0xA0A), table 6, row 0, column 4: the blob at reference 1032 with length "
      "18 runs past the end of #Blob"}},
    {"blob_on_its_data",
     {{2570, U16(3), U16(4)}},
     {"3_6, offset 2570 (0xA0A), table 6, row 0, column 4: blob reference 4 is not the length byte "
      "of a blob entry"}},
    {"blob_empty",
     {{2570, U16(3), U16(0)}},
     {"3_6, offset 2570 (0xA0A), table 6, row 0, column 4: blob reference 0 is the empty blob"}},
    {"blob_filler",
     {{2570, U16(3), U16(1)}},
     {"3_6, offset 2570 (0xA0A), table 6, row 0, column 4: blob reference 1 is a filler entry"}},
    {"blob_data_off_a_multiple_of_4",
     {{2570, U16(3), U16(20)}, {10701, {0}, {5}}},
     {"3_6, offset 2570 (0xA0A), table 6, row 0, column 4: the data of the blob at 20 begin at 21, "
      "not at a multiple of 4"}},
    {"blob_over_the_limit",
     {{2570, U16(3), U16(23)}},
     {"3_6, offset 2570 (0xA0A), table 6, row 0, column 4: the blob has 76 bytes, more than the "
      "column's limit of 43"}},
    {"guid_not_an_entry",
     {{5604, U16(126), U16(0)}},
     {"3_12, offset 5604 (0x15E4), table 12, row 3, column 1: GUID reference 0 is not an entry of "
      "#GUID (entries 1 to 224)"}},
    // ---- Links and bucket heads against the hash rule, and the chains' shape.
    {"link_against_the_hash_rule",
     {{2708, U16(0), U16(0xFFFF)}},
     {"3_8, offset 2708 (0xA94), table 8, row 1, index 1: the link is none, but the hash rule puts "
      "the row in bucket 10 behind row 0"}},
    {"bucket_head_against_the_hash_rule",
     {{984, U16(20), U16(21)}},
     {"3_2, offset 984 (0x3D8), table 2, index 1: the head of bucket 0 is row 21, the hash rule "
      "gives row 20"}},
    // With a key of 3_11 unreadable, its chains are walked for their shape.
    {"chain_head_past_the_rows",
     {{5394, U16(1779), U16(0xFFFF)}, {5572, U16(16), U16(30)}},
     {"3_11, offset 5568 (0x15C0), table 11, index 1: the head of bucket 0 of index 1 names row "
      "30, but the table has 22 rows"}},
    {"chain_link_upwards",
     {{5394, U16(1779), U16(0xFFFF)}, {5526, U16(15), U16(20)}},
     {"3_11, offset 5520 (0x1590), table 11, row 16, index 1: the link of index 1 goes to row 20, "
      "not to a lower row"}},
    {"row_on_two_chains",
     {{5394, U16(1779), U16(0xFFFF)}, {5572, U16(16), U16(21)}},
     {"3_11, offset 5560 (0x15B8), table 11, row 21, index 1: row is on the chains of buckets 0 "
      "and 1 of index 1"}},
    {"row_on_no_chain",
     {{5394, U16(1779), U16(0xFFFF)}, {5526, U16(15), U16(0xFFFF)}},
     {"3_11, offset 5512 (0x1588), table 11, row 15, index 1: row is on no chain of index 1"}},
    // ---- Heaps.
    {"strings_without_the_empty_string",
     {{8492, {0}, Chars("x")}},
     {"#Strings, offset 8492 (0x212C): #Strings does not begin with the empty string (a zero "
      "byte)"}},
    {"string_outside_printable_ascii",
     {{9300, Chars("Y"), {0x01}}},
     {"#Strings, offset 9300 (0x2454): the text at 808 holds byte 0x1 at heap offset 808, outside "
      "printable ASCII"}},
    {"string_stored_as_a_tail",
     {{9553, Chars("Refresh"), Chars("Session")}},
     {"#Strings, offset 9553 (0x2551): the text \"Session\" at 1061 is the tail of the text at "
      "1170; a text is stored once and tails are referred to inside it"}},
    {"blob_heap_without_the_empty_blob",
     {{10680, {0}, {1}}},
     {"#Blob, offset 10680 (0x29B8): #Blob does not begin with the empty blob (a zero length "
      "byte)"}},
    // The walk of the blob heap stops at an entry it cannot take.
    {"blob_entry_with_a_long_length_byte",
     {{11643, {72}, {0x80}}},
     {"#Blob, offset 11643 (0x2D7B): blob entry at heap offset 963 has length byte 128; lengths "
      "of 128 and more are not part of the format"}},
    {"blob_entry_past_the_heap",
     {{11643, {72}, {73}}},
     {"#Blob, offset 11643 (0x2D7B): blob entry at heap offset 963 with length 73 runs past the "
      "end of the heap (1036 bytes)"}},
    {"blob_referred_to_by_no_cell",
     {{2620, U16(371), U16(175)}},
     {"#Blob, offset 11051 (0x2B2B): the blob at 371 (security descriptor, control 0x8014 "
      "(self-relative, SACL present, DACL present), owner S-1-5-18, group S-1-5-18, no SACL, DACL "
      "revision 4, size 8, 0 ACEs) is referred to by no cell"}},
    {"blob_stored_twice",
     {{11673, {0x13}, {0x03}}},
     {"#Blob, offset 11643 (0x2D7B): the blob at 963 is stored again; it equals the blob at 887"}},
    {"guid_heap_off_16",
     {{0x114, U32(3584), U32(3580)}},
     {"#GUID, offset 11716 (0x2DC4): #GUID has 3580 bytes, not a whole number of 16-byte entries"}},
    {"guid_referred_to_by_no_cell",
     {{5606, U16(127), U16(125)}},
     {"#GUID, offset 13732 (0x35A4): GUID entry 127 {51372AF3-CAE7-11CF-BE81-00AA00A2FA25} is "
      "referred to by no cell"}},
    // A finding in the head does not stop the rest.
    {"findings_in_head_and_table",
     {{0, Chars("C"), Chars("X")}, {2708, U16(0), U16(0xFFFF)}},
     {"head, offset 0 (0x0): the signature is not \"COM+\" (43 4F 4D 2B)",
      "3_8, offset 2708 (0xA94), table 8, row 1, index 1: the link is none, but the hash rule puts "
      "the row in bucket 10 behind row 0"}},
};

// Makes one test instance per RuleCase. gtest requires the instance names to be unique and made of
// letters, digits and underscores, which the case names are.
INSTANTIATE_TEST_SUITE_P(Rules, Rule, testing::ValuesIn(RuleCases), CaseName());

}  // namespace
