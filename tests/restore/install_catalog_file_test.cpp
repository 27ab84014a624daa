/*
 * Tests how a run installs the catalog file: a missing catalog is written under a work name ending
 * in ".new" and then renamed to the ".clb" name with MoveFileEx, and a file already at the catalog
 * path is never replaced. Each test drives SimulatedRun and checks the recorded platform calls,
 * their arguments, the box shown and what is left on the simulated disk. Calling sim::Reset(root)
 * between two runs stands for a restart: the disk is kept while the recorded calls and injected
 * faults start afresh. Later groups turn the Windows directory's shape and length into either the
 * expected paths or a reported error.
 */
#include <algorithm>
#include <string>

#include "simulated_run.h"

namespace {

using InstallTest = SimulatedRun;

// The calls that touch the disk, in the order made.
std::vector<sim::Call> FileCalls() {
  std::vector<sim::Call> calls;
  // Keeps only the seven calls that touch the disk, in recorded order, so the expected sequences
  // do not depend on version queries, message formatting or the box.
  for (const sim::Call call : sim::Calls()) {
    switch (call) {
      case sim::Call::GetFileAttributesA:
      case sim::Call::CreateFileA:
      case sim::Call::WriteFile:
      case sim::Call::FlushFileBuffers:
      case sim::Call::CloseHandle:
      case sim::Call::DeleteFileA:
      case sim::Call::MoveFileExA:
        calls.push_back(call);
        break;
      default:
        break;
    }
  }
  return calls;
}

TEST_F(InstallTest, MissingFileIsWrittenAsAWorkFileThenGivenTheCatalogName) {
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(sim::MessageBoxes().empty());
  EXPECT_EQ(ReadHostFile(CatalogPath()), DefaultImage());
  EXPECT_FALSE(std::filesystem::exists(WorkPath()));

  using C = sim::Call;
  // One attribute query that finds nothing, one create, a single write, a flush, one close and the
  // rename; a good run makes no DeleteFileA.
  EXPECT_EQ(FileCalls(), (std::vector<C>{C::GetFileAttributesA, C::CreateFileA, C::WriteFile,
                                         C::FlushFileBuffers, C::CloseHandle, C::MoveFileExA}));
  ASSERT_EQ(sim::CreateFileCalls().size(), 1u);
  const sim::CreateFileArguments& create = sim::CreateFileCalls().front();
  EXPECT_EQ(create.file_name, "C:\\WINNT\\Registration\\R0000000000cd.new");
  // GENERIC_READ | GENERIC_WRITE; the share mode of 0 keeps any other opener out while the work
  // file is written.
  EXPECT_EQ(create.desired_access, 0xC0000000u);
  EXPECT_EQ(create.share_mode, 0u);
  EXPECT_FALSE(create.security_attributes);
  EXPECT_EQ(create.creation_disposition, 2u);  // CREATE_ALWAYS
  // FILE_ATTRIBUTE_NORMAL, with CREATE_ALWAYS above, so any earlier work file is truncated rather
  // than appended to.
  EXPECT_EQ(create.flags_and_attributes, 0x80u);
  EXPECT_FALSE(create.template_file);
  // The whole 15300-byte image goes out in one WriteFile call.
  EXPECT_EQ(sim::WriteFileCounts(), std::vector<DWORD>{15300});
  ASSERT_EQ(sim::MoveFileCalls().size(), 1u);
  const sim::MoveFileArguments& move = sim::MoveFileCalls().front();
  EXPECT_EQ(move.existing_file_name, "C:\\WINNT\\Registration\\R0000000000cd.new");
  EXPECT_EQ(move.new_file_name, "C:\\WINNT\\Registration\\R0000000000cd.clb");
  // Without MOVEFILE_REPLACE_EXISTING the rename fails whenever something already sits at the
  // catalog path; the tests at 683 and 702 depend on that refusal.
  EXPECT_EQ(move.flags, 0x8u);  // MOVEFILE_WRITE_THROUGH, never MOVEFILE_REPLACE_EXISTING
}

TEST_F(InstallTest, StaleWorkFileOfACrashedRunIsReplaced) {
  // 8192 bytes of 'w' stand for a crashed run's leftover; CREATE_ALWAYS truncates it, so no tail
  // from it ends up in the catalog.
  WriteHostFile(WorkPath(), std::string(8192, 'w'));
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(sim::MessageBoxes().empty());
  EXPECT_EQ(ReadHostFile(CatalogPath()), DefaultImage());
  EXPECT_FALSE(std::filesystem::exists(WorkPath()));
}

TEST_F(InstallTest, WorkFileHeldByAnotherCopyIsLeftToIt) {
  WriteHostFile(WorkPath(), "half");
  // The share mode of 0 then makes CreateFile fail with a sharing violation; since this run did
  // not create the file, it deletes nothing and the other holder's bytes stay.
  sim::HoldOpenElsewhere("C:\\WINNT\\Registration\\R0000000000cd.new");
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(OnlyBox().caption, "Error");
  EXPECT_EQ(OnlyBox().text,
            "CreateFile: The process cannot access the file because it is being used by another "
            "process.\r\n");
  EXPECT_EQ(ReadHostFile(WorkPath()), (std::vector<unsigned char>{'h', 'a', 'l', 'f'}));
  EXPECT_FALSE(std::filesystem::exists(CatalogPath()));
  EXPECT_EQ(sim::CallCount(sim::Call::DeleteFileA), 0);
}

// A failure once the work file exists: closed, deleted, then reported; the
// catalog path stays empty.
struct LateFailureCase {
  const char* name;
  // The call is made to fail on its first use with error_code; text is the box text the run must
  // show for it.
  sim::Call call;
  DWORD error_code;
  const char* text;
};
void PrintTo(const LateFailureCase& c, std::ostream* out) {
  *out << c.name;
}

class LateFailureTest : public SimulatedRun,
                        public ::testing::WithParamInterface<LateFailureCase> {};

TEST_P(LateFailureTest, RemovesTheWorkFileThenReports) {
  sim::FailCall(GetParam().call, 1, GetParam().error_code);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(OnlyBox().text, GetParam().text);
  EXPECT_FALSE(std::filesystem::exists(CatalogPath()));
  EXPECT_FALSE(std::filesystem::exists(WorkPath()));
  // Closed once, then deleted, then reported.
  using C = sim::Call;
  const std::vector<C>& calls = sim::Calls();
  // Each find returns the first use; CallCount checks that there is only one close, so the
  // comparisons order the single close, the delete and the box.
  const auto close = std::find(calls.begin(), calls.end(), C::CloseHandle);
  const auto remove = std::find(calls.begin(), calls.end(), C::DeleteFileA);
  const auto box = std::find(calls.begin(), calls.end(), C::MessageBoxA);
  EXPECT_EQ(sim::CallCount(C::CloseHandle), 1);
  EXPECT_TRUE(close < remove && remove < box) << "closed, deleted, reported: in that order";
}

INSTANTIATE_TEST_SUITE_P(
    Calls, LateFailureTest,
    ::testing::Values(
        LateFailureCase{.name = "write",
                        .call = sim::Call::WriteFile,
                        .error_code = ERROR_DISK_FULL,
                        .text = "WriteFile: There is not enough space on the disk.\r\n"},
        LateFailureCase{
            .name = "flush",
            .call = sim::Call::FlushFileBuffers,
            .error_code = ERROR_WRITE_FAULT,
            .text = "FlushFileBuffers: The system cannot write to the specified device.\r\n"},
        LateFailureCase{.name = "rename",
                        .call = sim::Call::MoveFileExA,
                        .error_code = ERROR_ACCESS_DENIED,
                        .text = "MoveFileEx: Access is denied.\r\n"}),
    CaseName());

TEST_F(InstallTest, WorkFileThatCannotBeDeletedIsReplacedByTheNextRun) {
  // The flush fails and the cleanup delete fails too, so the work file stays while the box still
  // names the flush rather than the delete.
  sim::FailCall(sim::Call::FlushFileBuffers, 1, ERROR_WRITE_FAULT);
  sim::FailCall(sim::Call::DeleteFileA, 1, ERROR_ACCESS_DENIED);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(OnlyBox().text,
            "FlushFileBuffers: The system cannot write to the specified device.\r\n");
  EXPECT_FALSE(std::filesystem::exists(CatalogPath()));
  EXPECT_TRUE(std::filesystem::exists(WorkPath()));

  sim::Reset(root);
  // The next run opens the work name with CREATE_ALWAYS again, so the stale file is overwritten
  // and then renamed.
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ReadHostFile(CatalogPath()), DefaultImage());
  EXPECT_FALSE(std::filesystem::exists(WorkPath()));
}

