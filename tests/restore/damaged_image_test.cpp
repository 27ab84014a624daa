// A copy of the tool whose image does not match the checksum it was built
// with writes nothing: not into a missing catalog, not over a part of the
// image. The run says so in the "Error" box and the log, and ends with status 1.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "image/image_checksum.h"
#include "simulated_run.h"

namespace {

constexpr char DamagedText[] =
    "Image: the built-in catalog image is damaged; use a fresh copy of catalog-restore.exe";
// A folder, so that the run asks about no path but the log's own file.
constexpr char LogFolder[] = "C:\\logs\\";
constexpr char LogFile[] = "C:\\logs\\SIMULATED.log";

enum class Damage { ImageByte, Checksum };

struct DamageCase {
  const char* name;
  Damage damage;
  std::size_t at = 0;    // the image byte changed, with Damage::ImageByte
  bool residue = false;  // the catalog path holds a part of the image; otherwise nothing
};
void PrintTo(const DamageCase& c, std::ostream* out) {
  *out << c.name;
}

const DamageCase DamageCases[] = {
    {.name = "first_byte_missing_catalog", .damage = Damage::ImageByte, .at = 0},
    {.name = "last_byte_over_a_residue",
     .damage = Damage::ImageByte,
     .at = DefaultCatalogImageSize - 1,
     .residue = true},
    {.name = "byte_in_the_residue", .damage = Damage::ImageByte, .at = 100, .residue = true},
    {.name = "checksum_missing_catalog", .damage = Damage::Checksum},
    {.name = "checksum_over_a_residue", .damage = Damage::Checksum, .residue = true},
};

using DamagedImageTest = SimulatedRun;
class DamageTest : public DamagedImageTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTest, NothingIsCreatedCompletedOrReplaced) {
  const DamageCase& c = GetParam();
  CatalogImage image = DefaultCatalogImage;
  std::uint32_t checksum = DefaultCatalogImageChecksum;
  if (c.damage == Damage::ImageByte) image[c.at] ^= 0x01;
  if (c.damage == Damage::Checksum) checksum ^= 0x80000000;
  sim::SetBuiltInImage(image, checksum);
  const std::string residue = ImagePrefix(8192);
  if (c.residue) WriteHostFile(CatalogPath(), residue);
  std::filesystem::create_directories(sim::HostPath("C:\\logs"));

  std::string command_line = std::string("/log:") + LogFolder;
  EXPECT_EQ(WinMain(nullptr, nullptr, command_line.data(), 10), 1);
  EXPECT_EQ(OnlyBox().caption, "Error");
  EXPECT_EQ(OnlyBox().text, DamagedText);
  EXPECT_EQ(OnlyBox().type, MB_ICONERROR);
  EXPECT_EQ(AsText(ReadHostFile(sim::HostPath(LogFile))),
            std::string("2026-12-03T07:05:09+00:00\tSIMULATED\t2\t5.0\tService Pack "
                        "1\terror\t1\t") +
                DamagedText + "\r\n");

  if (c.residue) {
    EXPECT_EQ(RegistrationListing(), std::vector<std::string>{"R0000000000cd.clb"});
    EXPECT_EQ(AsText(ReadHostFile(CatalogPath())), residue);
  } else {
    EXPECT_TRUE(RegistrationListing().empty());
  }
  // Nothing at the catalog path was even looked at: the only file opened is
  // the log.
  EXPECT_EQ(sim::CallCount(sim::Call::GetFileAttributesA), 0);
  ASSERT_EQ(sim::CreateFileCalls().size(), 1u);
  EXPECT_EQ(sim::CreateFileCalls()[0].file_name, LogFile);
}

INSTANTIATE_TEST_SUITE_P(Copies, DamageTest, ::testing::ValuesIn(DamageCases), CaseName());

// The image that the check passed is the one written: a good copy's image,
// given through the same seam, lands in the catalog byte for byte.
TEST_F(DamagedImageTest, AnImageThatMatchesItsChecksumIsTheOneWritten) {
  CatalogImage image{};
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<unsigned char>(i * 7);
  sim::SetBuiltInImage(image, Crc32(image.data(), image.size()));
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(sim::MessageBoxes().empty());
  EXPECT_EQ(ReadHostFile(CatalogPath()), std::vector<unsigned char>(image.begin(), image.end()));
}

}  // namespace
