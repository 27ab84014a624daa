#include <string>

#include "restore/catalog_restore.h"
#include "simulated_run.h"

namespace {

using InstallTest = SimulatedRun;

TEST_F(InstallTest, MissingFileIsCreatedWithTheDefaultImageInOneWrite) {
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(sim::MessageBoxes().empty());
  EXPECT_EQ(ReadFile(CatalogPath()), DefaultImage());

  ASSERT_EQ(sim::CreateFileCalls().size(), 1u);
  const sim::CreateFileArguments& create = sim::CreateFileCalls().front();
  EXPECT_EQ(create.fileName, "C:\\WINNT\\Registration\\R0000000000cd.clb");
  EXPECT_EQ(create.desiredAccess, 0xC0000000u);
  EXPECT_EQ(create.shareMode, 0u);
  EXPECT_FALSE(create.securityAttributes);
  EXPECT_EQ(create.creationDisposition, 1u);
  EXPECT_EQ(create.flagsAndAttributes, 0x80u);
  EXPECT_FALSE(create.templateFile);
  EXPECT_EQ(sim::WriteFileCounts(), std::vector<DWORD>{15300});
}

TEST_F(InstallTest, SecondRunFindsTheFileAndLeavesItAlone) {
  ASSERT_EQ(Run(), 0);
  sim::Reset(root_);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(sim::MessageBoxes().empty());
  EXPECT_TRUE(sim::CreateFileCalls().empty());
  EXPECT_EQ(ReadFile(CatalogPath()), DefaultImage());
}

struct PresentCase {
  const char* name;
  bool directory;
  std::string content;
};
void PrintTo(const PresentCase& c, std::ostream* out) {
  *out << c.name;
}

class PresentTest : public SimulatedRun, public ::testing::WithParamInterface<PresentCase> {};

TEST_P(PresentTest, AnythingAtThePathEndsTheRunUntouched) {
  if (GetParam().directory) {
    std::filesystem::create_directory(CatalogPath());
  } else {
    WriteFile(CatalogPath(), GetParam().content);
  }
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(sim::MessageBoxes().empty());
  EXPECT_TRUE(sim::CreateFileCalls().empty());
  EXPECT_TRUE(sim::WriteFileCounts().empty());
  if (GetParam().directory) {
    EXPECT_TRUE(std::filesystem::is_directory(CatalogPath()));
  } else {
    const std::vector<unsigned char> expected(GetParam().content.begin(), GetParam().content.end());
    EXPECT_EQ(ReadFile(CatalogPath()), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PresentTest,
                         ::testing::Values(PresentCase{"empty_file", false, ""},
                                           PresentCase{"damaged_file", false, "COM+ broken"},
                                           PresentCase{"directory", true, ""}),
                         CaseName());

TEST_F(InstallTest, PresentButUnreadableAttributesStillLeaveTheFileAlone) {
  WriteFile(CatalogPath(), "someone else's");
  sim::FailCall(sim::Call::GetFileAttributesA, 1, ERROR_ACCESS_DENIED);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(OnlyBox().text, "CreateFile: The file exists.\r\n");
  EXPECT_EQ(ReadFile(CatalogPath()),
            (std::vector<unsigned char>{'s', 'o', 'm', 'e', 'o', 'n', 'e', ' ', 'e', 'l', 's', 'e',
                                        '\'', 's'}));
}

TEST_F(InstallTest, MissingRegistrationFolderIsReportedAndNotMade) {
  std::filesystem::remove(sim::HostPath("C:\\WINNT\\Registration"));
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(OnlyBox().caption, "Error");
  EXPECT_EQ(OnlyBox().text, "CreateFile: The system cannot find the path specified.\r\n");
  EXPECT_FALSE(std::filesystem::exists(sim::HostPath("C:\\WINNT\\Registration")));
}

TEST_F(InstallTest, SomethingAppearingBeforeTheCreateIsLeftAlone) {
  sim::BeforeCreate([] { WriteFile(CatalogPath(), "raced"); });
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(OnlyBox().text, "CreateFile: The file exists.\r\n");
  EXPECT_EQ(ReadFile(CatalogPath()), (std::vector<unsigned char>{'r', 'a', 'c', 'e', 'd'}));
}

// Windows directories of every shape, with the path the create must get.
struct PathCase {
  const char* name;
  std::string windowsDirectory;
  std::string catalogPath;
};
void PrintTo(const PathCase& c, std::ostream* out) {
  *out << c.name;
}

std::string LongDirectory(std::size_t length) {
  std::string directory = "C:";
  while (directory.size() < length) {
    directory += '\\';
    directory += std::string(std::min<std::size_t>(40, length - directory.size()), 'd');
  }
  return directory;
}

const std::string kRelative = "Registration\\R0000000000cd.clb";

const PathCase kPathCases[] = {
    {"plain", "D:\\Windows", "D:\\Windows\\" + kRelative},
    {"trailing_backslash", "C:\\WINNT\\", "C:\\WINNT\\" + kRelative},
    {"drive_root", "E:\\", "E:\\" + kRelative},
    {"longest", LongDirectory(228), LongDirectory(228) + "\\" + kRelative},
    {"longest_with_backslash", LongDirectory(228) + "\\", LongDirectory(228) + "\\" + kRelative},
};

class PathTest : public SimulatedRun, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathTest, OneBackslashStandsBeforeRegistration) {
  const PathCase& c = GetParam();
  ASSERT_LE(c.catalogPath.size(), 259u);
  sim::SetWindowsDirectory(c.windowsDirectory);
  const std::filesystem::path hostCatalog = sim::HostPath(c.catalogPath);
  std::filesystem::create_directories(hostCatalog.parent_path());

  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(sim::CreateFileCalls().size(), 1u);
  EXPECT_EQ(sim::CreateFileCalls().front().fileName, c.catalogPath);
  EXPECT_EQ(ReadFile(hostCatalog), DefaultImage());
}

INSTANTIATE_TEST_SUITE_P(Shapes, PathTest, ::testing::ValuesIn(kPathCases), CaseName());

// A Windows directory that cannot give a catalog path: reported, nothing made.
struct DirectoryFailureCase {
  const char* name;
  std::string windowsDirectory;
  bool queryFails;
  std::string text;
};
void PrintTo(const DirectoryFailureCase& c, std::ostream* out) {
  *out << c.name;
}

const DirectoryFailureCase kDirectoryFailures[] = {
    {"query_fails", "C:\\WINNT", true, "GetWindowsDirectory: Access is denied.\r\n"},
    {"does_not_fit_buffer", LongDirectory(300), false,
     "GetWindowsDirectory: The data area passed to a system call is too small.\r\n"},
    {"one_too_long", LongDirectory(229), false,
     "GetWindowsDirectory: The filename or extension is too long.\r\n"},
    {"one_too_long_with_backslash", LongDirectory(229) + "\\", false,
     "GetWindowsDirectory: The filename or extension is too long.\r\n"},
    {"fills_buffer", LongDirectory(259), false,
     "GetWindowsDirectory: The filename or extension is too long.\r\n"},
};

class DirectoryFailureTest : public SimulatedRun,
                             public ::testing::WithParamInterface<DirectoryFailureCase> {};

TEST_P(DirectoryFailureTest, IsReportedAndCreatesNothing) {
  sim::SetWindowsDirectory(GetParam().windowsDirectory);
  if (GetParam().queryFails) sim::FailCall(sim::Call::GetWindowsDirectoryA, 1, ERROR_ACCESS_DENIED);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(OnlyBox().caption, "Error");
  EXPECT_EQ(OnlyBox().text, GetParam().text);
  EXPECT_TRUE(sim::CreateFileCalls().empty());
  EXPECT_EQ(sim::CallCount(sim::Call::GetFileAttributesA), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectoryFailureTest, ::testing::ValuesIn(kDirectoryFailures),
                         CaseName());

}  // namespace