TEST_F(InstallTest, SecondRunFindsTheFileAndLeavesItAlone) {
  ASSERT_EQ(Run(), 0);
  sim::Reset(root);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(sim::MessageBoxes().empty());
  // Read through to see that it is whole, and nothing written.
  ASSERT_EQ(sim::CreateFileCalls().size(), 1u);
  EXPECT_EQ(sim::CreateFileCalls()[0].desired_access, GENERIC_READ);
  EXPECT_TRUE(sim::WriteFileCounts().empty());
  EXPECT_EQ(ReadHostFile(CatalogPath()), DefaultImage());
}

TEST_F(InstallTest, PresentButUnreadableAttributesStillLeaveTheFileAlone) {
  WriteHostFile(CatalogPath(), "someone else's");
  // The failed query makes a present file look missing; the work file is written, the rename
  // refuses to replace the file, and the work file is removed again.
  sim::FailCall(sim::Call::GetFileAttributesA, 1, ERROR_ACCESS_DENIED);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(OnlyBox().text, "MoveFileEx: Cannot create a file when that file already exists.\r\n");
  EXPECT_FALSE(std::filesystem::exists(WorkPath()));
  EXPECT_EQ(ReadHostFile(CatalogPath()),
            (std::vector<unsigned char>{'s', 'o', 'm', 'e', 'o', 'n', 'e', ' ', 'e', 'l', 's', 'e',
                                        '\'', 's'}));
}

