// Every platform call of a run that can fail, made to fail in turn, once
// (transient) and from then on (persistent, like a disk that stays full): for
// each faulted run, the status, the box the user sees and what is left at the
// catalog path and of the work file, including the calls whose failure the run
// does not report. The catalog path never holds a part of the image that the
// run wrote, and a file that was there is replaced only by the whole image.
// Each scenario lists the calls it must sweep, so a sweep that skips a call,
// or that sweeps nothing, fails. Every box's text begins with a row of the
// tool's table of texts.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "log_only_calls.h"
#include "simulated_run.h"
#include "tool_text_fixed_part.h"

namespace {

enum class Start { FileMissing, FilePresent, Residue, DiskFull };

constexpr std::size_t ResidueSize = 8192;

// What a run leaves at the catalog path. Only WorkFileStays leaves a work file.
// The same is expected whether the fault is transient or persistent.
enum class Left {
  Nothing,
  Image,      // the whole default image
  Untouched,  // the file that was there before the run (present or residue), as it was
  // Nothing at the catalog path; the work file, holding the 4096 bytes a full
  // disk took, could not be removed: the next run replaces it.
  WorkFileStays,
};

struct Result {
  int status;
  const char* box;  // the "Error" box's text; nullptr when no box is asked for
  bool box_shown;   // false when the box itself failed: the user sees nothing
  Left left;
};

struct SweptCall {
  sim::Call call;
  int nth = 1;  // which use of the call, in the good run
  Result result;
};

struct Scenario {
  const char* name;
  Start start;
  Result good_run;
  std::vector<SweptCall> sweep;  // in the order of the good run
};
void PrintTo(const Scenario& scenario, std::ostream* out) {
  *out << scenario.name;
}

constexpr const char* DiskFull = "WriteFile: There is not enough space on the disk.\r\n";

// A run that the user sees end well: status 0 and no box.
constexpr Result Succeeds(Left left) {
  return {.status = 0, .box = nullptr, .box_shown = false, .left = left};
}

// A failure that the "Error" box reports with this text.
constexpr Result Reported(const char* box, Left left) {
  return {.status = 1, .box = box, .box_shown = true, .left = left};
}

const Scenario Scenarios[] = {
    {.name = "file_missing",
     .start = Start::FileMissing,
     .good_run = Succeeds(Left::Image),
     .sweep =
         {
             {.call = sim::Call::GetVersionExA,
              .result = Reported("GetVersionEx: Access is denied.\r\n", Left::Nothing)},
             {.call = sim::Call::GetWindowsDirectoryA,
              .result = Reported("GetWindowsDirectory: Access is denied.\r\n", Left::Nothing)},
             // Nothing is seen at the path, as before: the work file goes ahead.
             {.call = sim::Call::GetFileAttributesA, .result = Succeeds(Left::Image)},
             {.call = sim::Call::CreateFileA,
              .result = Reported("CreateFile: Access is denied.\r\n", Left::Nothing)},
             {.call = sim::Call::WriteFile,
              .result = Reported("WriteFile: Access is denied.\r\n", Left::Nothing)},
             {.call = sim::Call::FlushFileBuffers,
              .result = Reported("FlushFileBuffers: Access is denied.\r\n", Left::Nothing)},
             // The image is on the disk; the close's result is not examined.
             {.call = sim::Call::CloseHandle, .result = Succeeds(Left::Image)},
             {.call = sim::Call::MoveFileExA,
              .result = Reported("MoveFileEx: Access is denied.\r\n", Left::Nothing)},
         }},
    {.name = "file_present",
     .start = Start::FilePresent,
     .good_run = Succeeds(Left::Untouched),
     .sweep =
         {
             {.call = sim::Call::GetVersionExA,
              .result = Reported("GetVersionEx: Access is denied.\r\n", Left::Untouched)},
             {.call = sim::Call::GetWindowsDirectoryA,
              .result = Reported("GetWindowsDirectory: Access is denied.\r\n", Left::Untouched)},
             // Present but unseen: the rename refuses to replace it.
             {.call = sim::Call::GetFileAttributesA,
              .result =
                  Reported("MoveFileEx: Cannot create a file when that file already exists.\r\n",
                           Left::Untouched)},
             // Not opened or not read: left alone all the same.
             {.call = sim::Call::CreateFileA, .result = Succeeds(Left::Untouched)},
             {.call = sim::Call::ReadFile, .result = Succeeds(Left::Untouched)},
             {.call = sim::Call::CloseHandle, .result = Succeeds(Left::Untouched)},
         }},
    {.name = "residue",
     .start = Start::Residue,
     .good_run = Succeeds(Left::Image),
     .sweep =
         {
             {.call = sim::Call::GetVersionExA,
              .result = Reported("GetVersionEx: Access is denied.\r\n", Left::Untouched)},
             {.call = sim::Call::GetWindowsDirectoryA,
              .result = Reported("GetWindowsDirectory: Access is denied.\r\n", Left::Untouched)},
             // Unseen, the residue is not replaced: the rename refuses.
             {.call = sim::Call::GetFileAttributesA,
              .result =
                  Reported("MoveFileEx: Cannot create a file when that file already exists.\r\n",
                           Left::Untouched)},
             // A file that cannot be opened or read is left alone.
             {.call = sim::Call::CreateFileA, .result = Succeeds(Left::Untouched)},
             {.call = sim::Call::ReadFile, .result = Succeeds(Left::Untouched)},
             {.call = sim::Call::ReadFile, .nth = 2, .result = Succeeds(Left::Untouched)},
             {.call = sim::Call::ReadFile, .nth = 3, .result = Succeeds(Left::Untouched)},
             {.call = sim::Call::ReadFile, .nth = 4, .result = Succeeds(Left::Untouched)},
             {.call = sim::Call::ReadFile, .nth = 5, .result = Succeeds(Left::Untouched)},
             {.call = sim::Call::CreateFileA,
              .nth = 2,
              .result = Reported("CreateFile: Access is denied.\r\n", Left::Untouched)},
             {.call = sim::Call::WriteFile,
              .result = Reported("WriteFile: Access is denied.\r\n", Left::Untouched)},
             {.call = sim::Call::FlushFileBuffers,
              .result = Reported("FlushFileBuffers: Access is denied.\r\n", Left::Untouched)},
             // The closes' results are not examined; either releases its handle.
             {.call = sim::Call::CloseHandle, .result = Succeeds(Left::Image)},
             {.call = sim::Call::CloseHandle, .nth = 2, .result = Succeeds(Left::Image)},
             {.call = sim::Call::MoveFileExA,
              .result = Reported("MoveFileEx: Access is denied.\r\n", Left::Untouched)},
         }},
    {.name = "disk_full",
     .start = Start::DiskFull,
     .good_run = Reported(DiskFull, Left::Nothing),
     .sweep =
         {
             {.call = sim::Call::GetVersionExA,
              .result = Reported("GetVersionEx: Access is denied.\r\n", Left::Nothing)},
             {.call = sim::Call::GetWindowsDirectoryA,
              .result = Reported("GetWindowsDirectory: Access is denied.\r\n", Left::Nothing)},
             {.call = sim::Call::GetFileAttributesA, .result = Reported(DiskFull, Left::Nothing)},
             {.call = sim::Call::CreateFileA,
              .result = Reported("CreateFile: Access is denied.\r\n", Left::Nothing)},
             // Failed before a byte was written.
             {.call = sim::Call::WriteFile,
              .result = Reported("WriteFile: Access is denied.\r\n", Left::Nothing)},
             // A failing close still releases the handle, so the delete succeeds.
             {.call = sim::Call::CloseHandle, .result = Reported(DiskFull, Left::Nothing)},
             // The work file stays, but the catalog path is empty. The box still
             // names the write.
             {.call = sim::Call::DeleteFileA, .result = Reported(DiskFull, Left::WorkFileStays)},
             // No system text: the box names the code.
             {.call = sim::Call::FormatMessageA,
              .result = Reported("WriteFile: error 112", Left::Nothing)},
             // The box cannot be shown: the status is the only sign of the failure.
             {.call = sim::Call::MessageBoxA,
              .result = {.status = 1, .box = DiskFull, .box_shown = false, .left = Left::Nothing}},
         }},
};

class FaultSweepTest : public SimulatedRun, public ::testing::WithParamInterface<Scenario> {
 protected:
  void Prepare() {
    sim::Reset(root);
    std::filesystem::remove(CatalogPath());
    std::filesystem::remove(WorkPath());
    if (GetParam().start == Start::FilePresent) WriteHostFile(CatalogPath(), "present");
    if (GetParam().start == Start::Residue) WriteHostFile(CatalogPath(), ImagePrefix(ResidueSize));
    if (GetParam().start == Start::DiskFull) sim::LimitWrite(4096, ERROR_DISK_FULL);
  }

