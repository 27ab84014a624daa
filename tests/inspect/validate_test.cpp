// The validator on the default image and on copies of it with one fault each:
// every fault must yield a finding that names its place and its rule.

#include "inspect/validate.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "image/default_catalog_image.h"
#include "inspect/report.h"

namespace {

using Image = std::vector<unsigned char>;

Image DefaultImage() {
  return Image(DefaultCatalogImage.begin(), DefaultCatalogImage.end());
}

void Put16(Image& image, std::size_t at, std::uint16_t value) {
  image[at] = static_cast<unsigned char>(value);
  image[at + 1] = static_cast<unsigned char>(value >> 8);
}

std::uint16_t Get16(const Image& image, std::size_t at) {
  return static_cast<std::uint16_t>(image[at] | image[at + 1] << 8);
}

Findings Validate(const Image& image) {
  Findings findings;
  const Catalog catalog = ReadCatalog(image, findings);
  ValidateCatalog(catalog, findings);
  return findings;
}

std::string Listing(const Findings& findings) {
  std::string out;
  for (const Finding& f : findings.listed) out += "  " + PlaceText(f.place) + ": " + f.rule + "\n";
  return out;
}

// Image offsets of the default image's streams and records used below.
constexpr std::size_t kStream3_2 = 620, kStream3_5 = 2516, kStream3_6 = 2556, kStream3_8 = 2636;
constexpr std::size_t kDirectoryEntry3_5 = 0x70, kDirectoryEntryBlob = 0x100;

std::size_t CellAt(std::size_t stream, std::size_t record_size, std::size_t row,
                   std::size_t record_offset) {
  return stream + 8 + row * record_size + record_offset;
}

TEST(Validate, TheDefaultImageHasNoFinding) {
  const Findings findings = Validate(DefaultImage());
  EXPECT_EQ(FindingCount(findings), 0u) << Listing(findings);
}

struct Fault {
  const char* name;
  std::function<void(Image&)> damage;
  std::string stream;                   // where the finding must be
  std::optional<std::uint32_t> row;     // and, for table data, the row
  std::optional<std::uint32_t> column;  // and column
  std::optional<std::uint32_t> index;   // or index
  std::string rule;                     // a part of the finding's text
};

class SingleFault : public testing::TestWithParam<Fault> {};

TEST_P(SingleFault, YieldsTheFindingAtItsPlace) {
  const Fault& fault = GetParam();
  Image image = DefaultImage();
  fault.damage(image);
  const Findings findings = Validate(image);
  const bool found =
      std::any_of(findings.listed.begin(), findings.listed.end(), [&](const Finding& f) {
        return f.place.stream == fault.stream && (!fault.row || f.place.row == fault.row) &&
               (!fault.column || f.place.column == fault.column) &&
               (!fault.index || f.place.index == fault.index) &&
               f.rule.find(fault.rule) != std::string::npos;
      });
  EXPECT_TRUE(found) << "expected in " << fault.stream << ": \"" << fault.rule << "\"; found:\n"
                     << Listing(findings);
}

// The 3_5 row whose description (column 3) is the text at string offset 1.
std::size_t RowOfFirstDescription(const Image& image) {
  for (std::size_t row = 0; row < 5; ++row) {
    if (Get16(image, CellAt(kStream3_5, 6, row, 4)) == 1) return row;
  }
  return 0;
}

const Fault kFaults[] = {
    {"flipped_byte_in_a_row",
     [](Image& i) { i[CellAt(kStream3_5, 6, 2, 4) + 1] ^= 0x40; },
     "3_5",
     2,
     3,
     {},
     "lies outside #Strings"},
    {"wrong_link",  // row 1 of 3_8 links to row 0 under index 1
     [](Image& i) { Put16(i, CellAt(kStream3_8, 36, 1, 28), 0xFFFF); },
     "3_8",
     1,
     {},
     1,
     "the link is none, but the hash rule puts the row in bucket"},
    {"bucket_head_off_by_one",  // 3_2 index 1, bucket 0 holds row 20
     [](Image& i) { Put16(i, kStream3_2 + 8 + 22 * 16 + 4, 21); },
     "3_2",
     {},
     {},
     1,
     "head of bucket 0 is row 21, the hash rule gives row 20"},
    {"stream_moved_by_4",
     [](Image& i) { Put16(i, kDirectoryEntry3_5, static_cast<std::uint16_t>(kStream3_5 + 4)); },
     "3_5",
     {},
     {},
     {},
     "begins at 2520, but stream \"3_4\" ends at 2516"},
    {"string_reference_into_the_middle_of_a_text",
     [](Image& i) { Put16(i, CellAt(kStream3_5, 6, RowOfFirstDescription(i), 4), 2); },
     "#Strings",
     {},
     {},
     {},
     "is referred to by no cell; 3_5 row"},
    {"blob_reference_onto_blob_data",  // 3_6 row 0 column 4 holds the blob at 3
     [](Image& i) { Put16(i, CellAt(kStream3_6, 8, 0, 6), 4); },
     "3_6",
     0,
     4,
     {},
     "is not the length byte of a blob entry"},
    {"truncated_file",
     [](Image& i) { i.resize(15000); },
     "#GUID",
     {},
     {},
     {},
     "runs past the end of the file (15000 bytes)"},
    {"directory_entry_past_the_end",
     [](Image& i) { Put16(i, kDirectoryEntryBlob, 20000); },
     "#Blob",
     {},
     {},
     {},
     "at 20000 with 1036 bytes runs past the end of the file"},
    {"zero_length_file",
     [](Image& i) { i.clear(); },
     "head",
     {},
     {},
     {},
     "the file has 0 bytes, too few for the 16-byte head"},
    {"schema_record_size_changed",  // 3_5's TableDescriptor record size: 6 -> 8
     [](Image& i) { Put16(i, 5608 + 20 + 0x770 + 16, 8); },
     "#Schema",
     {},
     {},
     {},
     "the record size is 8, the format gives 6"},
};

INSTANTIATE_TEST_SUITE_P(Faults, SingleFault, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& param) {
                           return param.param.name;
                         });

TEST(Validate, AFindingOutsideTheTablesDoesNotStopTheRest) {
  Image image = DefaultImage();
  image[0] = 'X';                                       // signature
  Put16(image, CellAt(kStream3_8, 36, 1, 28), 0xFFFF);  // a link
  const Findings findings = Validate(image);
  EXPECT_EQ(FindingCount(findings), 2u) << Listing(findings);
}

}  // namespace
