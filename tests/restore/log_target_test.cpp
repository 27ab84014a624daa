// Where /log puts the run's line: a name that ends in a backslash or a slash,
// or that names an existing folder, stands for <COMPUTERNAME>.log in that
// folder; any other name is the log file itself. A folder that does not exist
// is not made: the "Log" box says so, and the status stands.

#include <string>
#include <vector>

#include "simulated_run.h"

namespace {

constexpr char Line[] =
    "2026-12-03T07:05:09+00:00\tPC-0042\t2\t5.0\tService Pack 1\tcreated\t0\t\r\n";

struct TargetCase {
  const char* name;
  const char* log;                  // as /log names it
  const char* file = nullptr;       // the file that gets the line; nullptr when none may
  const char* box_start = nullptr;  // the "Log" box's text starts so; nullptr: no box
};
void PrintTo(const TargetCase& c, std::ostream* out) {
  *out << c.name;
}

const TargetCase TargetCases[] = {
    {.name = "folder_with_backslash", .log = "C:\\logs\\", .file = "C:\\logs\\PC-0042.log"},
    {.name = "folder_with_slash", .log = "C:\\logs/", .file = "C:\\logs\\PC-0042.log"},
    {.name = "existing_folder_without_separator",
     .log = "C:\\logs",
     .file = "C:\\logs\\PC-0042.log"},
    {.name = "unc_folder",
     .log = "\\\\server\\share\\logs\\",
     .file = "\\\\server\\share\\logs\\PC-0042.log"},
    {.name = "file", .log = "C:\\logs\\catalog.log", .file = "C:\\logs\\catalog.log"},
    {.name = "file_in_unc_folder",
     .log = "\\\\server\\share\\logs\\catalog.log",
     .file = "\\\\server\\share\\logs\\catalog.log"},
    {.name = "file_with_blanks_in_unc_folder",
     .log = "\\\\server\\share\\logs\\repair logs.log",
     .file = "\\\\server\\share\\logs\\repair logs.log"},
    {.name = "missing_folder",
     .log = "C:\\missing\\",
     .box_start =
         "Log not written; the exit status stands.\r\nC:\\missing\\PC-0042.log\r\nCreateFile: The "
         "system cannot find the path specified.\r\n"},
    {.name = "file_in_missing_folder",
     .log = "C:\\missing\\catalog.log",
     .box_start =
         "Log not written; the exit status stands.\r\nC:\\missing\\catalog.log\r\nCreateFile: The "
         "system cannot find the path specified.\r\n"},
    // The closing slash alone says "folder": nothing there to ask.
    {.name = "missing_folder_with_slash",
     .log = "C:\\missing/",
     .box_start =
         "Log not written; the exit status stands.\r\nC:\\missing/PC-0042.log\r\nCreateFile: The "
         "system cannot find the path specified.\r\n"},
    {.name = "folder_name_too_long",
     .log = nullptr,
     .box_start = "Log not written; the exit status stands.\r\nC:\\logs\\"},
};

class LogTargetTest : public SimulatedRun, public ::testing::WithParamInterface<TargetCase> {
 protected:
  void SetUp() override {
    SimulatedRun::SetUp();
    sim::SetComputerName("PC-0042");
    std::filesystem::create_directories(sim::HostPath("C:\\logs"));
    std::filesystem::create_directories(sim::HostPath("\\\\server\\share\\logs"));
  }

  // Every file below the drives' root but the catalog: where a line could go.
  std::vector<std::filesystem::path> LogFiles() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.is_regular_file() && entry.path() != CatalogPath()) files.push_back(entry.path());
    }
    return files;
  }
};

TEST_P(LogTargetTest, TheLineGoesToTheFileOrToTheMachinesFileInTheFolder) {
  const TargetCase& c = GetParam();
  // A folder name that leaves no room for "\PC-0042.log" within MAX_PATH.
  std::string log = c.log != nullptr ? c.log : "C:\\logs\\" + std::string(240, 'f') + "\\";
  if (c.log == nullptr) std::filesystem::create_directories(sim::HostPath(log));
  std::string command_line = "/log:\"" + log + "\"";

  EXPECT_EQ(WinMain(nullptr, nullptr, command_line.data(), 10), 0);
  EXPECT_EQ(ReadHostFile(CatalogPath()), DefaultImage()) << "the log changes nothing else";
  if (c.file != nullptr) {
    EXPECT_TRUE(sim::MessageBoxes().empty());
    EXPECT_EQ(LogFiles(), std::vector<std::filesystem::path>{sim::HostPath(c.file)});
    EXPECT_EQ(AsText(ReadHostFile(sim::HostPath(c.file))), Line);
  } else {
    EXPECT_TRUE(LogFiles().empty()) << "no file made, and no folder";
    EXPECT_FALSE(std::filesystem::exists(sim::HostPath("C:\\missing")));
    ASSERT_EQ(OnlyBox().caption, "Log");
    EXPECT_EQ(OnlyBox().text.substr(0, std::string(c.box_start).size()), c.box_start);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, LogTargetTest, ::testing::ValuesIn(TargetCases), CaseName());

TEST_F(LogTargetTest, AFolderNeedsTheComputerName) {
  sim::FailCall(sim::Call::GetComputerNameA, 1, ERROR_ACCESS_DENIED);
  char command_line[] = "/log:C:\\logs\\";
  EXPECT_EQ(WinMain(nullptr, nullptr, command_line, 10), 0);
  EXPECT_TRUE(LogFiles().empty());
  EXPECT_EQ(OnlyBox().text,
            "Log not written; the exit status stands.\r\nC:\\logs\\\r\nGetComputerName: Access is "
            "denied.\r\n");
}

TEST_F(LogTargetTest, QuietAMissingFolderGoesUnsaid) {
  char command_line[] = "/quiet /log:C:\\missing\\";
  EXPECT_EQ(WinMain(nullptr, nullptr, command_line, 10), 0);
  EXPECT_TRUE(sim::MessageBoxes().empty());
  EXPECT_TRUE(LogFiles().empty());
  EXPECT_FALSE(std::filesystem::exists(sim::HostPath("C:\\missing")));
}

}  // namespace
