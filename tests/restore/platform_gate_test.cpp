/*
 * Checks the platform gate in two ways. Each GateCase row goes straight to IsTargetPlatform, then
 * through a whole run that is fed the same simulated version record. Each ReportCase row checks
 * the text of the "OS Version" box that a rejected platform gets. A row expects a pass only for
 * the NT platform at version 5.0 with a '1' in the field, either before its first NUL or within
 * its 128 bytes when it has no NUL.
 */
#include "restore/platform_gate.h"

#include <cstring>
#include <string>

#include "simulated_run.h"

namespace {

// The version record as the system reports it: Windows 2000 SP1 unless a row
// says otherwise.
struct GateCase {
  const char* name;
  // Fill copies this string, so one of 128 bytes or more leaves the field with no NUL. An embedded
  // NUL, as in one_after_first_nul, survives because that string is built with an explicit length.
  std::string service_pack = "Service Pack 1";  // the field's bytes; the rest of the 128 are NUL
  bool passes;
  DWORD platform_id = VER_PLATFORM_WIN32_NT;
  DWORD major = 5;
  DWORD minor = 0;
};
void PrintTo(const GateCase& c, std::ostream* out) {
  *out << c.name;
}

// Zeroes all 128 bytes first, so everything past the given bytes is NUL, then copies at most 128
// bytes and silently cuts off longer input.
void Fill(CHAR (&field)[128], const std::string& bytes) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, bytes.data(), std::min(bytes.size(), sizeof field));
}

// The rows show that the first '1' anywhere in the text counts, not a leading number. sp21 passes
// on its second character and sp10 on its first, while sp2 and an empty text fail.
const GateCase GateCases[] = {
    {.name = "sp1", .passes = true},
    {.name = "sp21", .service_pack = "Service Pack 21", .passes = true},
    {.name = "sp10", .service_pack = "Service Pack 10", .passes = true},
    {.name = "one_in_other_wording", .service_pack = "Build 1 beta", .passes = true},
    {.name = "one_is_128th_byte_without_nul",
     .service_pack = std::string(127, 'x') + "1",
     .passes = true},
    {.name = "sp2", .service_pack = "Service Pack 2", .passes = false},
    {.name = "empty", .service_pack = "", .passes = false},
    {.name = "one_after_first_nul",
     .service_pack = std::string("Service Pack 2\0 1", 17),
     .passes = false},
    {.name = "no_nul_in_128_bytes", .service_pack = std::string(128, 'x'), .passes = false},
    {.name = "nt_5_1", .passes = false, .minor = 1},
    {.name = "nt_5_2", .passes = false, .minor = 2},
    {.name = "nt_4_0", .passes = false, .major = 4},
    {.name = "nt_6_0", .passes = false, .major = 6},
    {.name = "windows_4_10",
     .service_pack = " A 1",
     .passes = false,
     .platform_id = 1,
     .major = 4,
     .minor = 10},
    {.name = "win32s", .passes = false, .platform_id = 0},
};

class GateTest : public SimulatedRun, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTest, DecidesByPlatformVersionAndTheFirstOneInTheText) {
  const GateCase& c = GetParam();
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  version.dwPlatformId = c.platform_id;
  version.dwMajorVersion = c.major;
  version.dwMinorVersion = c.minor;
  Fill(version.szCSDVersion, c.service_pack);
  EXPECT_EQ(IsTargetPlatform(version), c.passes);

  // The whole run: the target gets its catalog and no box; any other
  // platform gets the "OS Version" box, status 1 and no file.
  sim::SetVersion(c.platform_id, c.major, c.minor, "");
  sim::SetServicePackField(version.szCSDVersion);
  if (c.passes) {
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(sim::MessageBoxes().empty());
    EXPECT_TRUE(std::filesystem::exists(CatalogPath()));
  } else {
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(OnlyBox().caption, "OS Version");
    EXPECT_EQ(OnlyBox().type, 0x10u);
    // A rejected platform stops the run before the Windows directory is asked for, so nothing
    // under Registration can be written.
    EXPECT_EQ(sim::CallCount(sim::Call::GetWindowsDirectoryA), 0);
    EXPECT_FALSE(std::filesystem::exists(CatalogPath()));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GateTest, ::testing::ValuesIn(GateCases), CaseName());

struct ReportCase {
  const char* name;
  std::string service_pack;
  std::string text;
  DWORD platform_id = VER_PLATFORM_WIN32_NT;
  DWORD major = 5;
  DWORD minor = 0;
};
void PrintTo(const ReportCase& c, std::ostream* out) {
  *out << c.name;
}

// This is the common start of the box text for NT 5.0, and rows append the field's bytes to it.
const std::string Platform2Version50 = "PlatformId = 2\r\nVersion = 5.0\r\nszCSDVersion = ";

const ReportCase ReportCases[] = {
    {.name = "version_5_1",
     .service_pack = "Service Pack 1",
     .text = "PlatformId = 2\r\nVersion = 5.1\r\nszCSDVersion = Service Pack 1",
     .minor = 1},
    {.name = "windows_4_10",
     .service_pack = " A ",
     .text = "PlatformId = 1\r\nVersion = 4.10\r\nszCSDVersion =  A ",
     .platform_id = 1,
     .major = 4,
     .minor = 10},
    {.name = "empty_text", .service_pack = "", .text = Platform2Version50},
    // The longest text, and the fields shown unsigned: no value turns negative.
    {.name = "longest_unsigned",
     .service_pack = std::string(127, 'q'),
     .text = "PlatformId = 4294967295\r\nVersion = 2147483648.4294967295\r\nszCSDVersion = " +
             std::string(127, 'q'),
     .platform_id = 0xFFFFFFFF,
     .major = 0x80000000,
     .minor = 0xFFFFFFFF},
    {.name = "no_nul_shows_128_bytes",
     .service_pack = std::string(128, 'x'),
     .text = Platform2Version50 + std::string(128, 'x')},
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

// A made-up instance and a show-window value of 0 still give the default image and no box, just
// like Run with its value of 10.
TEST_F(SimulatedRun, InstanceAndShowWindowValueMakeNoDifference) {
  char command_line[] = "";
  EXPECT_EQ(WinMain(reinterpret_cast<HINSTANCE>(0x400000), nullptr, command_line, 0), 0);
  EXPECT_EQ(ReadHostFile(CatalogPath()), DefaultImage());
  EXPECT_TRUE(sim::MessageBoxes().empty());
}

}  // namespace