  void ExpectResult(const Result& expected, int status) {
    EXPECT_EQ(status, expected.status);
    const auto& boxes = sim::MessageBoxes();
    if (expected.box == nullptr) {
      EXPECT_TRUE(boxes.empty()) << "box: " << boxes.front().text;
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].caption, "Error");
      EXPECT_EQ(boxes[0].text, expected.box);
      EXPECT_TRUE(BeginsWithAToolText(boxes[0].text)) << "not in the table of texts";
      EXPECT_EQ(boxes[0].type, 0x10u);
      EXPECT_EQ(boxes[0].shown, expected.box_shown);
    }

    const std::vector<unsigned char> image = DefaultImage();
    switch (expected.left) {
      case Left::Nothing:
        EXPECT_FALSE(std::filesystem::exists(CatalogPath())) << "something was left";
        break;
      case Left::Image:
        EXPECT_EQ(ReadHostFile(CatalogPath()), image);
        break;
      case Left::Untouched:
        EXPECT_EQ(AsText(ReadHostFile(CatalogPath())),
                  GetParam().start == Start::Residue ? ImagePrefix(ResidueSize) : "present");
        break;
      case Left::WorkFileStays:
        EXPECT_FALSE(std::filesystem::exists(CatalogPath())) << "something was left";
        EXPECT_EQ(ReadHostFile(WorkPath()),
                  std::vector<unsigned char>(image.begin(), image.begin() + 4096));
        break;
    }
    if (expected.left != Left::WorkFileStays) {
      EXPECT_FALSE(std::filesystem::exists(WorkPath())) << "a work file was left";
    }
    EXPECT_EQ(sim::OpenHandles(), 0);
    EXPECT_EQ(sim::LiveAllocations(), 0);
    EXPECT_EQ(sim::BadFrees(), 0);
  }
};

