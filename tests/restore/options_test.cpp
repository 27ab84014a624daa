// The options of a run on the simulated Windows: /quiet keeps every box from
// the screen and changes nothing else, /log appends the run's one line, whole
// or not at all, and a command line that is not understood changes nothing.

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "log_only_calls.h"
#include "restore/log_backoff.h"
#include "simulated_run.h"

namespace {

constexpr char LogPath[] = "C:\\logs\\catalog.log";
constexpr char LinePrefix[] = "2026-12-03T07:05:09+00:00\tSIMULATED\t";

class OptionsTest : public SimulatedRun {
 protected:
  void SetUp() override {
    SimulatedRun::SetUp();
    std::filesystem::create_directories(sim::HostPath("C:\\logs"));
  }

  static int RunWith(std::string command_line) {
    return WinMain(nullptr, nullptr, command_line.data(), 10);
  }

  static std::string Log() {
    const std::vector<unsigned char> bytes = ReadHostFile(sim::HostPath(LogPath));
    return {bytes.begin(), bytes.end()};
  }
};

// What a run does to the machine: how it starts, and what its line says.
struct MachineCase {
  const char* name;
  void (*prepare)(const std::filesystem::path& catalog);
  std::string line;  // after the time and the computer name
};
void PrintTo(const MachineCase& c, std::ostream* out) {
  *out << c.name;
}

void Nothing(const std::filesystem::path&) {}
void EmptyFile(const std::filesystem::path& catalog) {
  std::ofstream{catalog};
}
void ForeignFile(const std::filesystem::path& catalog) {
  std::ofstream{catalog} << "kept by hand";
}
void NoRegistration(const std::filesystem::path& catalog) {
  std::filesystem::remove(catalog.parent_path());
}
void ServicePack2(const std::filesystem::path&) {
  sim::SetVersion(VER_PLATFORM_WIN32_NT, 5, 0, "Service Pack 2");
}
void Windows98(const std::filesystem::path&) {
  sim::SetVersion(VER_PLATFORM_WIN32_WINDOWS, 4, 10, " A ");
}
void VersionQueryFails(const std::filesystem::path&) {
  sim::FailCall(sim::Call::GetVersionExA, 1, ERROR_ACCESS_DENIED);
}

const MachineCase Machines[] = {
    {.name = "missing_file_created",
     .prepare = Nothing,
     .line = "2\t5.0\tService Pack 1\tcreated\t0\t\r\n"},
    {.name = "empty_file_completed",
     .prepare = EmptyFile,
     .line = "2\t5.0\tService Pack 1\tcompleted\t0\tpartial catalog of 0 bytes completed\r\n"},
    {.name = "foreign_file_present",
     .prepare = ForeignFile,
     .line = "2\t5.0\tService Pack 1\tpresent\t0\t\r\n"},
    {.name = "no_registration_folder",
     .prepare = NoRegistration,
     .line = "2\t5.0\tService Pack 1\terror\t1\tCreateFile: The system cannot find the path "
             "specified.\r\n"},
    {.name = "service_pack_2",
     .prepare = ServicePack2,
     .line = "2\t5.0\tService Pack 2\tnot-target\t1\tPlatformId = 2 Version = 5.0 szCSDVersion = "
             "Service Pack 2\r\n"},
    {.name = "windows_98",
     .prepare = Windows98,
     .line = "1\t4.10\t A \tnot-target\t1\tPlatformId = 1 Version = 4.10 szCSDVersion =  A \r\n"},
    {.name = "version_query_fails",
     .prepare = VersionQueryFails,
     .line = "\t\t\terror\t1\tGetVersionEx: Access is denied.\r\n"},
};

class MachineTest : public OptionsTest, public ::testing::WithParamInterface<MachineCase> {
 protected:
  // The run without options: its status, boxes and the catalog it leaves.
  struct Result {
    int status;
    std::vector<sim::MessageBoxShown> boxes;
    bool catalog_exists;
    std::vector<unsigned char> catalog;
  };

