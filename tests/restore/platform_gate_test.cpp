#include <cstring>
#include <string>

#include "restore/catalog_restore.h"
#include "simulated_run.h"

namespace {

struct GateCase {
  const char* name;
  DWORD platform_id;
  DWORD major;
  DWORD minor;
  std::string service_pack;  // the field's bytes; the rest of the 128 are NUL
  bool passes;
};
void PrintTo(const GateCase& c, std::ostream* out) {
  *out << c.name;
}

void Fill(CHAR (&field)[128], const std::string& bytes) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, bytes.data(), std::min(bytes.size(), sizeof field));
}

const GateCase GateCases[] = {
    {"sp1", 2, 5, 0, "Service Pack 1", true},
    {"sp21", 2, 5, 0, "Service Pack 21", true},
    {"sp10", 2, 5, 0, "Service Pack 10", true},
    {"one_in_other_wording", 2, 5, 0, "Build 1 beta", true},
    {"one_is_128th_byte_without_nul", 2, 5, 0, std::string(127, 'x') + "1", true},
    {"sp2", 2, 5, 0, "Service Pack 2", false},
    {"empty", 2, 5, 0, "", false},
    {"one_after_first_nul", 2, 5, 0, std::string("Service Pack 2\0 1", 17), false},
    {"no_nul_in_128_bytes", 2, 5, 0, std::string(128, 'x'), false},
    {"nt_5_1", 2, 5, 1, "Service Pack 1", false},
    {"nt_5_2", 2, 5, 2, "Service Pack 1", false},
    {"nt_4_0", 2, 4, 0, "Service Pack 1", false},
    {"nt_6_0", 2, 6, 0, "Service Pack 1", false},
    {"windows_4_10", 1, 4, 10, " A 1", false},
    {"win32s", 0, 5, 0, "Service Pack 1", false},
};

class GateTest : public SimulatedRun, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTest, DecidesByPlatformVersionAndTheFirstOneInTheText) {
  const GateCase& c = GetParam();
  CHAR field[128];
  Fill(field, c.service_pack);
  EXPECT_EQ(IsTargetPlatform(c.platform_id, c.major, c.minor, field), c.passes);

  // The whole run: the target gets its catalog and no box; any other
  // platform gets the "OS Version" box, status 1 and no file.
  sim::SetVersion(c.platform_id, c.major, c.minor, "");
  sim::SetServicePackField(field);
  if (c.passes) {
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(sim::MessageBoxes().empty());
    EXPECT_TRUE(std::filesystem::exists(CatalogPath()));
  } else {
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(OnlyBox().caption, "OS Version");
    EXPECT_EQ(OnlyBox().type, 0x10u);
    EXPECT_EQ(sim::CallCount(sim::Call::GetWindowsDirectoryA), 0);
    EXPECT_FALSE(std::filesystem::exists(CatalogPath()));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GateTest, ::testing::ValuesIn(GateCases), CaseName());

struct ReportCase {
  const char* name;
  DWORD platform_id;
  DWORD major;
  DWORD minor;
  std::string service_pack;
  std::string text;
};
void PrintTo(const ReportCase& c, std::ostream* out) {
  *out << c.name;
}

const ReportCase ReportCases[] = {
    {"version_5_1", 2, 5, 1, "Service Pack 1",
     "PlatformId = 2\r\nVersion = 5.1\r\nszCSDVersion = Service Pack 1"},
    {"windows_4_10", 1, 4, 10, " A ", "PlatformId = 1\r\nVersion = 4.10\r\nszCSDVersion =  A "},
    {"empty_text", 2, 5, 0, "", "PlatformId = 2\r\nVersion = 5.0\r\nszCSDVersion = "},
    // The longest text, and the fields shown unsigned: no value turns negative.
    {"longest_unsigned", 0xFFFFFFFF, 0x80000000, 0xFFFFFFFF, std::string(127, 'q'),
     "PlatformId = 4294967295\r\nVersion = 2147483648.4294967295\r\nszCSDVersion = " +
         std::string(127, 'q')},
    {"no_nul_shows_128_bytes", 2, 5, 0, std::string(128, 'x'),
     "PlatformId = 2\r\nVersion = 5.0\r\nszCSDVersion = " + std::string(128, 'x')},
};

class OsVersionReportTest : public SimulatedRun,
                            public ::testing::WithParamInterface<ReportCase> {};

TEST_P(OsVersionReportTest, ShowsTheRecordAsItCame) {
  const ReportCase& c = GetParam();
  CHAR field[128];
  Fill(field, c.service_pack);
  sim::SetVersion(c.platform_id, c.major, c.minor, "");
  sim::SetServicePackField(field);

  EXPECT_EQ(Run(), 1);
  const sim::MessageBoxShown box = OnlyBox();
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_EQ(box.caption, "OS Version");
  EXPECT_EQ(box.text, c.text);
  EXPECT_EQ(box.type, 0x10u);
}

INSTANTIATE_TEST_SUITE_P(Texts, OsVersionReportTest, ::testing::ValuesIn(ReportCases), CaseName());

TEST_F(SimulatedRun, InstanceAndShowWindowValueMakeNoDifference) {
  char command_line[] = "";
  EXPECT_EQ(WinMain(reinterpret_cast<HINSTANCE>(0x400000), nullptr, command_line, 0), 0);
  EXPECT_EQ(ReadHostFile(CatalogPath()), DefaultImage());
  EXPECT_TRUE(sim::MessageBoxes().empty());
}

}  // namespace