TEST_F(InstallTest, MissingRegistrationFolderIsReportedAndNotMade) {
  // CreateFile of the work file then fails with path-not-found, and the run does not make the
  // folder.
  std::filesystem::remove(sim::HostPath("C:\\WINNT\\Registration"));
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(OnlyBox().caption, "Error");
  EXPECT_EQ(OnlyBox().text, "CreateFile: The system cannot find the path specified.\r\n");
  EXPECT_FALSE(std::filesystem::exists(sim::HostPath("C:\\WINNT\\Registration")));
}

TEST_F(InstallTest, SomethingAppearingWhileTheWorkFileIsWrittenIsLeftAlone) {
  // The hook puts a file at the catalog path after the attribute query found nothing and before
  // the work file is created; only the rename's refusal protects it.
  sim::BeforeCreate([] { WriteHostFile(CatalogPath(), "raced"); });
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(OnlyBox().text, "MoveFileEx: Cannot create a file when that file already exists.\r\n");
  EXPECT_EQ(ReadHostFile(CatalogPath()), (std::vector<unsigned char>{'r', 'a', 'c', 'e', 'd'}));
  EXPECT_FALSE(std::filesystem::exists(WorkPath()));
}

// Windows directories of every shape, with the path the create must get.
struct PathCase {
  const char* name;
  std::string windows_directory;
  std::string catalog_path;
};
void PrintTo(const PathCase& c, std::ostream* out) {
  *out << c.name;
}

// Starts at "C:" and adds a backslash followed by up to 40 'd's until the length is reached, so
// the result is exactly that long. For 45: "C:" (2), then "\" plus 40 d's (43), then "\" plus one
// d (45).
std::string LongDirectory(std::size_t length) {
  std::string directory = "C:";
  while (directory.size() < length) {
    directory += '\\';
    directory += std::string(std::min<std::size_t>(40, length - directory.size()), 'd');
  }
  return directory;
}

// 30 characters. With a 228-character directory and its joining backslash this gives 228 + 1 + 30
// = 259, the longest path that fits MAX_PATH with its terminating null.
const std::string Relative = "Registration\\R0000000000cd.clb";

