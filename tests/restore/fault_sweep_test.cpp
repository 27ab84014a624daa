// Every platform call the run makes, made to fail in turn: each run ends with
// the right status and box, leaves what was there untouched and leaves no
// partial catalog file behind.

#include <map>
#include <string>

#include "restore/catalog_restore.h"
#include "simulated_run.h"

namespace {

// The name a failure of each reported call shows in the "Error" box.
const std::map<sim::Call, std::string> kReportedName = {
    {sim::Call::GetVersionExA, "GetVersionEx"},
    {sim::Call::GetWindowsDirectoryA, "GetWindowsDirectory"},
    {sim::Call::CreateFileA, "CreateFile"},
    {sim::Call::WriteFile, "WriteFile"},
};

enum class Start { FileMissing, FilePresent, DiskFull };

struct Scenario {
  const char* name;
  Start start;
};

class FaultSweepTest : public SimulatedRun, public ::testing::WithParamInterface<Scenario> {
 protected:
  void Prepare() {
    sim::Reset(root_);
    std::filesystem::remove(CatalogPath());
    if (GetParam().start == Start::FilePresent) WriteFile(CatalogPath(), "present");
    if (GetParam().start == Start::DiskFull) sim::LimitWrite(4096, ERROR_DISK_FULL);
  }
};

TEST_P(FaultSweepTest, EachCallFailingInTurnLosesNothing) {
  Prepare();
  const int baselineStatus = Run();
  const std::vector<sim::Call> baselineCalls = sim::Calls();
  const std::vector<sim::MessageBoxShown> baselineBoxes = sim::MessageBoxes();

  std::map<sim::Call, int> uses;
  for (const sim::Call call : baselineCalls) {
    const int nth = ++uses[call];
    if (!sim::CanFail(call)) continue;
    SCOPED_TRACE(std::string(sim::CallName(call)) + " use " + std::to_string(nth) + " fails");

    Prepare();
    sim::FailCall(call, nth, ERROR_ACCESS_DENIED);
    const int status = Run();

    const auto reported = kReportedName.find(call);
    if (reported != kReportedName.end()) {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(OnlyBox().caption, "Error");
      EXPECT_EQ(OnlyBox().text, reported->second + ": Access is denied.\r\n");
    } else if (call == sim::Call::GetFileAttributesA && GetParam().start == Start::FilePresent) {
      // Present but unseen: the create-new refuses to touch it.
      EXPECT_EQ(status, 1);
      EXPECT_EQ(OnlyBox().text, "CreateFile: The file exists.\r\n");
    } else {
      // Failures the run does not examine change neither status nor box.
      EXPECT_EQ(status, baselineStatus);
      ASSERT_EQ(sim::MessageBoxes().size(), baselineBoxes.size());
      if (!baselineBoxes.empty()) {
        EXPECT_EQ(OnlyBox().caption, baselineBoxes.front().caption);
      }
    }

    switch (GetParam().start) {
      case Start::FilePresent:
        EXPECT_EQ(ReadFile(CatalogPath()),
                  (std::vector<unsigned char>{'p', 'r', 'e', 's', 'e', 'n', 't'}));
        break;
      case Start::FileMissing:
      case Start::DiskFull:
        if (call == sim::Call::DeleteFileA) {
          // The one loss the run cannot prevent: the partial file could not
          // be removed. It is still reported as a failed write.
          EXPECT_EQ(OnlyBox().text, "WriteFile: There is not enough space on the disk.\r\n");
        } else if (status == 0) {
          EXPECT_EQ(ReadFile(CatalogPath()), DefaultImage());
        } else {
          EXPECT_FALSE(std::filesystem::exists(CatalogPath())) << "a partial catalog was left";
        }
        break;
    }
    EXPECT_EQ(sim::OpenHandles(), 0);
    EXPECT_EQ(sim::LiveAllocations(), 0);
    EXPECT_EQ(sim::BadFrees(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Starts, FaultSweepTest,
                         ::testing::Values(Scenario{"file_missing", Start::FileMissing},
                                           Scenario{"file_present", Start::FilePresent},
                                           Scenario{"disk_full", Start::DiskFull}),
                         CaseName());

struct WriteCase {
  const char* name;
  DWORD maxBytes;
  DWORD errorCode;
  const char* text;
};

class FailedWriteTest : public SimulatedRun, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(FailedWriteTest, RemovesThePartialFileThenReports) {
  sim::LimitWrite(GetParam().maxBytes, GetParam().errorCode);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(OnlyBox().caption, "Error");
  EXPECT_EQ(OnlyBox().text, GetParam().text);
  EXPECT_EQ(sim::WriteFileCounts(), std::vector<DWORD>{15300});
  EXPECT_FALSE(std::filesystem::exists(CatalogPath()));

  // The next run finds nothing and writes the catalog.
  sim::Reset(root_);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ReadFile(CatalogPath()), DefaultImage());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedWriteTest,
    ::testing::Values(WriteCase{"disk_full", 4096, ERROR_DISK_FULL,
                                "WriteFile: There is not enough space on the disk.\r\n"},
                      WriteCase{"nothing_written", 0, ERROR_DISK_FULL,
                                "WriteFile: There is not enough space on the disk.\r\n"},
                      WriteCase{"short_count_reported_as_success", 15299, 0,
                                "WriteFile: The system cannot write to the specified device.\r\n"}),
    CaseName());

}  // namespace