TEST_P(FaultSweepTest, EachCallFailingInTurnLosesNothing) {
  const std::vector<SweptCall>& sweep = GetParam().sweep;
  Prepare();
  {
    SCOPED_TRACE("the run without a fault");
    ExpectResult(GetParam().good_run, Run());
  }
  const std::vector<sim::Call> good_run_calls = sim::Calls();

  std::map<sim::Call, int> uses;
  std::size_t swept = 0;
  for (const sim::Call call : good_run_calls) {
    const int nth = ++uses[call];
    if (!sim::CanFail(call)) continue;
    ASSERT_LT(swept, sweep.size())
        << "a call the scenario does not list: " << sim::CallName(call) << " use " << nth;
    const SweptCall& expected = sweep[swept++];
    ASSERT_EQ(sim::CallName(call), sim::CallName(expected.call));
    ASSERT_EQ(nth, expected.nth);

    for (const bool persistent : {false, true}) {
      Prepare();
      SCOPED_TRACE(FailUse(call, nth, persistent));
      ExpectResult(expected.result, Run());
    }
  }
  EXPECT_EQ(swept, sweep.size()) << "calls of the good run failed in turn";
}

INSTANTIATE_TEST_SUITE_P(Starts, FaultSweepTest, ::testing::ValuesIn(Scenarios), CaseName());

TEST(FaultSweepScenarios, TogetherSweepEveryCallThatCanFail) {
  // The calls that only a run with /log makes are swept with the log's tests
  // (run_log_test.cpp).
  std::set<std::string_view> swept;
  for (const LogOnlyCall& log_only : LogOnlyCalls) swept.insert(sim::CallName(log_only.call));
  for (const Scenario& scenario : Scenarios) {
    for (const SweptCall& s : scenario.sweep) swept.insert(sim::CallName(s.call));
  }
  std::set<std::string_view> can_fail;
  for (const sim::CallInfo& call : sim::CallTable) {
    if (call.failure == sim::Failure::Fails) can_fail.insert(call.name);
  }
  EXPECT_EQ(swept, can_fail);
}

struct WriteCase {
  const char* name;
  DWORD max_bytes;
  DWORD error_code;
  const char* text;
};
void PrintTo(const WriteCase& c, std::ostream* out) {
  *out << c.name;
}

class FailedWriteTest : public SimulatedRun, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(FailedWriteTest, RemovesThePartialFileThenReports) {
  sim::LimitWrite(GetParam().max_bytes, GetParam().error_code);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(OnlyBox().caption, "Error");
  EXPECT_EQ(OnlyBox().text, GetParam().text);
  EXPECT_EQ(sim::WriteFileCounts(), std::vector<DWORD>{15300});
  EXPECT_EQ(sim::CallCount(sim::Call::MoveFileExA), 0);
  EXPECT_FALSE(std::filesystem::exists(CatalogPath()));
  EXPECT_FALSE(std::filesystem::exists(WorkPath()));

  // The next run finds nothing and writes the catalog.
  sim::Reset(root);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ReadHostFile(CatalogPath()), DefaultImage());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedWriteTest,
    ::testing::Values(
        WriteCase{.name = "disk_full",
                  .max_bytes = 4096,
                  .error_code = ERROR_DISK_FULL,
                  .text = "WriteFile: There is not enough space on the disk.\r\n"},
        WriteCase{.name = "nothing_written",
                  .max_bytes = 0,
                  .error_code = ERROR_DISK_FULL,
                  .text = "WriteFile: There is not enough space on the disk.\r\n"},
        WriteCase{.name = "short_count_reported_as_success",
                  .max_bytes = 15299,
                  .error_code = 0,
                  .text = "WriteFile: The system cannot write to the specified device.\r\n"}),
    CaseName());

}  // namespace