const PathCase PathCases[] = {
    {.name = "plain",
     .windows_directory = "D:\\Windows",
     .catalog_path = "D:\\Windows\\" + Relative},
    {.name = "trailing_backslash",
     .windows_directory = "C:\\WINNT\\",
     .catalog_path = "C:\\WINNT\\" + Relative},
    {.name = "drive_root", .windows_directory = "E:\\", .catalog_path = "E:\\" + Relative},
    {.name = "longest",
     .windows_directory = LongDirectory(228),
     .catalog_path = LongDirectory(228) + "\\" + Relative},
    {.name = "longest_with_backslash",
     .windows_directory = LongDirectory(228) + "\\",
     .catalog_path = LongDirectory(228) + "\\" + Relative},
};

class PathTest : public SimulatedRun, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathTest, OneBackslashStandsBeforeRegistration) {
  const PathCase& c = GetParam();
  // Guards the table above: every expected path stays within the 259-character limit.
  ASSERT_LE(c.catalog_path.size(), 259u);
  sim::SetWindowsDirectory(c.windows_directory);
  const std::filesystem::path host_catalog = sim::HostPath(c.catalog_path);
  std::filesystem::create_directories(host_catalog.parent_path());

  std::string work_path = c.catalog_path;
  // The work path is the catalog path with its last three characters "clb" replaced by "new".
  work_path.replace(work_path.size() - 3, 3, "new");

  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(sim::CreateFileCalls().size(), 1u);
  EXPECT_EQ(sim::CreateFileCalls().front().file_name, work_path);
  ASSERT_EQ(sim::MoveFileCalls().size(), 1u);
  EXPECT_EQ(sim::MoveFileCalls().front().existing_file_name, work_path);
  EXPECT_EQ(sim::MoveFileCalls().front().new_file_name, c.catalog_path);
  EXPECT_EQ(ReadHostFile(host_catalog), DefaultImage());
}

INSTANTIATE_TEST_SUITE_P(Shapes, PathTest, ::testing::ValuesIn(PathCases), CaseName());

// A Windows directory that cannot give a catalog path: reported, nothing made.
struct DirectoryFailureCase {
  const char* name;
  // Cases that only fail the query keep this ordinary directory.
  std::string windows_directory = "C:\\WINNT";
  bool query_fails = false;
  std::string text;
};
void PrintTo(const DirectoryFailureCase& c, std::ostream* out) {
  *out << c.name;
}

const DirectoryFailureCase DirectoryFailures[] = {
    {.name = "query_fails",
     .query_fails = true,
     .text = "GetWindowsDirectory: Access is denied.\r\n"},
    {.name = "does_not_fit_buffer",
     .windows_directory = LongDirectory(300),
     .text = "GetWindowsDirectory: The data area passed to a system call is too small.\r\n"},
    {.name = "one_too_long",
     .windows_directory = LongDirectory(229),
     .text = "GetWindowsDirectory: The filename or extension is too long.\r\n"},
    {.name = "one_too_long_with_backslash",
     .windows_directory = LongDirectory(229) + "\\",
     .text = "GetWindowsDirectory: The filename or extension is too long.\r\n"},
    {.name = "fills_buffer",
     .windows_directory = LongDirectory(259),
     .text = "GetWindowsDirectory: The filename or extension is too long.\r\n"},
};

class DirectoryFailureTest : public SimulatedRun,
                             public ::testing::WithParamInterface<DirectoryFailureCase> {};

TEST_P(DirectoryFailureTest, IsReportedAndCreatesNothing) {
  sim::SetWindowsDirectory(GetParam().windows_directory);
  if (GetParam().query_fails)
    sim::FailCall(sim::Call::GetWindowsDirectoryA, 1, ERROR_ACCESS_DENIED);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(OnlyBox().caption, "Error");
  EXPECT_EQ(OnlyBox().text, GetParam().text);
  EXPECT_TRUE(sim::CreateFileCalls().empty());
  // The failure is found before any disk path is queried or opened.
  EXPECT_EQ(sim::CallCount(sim::Call::GetFileAttributesA), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectoryFailureTest, ::testing::ValuesIn(DirectoryFailures),
                         CaseName());

}  // namespace