  Result Baseline(const std::string& command_line) {
    sim::Reset(root);
    std::filesystem::remove_all(sim::HostPath("C:\\WINNT\\Registration"));
    std::filesystem::create_directories(sim::HostPath("C:\\WINNT\\Registration"));
    std::filesystem::remove(sim::HostPath(LogPath));
    GetParam().prepare(CatalogPath());
    const int status = RunWith(command_line);
    return {status, sim::MessageBoxes(), std::filesystem::exists(CatalogPath()),
            ReadHostFile(CatalogPath())};
  }
};

TEST_P(MachineTest, QuietLogsWhatTheBoxWouldHaveSaidAndChangesNothingElse) {
  const Result plain = Baseline("");
  const Result logged = Baseline(std::string("/log:") + LogPath);
  EXPECT_EQ(Log(), LinePrefix + GetParam().line);
  const Result quiet = Baseline(std::string("/quiet /log ") + LogPath);
  EXPECT_EQ(Log(), LinePrefix + GetParam().line);

  for (const Result* r : {&logged, &quiet}) {
    EXPECT_EQ(r->status, plain.status);
    EXPECT_EQ(r->catalog_exists, plain.catalog_exists);
    EXPECT_EQ(r->catalog, plain.catalog);
  }
  ASSERT_EQ(logged.boxes.size(), plain.boxes.size());
  for (std::size_t i = 0; i < plain.boxes.size(); ++i) {
    EXPECT_EQ(logged.boxes[i].text, plain.boxes[i].text);
    EXPECT_EQ(logged.boxes[i].caption, plain.boxes[i].caption);
    EXPECT_EQ(logged.boxes[i].type, plain.boxes[i].type);
  }
  EXPECT_TRUE(quiet.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Machines, MachineTest, ::testing::ValuesIn(Machines), CaseName());

TEST_F(OptionsTest, LinesAreAppendedBehindWhatIsThere) {
  WriteHostFile(sim::HostPath(LogPath), "earlier line\r\n");
  ASSERT_EQ(RunWith(std::string("/q /log:") + LogPath), 0);
  ASSERT_EQ(RunWith(std::string("/q /log:") + LogPath), 0);
  EXPECT_EQ(Log(), std::string("earlier line\r\n") + LinePrefix +
                       "2\t5.0\tService Pack 1\tcreated\t0\t\r\n" + LinePrefix +
                       "2\t5.0\tService Pack 1\tpresent\t0\t\r\n");
}

TEST_F(OptionsTest, LogOnAShareWithBlanksInItsName) {
  std::filesystem::create_directories(sim::HostPath("\\\\server\\share\\repair logs"));
  sim::SetComputerName("PC-0042");
  ASSERT_EQ(RunWith("/quiet /log \"\\\\server\\share\\repair logs\\catalog.log\""), 0);
  const std::vector<unsigned char> bytes =
      ReadHostFile(sim::HostPath("\\\\server\\share\\repair logs\\catalog.log"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "2026-12-03T07:05:09+00:00\tPC-0042\t2\t5.0\tService Pack 1\tcreated\t0\t\r\n");
}

// A command line that is not understood: the usage, and nothing else.
struct UsageCase {
  const char* name;
  const char* command_line;
  int status;
  std::string box;  // empty: none
  UINT icon;
  std::string line;  // empty: no log
};
void PrintTo(const UsageCase& c, std::ostream* out) {
  *out << c.name;
}

const std::string Usage =
    "catalog-restore [/verify] [/quiet] [/log:FILE]\r\n/verify\tonly look; status 2 if a repair "
    "is due\r\n/quiet\tshow no box\r\n/log:FILE\tappend a line for "
    "this run to FILE\r\n/log:FOLDER\\\tappend it to FOLDER\\<computer name>.log";

const UsageCase UsageCases[] = {
    {.name = "help",
     .command_line = "/?",
     .status = 0,
     .box = Usage,
     .icon = MB_ICONINFORMATION,
     .line = ""},
    {.name = "help_quiet_logged",
     .command_line = "-h /q /log:C:\\logs\\catalog.log",
     .status = 0,
     .box = "",
     .icon = 0,
     .line = "\t\t\tusage\t0\t\r\n"},
    {.name = "unknown_option",
     .command_line = "/force",
     .status = 1,
     .box = "Not understood: \"/force\"\r\nNothing changed.\r\n\r\n" + Usage,
     .icon = MB_ICONERROR,
     .line = ""},
    {.name = "unknown_option_logged",
     .command_line = "/log:C:\\logs\\catalog.log /force",
     .status = 1,
     .box = "Not understood: \"/force\"\r\nNothing changed.\r\n\r\n" + Usage,
     .icon = MB_ICONERROR,
     .line = "\t\t\tusage\t1\tNot understood: \"/force\"\r\n"},
    {.name = "unknown_option_quiet_logged",
     .command_line = "/x /quiet /log:C:\\logs\\catalog.log",
     .status = 1,
     .box = "",
     .icon = 0,
     .line = "\t\t\tusage\t1\tNot understood: \"/x\"\r\n"},
    {.name = "log_without_name",
     .command_line = "/quiet /log",
     .status = 1,
     .box = "",
     .icon = 0,
     .line = ""},
    {.name = "log_twice",
     .command_line = "/log:C:\\logs\\catalog.log /log:C:\\logs\\other.log",
     .status = 1,
     .box = "Second log: /log:C:\\logs\\other.log\r\nNothing changed.\r\n\r\n" + Usage,
     .icon = MB_ICONERROR,
     .line = "\t\t\tusage\t1\tSecond log: /log:C:\\logs\\other.log\r\n"},
};

class UsageTest : public OptionsTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageTest, ShowsTheUsageAndTouchesNoCatalog) {
  const UsageCase& c = GetParam();
  EXPECT_EQ(RunWith(c.command_line), c.status);
  EXPECT_EQ(sim::CallCount(sim::Call::GetVersionExA), 0);
  EXPECT_FALSE(std::filesystem::exists(CatalogPath()));
  if (c.box.empty()) {
    EXPECT_TRUE(sim::MessageBoxes().empty());
  } else {
    EXPECT_EQ(OnlyBox().caption, "Usage");
    EXPECT_EQ(OnlyBox().text, c.box);
    EXPECT_EQ(OnlyBox().type, MB_OK | c.icon);
  }
  if (c.line.empty()) {
    EXPECT_FALSE(std::filesystem::exists(sim::HostPath(LogPath)));
  } else {
    EXPECT_EQ(Log(), LinePrefix + c.line);
  }
}

INSTANTIATE_TEST_SUITE_P(CommandLines, UsageTest, ::testing::ValuesIn(UsageCases), CaseName());

// Another machine holding the log: the run waits and tries again.
TEST_F(OptionsTest, BusyLogIsRetriedUntilItIsFree) {
  for (int nth = 1; nth <= 3; ++nth)
    sim::FailCall(sim::Call::CreateFileA, nth + 1, ERROR_SHARING_VIOLATION);
  sim::FailCall(sim::Call::LockFile, 1, ERROR_LOCK_VIOLATION);
  ASSERT_EQ(RunWith(std::string("/quiet /log:") + LogPath), 0);
  EXPECT_EQ(Log(), LinePrefix + std::string("2\t5.0\tService Pack 1\tcreated\t0\t\r\n"));
  EXPECT_EQ(sim::CallCount(sim::Call::Sleep), 4);
  EXPECT_EQ(sim::CallCount(sim::Call::UnlockFile), 1);
}

TEST_F(OptionsTest, LogBusyForHalfAMinuteIsGivenUpWithoutChangingTheOutcome) {
  WriteHostFile(sim::HostPath(LogPath), "kept\r\n");
  WriteHostFile(CatalogPath(), "present");
  for (int nth = 1; nth <= 1000; ++nth) {
    sim::FailCall(sim::Call::CreateFileA, nth, ERROR_SHARING_VIOLATION);
  }
  EXPECT_EQ(RunWith(std::string("/log:") + LogPath), 0);
  // Given up once half a minute has passed, within one longest pause after.
  EXPECT_GE(sim::SleptMilliseconds(), LogWaitBudget);
  EXPECT_LE(sim::SleptMilliseconds(), LogWaitBudget + BackoffCap);
  EXPECT_EQ(Log(), "kept\r\n");
  EXPECT_EQ(OnlyBox().caption, "Log");
  EXPECT_EQ(OnlyBox().text,
            "Log not written; the exit status stands.\r\nC:\\logs\\catalog.log\r\nCreateFile: The "
            "process cannot access the file because it is being used by another process.\r\n");
}

TEST_F(OptionsTest, LogInAMissingFolderIsToldUnlessQuiet) {
  const std::string command_line = "/log:C:\\nowhere\\catalog.log";
  EXPECT_EQ(RunWith(command_line), 0);
  EXPECT_EQ(OnlyBox().text,
            "Log not written; the exit status stands.\r\nC:\\nowhere\\catalog.log\r\n"
            "CreateFile: The system cannot find the path specified.\r\n");
  EXPECT_EQ(ReadHostFile(CatalogPath()), DefaultImage());

  sim::Reset(root);
  EXPECT_EQ(RunWith("/quiet " + command_line), 0);
  EXPECT_TRUE(sim::MessageBoxes().empty());
}

// Every call of a logged run failing in turn, once and from then on: the
// catalog and the status are what the run without a log gives, and the log
// gains the whole line or nothing.
TEST_F(OptionsTest, EachCallFailingInTurnLeavesTheLogWholeOrUnchanged) {
  const std::string before = "earlier line\r\n";
  const std::string command_line = std::string("/quiet /log:") + LogPath;
  auto prepare = [&] {
    sim::Reset(root);
    std::filesystem::remove(CatalogPath());
    WriteHostFile(sim::HostPath(LogPath), before);
    sim::LimitWrite(0xFFFFFFFF, 0);
  };
  prepare();
  ASSERT_EQ(RunWith(command_line), 0);
  const std::vector<sim::Call> calls = sim::Calls();

  std::map<sim::Call, int> uses;
  std::set<std::string_view> swept;
  for (const sim::Call call : calls) {
    const int nth = ++uses[call];
    if (!sim::CanFail(call)) continue;
    swept.insert(sim::CallName(call));
    for (const bool persistent : {false, true}) {
      prepare();
      SCOPED_TRACE(FailUse(call, nth, persistent));
      const int status = RunWith(command_line);
      const bool catalog_whole = ReadHostFile(CatalogPath()) == DefaultImage();
      EXPECT_TRUE(catalog_whole || !std::filesystem::exists(CatalogPath()));
      EXPECT_EQ(status, catalog_whole ? 0 : 1);
      EXPECT_TRUE(sim::MessageBoxes().empty());
      const std::string log = Log();
      const std::string added = log.substr(std::min(log.size(), before.size()));
      EXPECT_EQ(log.substr(0, before.size()), before);
      if (!added.empty()) {
        EXPECT_EQ(added.find("\r\n"), added.size() - 2) << "one whole line: " << added;
        EXPECT_NE(added.find(status == 0 ? "\tcreated\t0\t" : "\terror\t1\t"), std::string::npos)
            << added;
      }
    }
  }
  // A call made only after a short write is failed by the short writes' tests
  // below, never here: the run that this sweep follows writes its line whole.
  for (const LogOnlyCall& log_only : LogOnlyCalls) {
    EXPECT_EQ(swept.count(sim::CallName(log_only.call)), log_only.after_a_short_write ? 0u : 1u)
        << sim::CallName(log_only.call);
  }
}

TEST_F(OptionsTest, AFailedOrShortLogWriteIsCutOffAndTheBoxNamesTheWrite) {
  WriteHostFile(CatalogPath(), "present");
  WriteHostFile(sim::HostPath(LogPath), "earlier line\r\n");
  for (const DWORD error : {DWORD{ERROR_DISK_FULL}, DWORD{0}}) {
    SCOPED_TRACE(error);
    sim::Reset(root);
    sim::LimitWrite(10, error);
    EXPECT_EQ(RunWith(std::string("/log:") + LogPath), 0);
    EXPECT_EQ(Log(), "earlier line\r\n");
    EXPECT_EQ(OnlyBox().caption, "Log");
    EXPECT_NE(OnlyBox().text.find(error == 0 ? "WriteFile: The system cannot write"
                                             : "WriteFile: There is not enough space"),
              std::string::npos)
        << OnlyBox().text;
  }
}

// When the cut fails too (the move back to the old end, or the cut itself),
// the log may keep a part of the line: the run still ends as it would have,
// and the "Log" box says so rather than that nothing was written.
TEST_F(OptionsTest, AShortWriteThatCannotBeCutOffIsSaidToLeaveAPart) {
  constexpr sim::Call Cuts[] = {sim::Call::SetFilePointer, sim::Call::SetEndOfFile};
  for (const LogOnlyCall& log_only : LogOnlyCalls) {
    if (!log_only.after_a_short_write) continue;
    EXPECT_NE(std::find(std::begin(Cuts), std::end(Cuts), log_only.call), std::end(Cuts))
        << sim::CallName(log_only.call) << " is not failed here";
  }
  for (const sim::Call cut : Cuts) {
    SCOPED_TRACE(sim::CallName(cut));
    sim::Reset(root);
    WriteHostFile(CatalogPath(), "present");
    WriteHostFile(sim::HostPath(LogPath), "earlier line\r\n");
    sim::LimitWrite(10, ERROR_DISK_FULL);
    // The first SetFilePointer finds the end; the second moves back to it.
    sim::FailCall(cut, cut == sim::Call::SetFilePointer ? 2 : 1, ERROR_ACCESS_DENIED);
    EXPECT_EQ(RunWith(std::string("/log:") + LogPath), 0);
    EXPECT_EQ(Log().substr(0, 14), "earlier line\r\n");
    EXPECT_EQ(Log().size(), 14u + 10u) << "the part that went in stays";
    EXPECT_EQ(OnlyBox().caption, "Log");
    EXPECT_EQ(OnlyBox().text,
              "Log not written, but a part of the line may be left at its end; the exit status "
              "stands.\r\nC:\\logs\\catalog.log\r\nWriteFile: There is not enough space on the "
              "disk.\r\n");
  }
}

}  // namespace
