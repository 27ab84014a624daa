// The options of a run on the simulated Windows: /quiet keeps every box from
// the screen and changes nothing else, /log appends the run's one line, and a
// command line that is not understood changes nothing. The log's own tests are
// in run_log_test.cpp, log_target_test.cpp, log_share_test.cpp and
// log_backoff_test.cpp.

#include <string>
#include <vector>

#include "simulated_run.h"

namespace {

// What a run does to the machine: how it starts, and what its line says.
struct MachineCase {
  const char* name;
  // Called after the simulation is reset and the registration folder rebuilt empty, so the state
  // it sets up applies to the run that follows. Some rows ignore the catalog path and change the
  // simulated version query instead.
  void (*prepare)(const std::filesystem::path& catalog);
  std::string line;  // after the time and the computer name
};
void PrintTo(const MachineCase& c, std::ostream* out) {
  *out << c.name;
}

void Nothing(const std::filesystem::path&) {}
void EmptyFile(const std::filesystem::path& catalog) {
  // The temporary stream creates the catalog empty and closes it at the end of the statement.
  std::ofstream{catalog};
}
void ForeignFile(const std::filesystem::path& catalog) {
  std::ofstream{catalog} << "kept by hand";
}
void NoRegistration(const std::filesystem::path& catalog) {
  // Removes the registration folder; std::filesystem::remove deletes only an empty folder, and
  // Baseline has just rebuilt it empty. The run then finds no path for the catalog.
  std::filesystem::remove(catalog.parent_path());
}
void ServicePack2(const std::filesystem::path&) {
  sim::SetVersion(VER_PLATFORM_WIN32_NT, 5, 0, "Service Pack 2");
}
void Windows98(const std::filesystem::path&) {
  sim::SetVersion(VER_PLATFORM_WIN32_WINDOWS, 4, 10, " A ");
}
void VersionQueryFails(const std::filesystem::path&) {
  // Fails the first version query, so the line's platform, version and service pack fields come
  // out empty.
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

class MachineTest : public LoggedRun, public ::testing::WithParamInterface<MachineCase> {
 protected:
  // The run without options: its status, boxes and the catalog it leaves.
  struct Result {
    int status;
    std::vector<sim::MessageBoxShown> boxes;
    bool catalog_exists;
    std::vector<unsigned char> catalog;
  };

  // Each call starts afresh: the log is deleted so that Log() afterwards holds just this run's
  // line, and the registration folder holds nothing but what prepare makes.
  Result Baseline(const std::string& command_line) {
    sim::Reset(root);
    std::filesystem::remove_all(sim::HostPath("C:\\WINNT\\Registration"));
    std::filesystem::create_directories(sim::HostPath("C:\\WINNT\\Registration"));
    std::filesystem::remove(sim::HostPath(LogPath));
    GetParam().prepare(CatalogPath());
    const int status = RunWith(command_line);
    // Existence is kept apart from the bytes, so a missing catalog and an empty one can be told
    // apart.
    return {status, sim::MessageBoxes(), std::filesystem::exists(CatalogPath()),
            ReadHostFile(CatalogPath())};
  }
};

TEST_P(MachineTest, QuietLogsWhatTheBoxWouldHaveSaidAndChangesNothingElse) {
  const Result plain = Baseline("");
  const Result logged = Baseline(std::string("/log:") + LogPath);
  EXPECT_EQ(Log(), LinePrefix + GetParam().line);
  // The form with a blank instead of a colon, which the usage text lists as equal to "/log:FILE".
  const Result quiet = Baseline(std::string("/quiet /log ") + LogPath);
  EXPECT_EQ(Log(), LinePrefix + GetParam().line);

  // Neither /log nor /quiet may change the status or the catalog left behind.
  for (const Result* r : {&logged, &quiet}) {
    EXPECT_EQ(r->status, plain.status);
    EXPECT_EQ(r->catalog_exists, plain.catalog_exists);
    EXPECT_EQ(r->catalog, plain.catalog);
  }
  // A logged run shows the very boxes a plain run shows, in order; a quiet one shows none.
  ASSERT_EQ(logged.boxes.size(), plain.boxes.size());
  for (std::size_t i = 0; i < plain.boxes.size(); ++i) {
    EXPECT_EQ(logged.boxes[i].text, plain.boxes[i].text);
    EXPECT_EQ(logged.boxes[i].caption, plain.boxes[i].caption);
    EXPECT_EQ(logged.boxes[i].type, plain.boxes[i].type);
  }
  EXPECT_TRUE(quiet.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Machines, MachineTest, ::testing::ValuesIn(Machines), CaseName());

// A command line that is not understood: the usage, and nothing else.
struct UsageCase {
  const char* name;
  const char* command_line;
  int status;
  std::string box{};  // empty: none
  // Added to MB_OK for the expected box type; only read when box is not empty.
  UINT icon = 0;
  std::string line{};  // empty: no log
};
void PrintTo(const UsageCase& c, std::ostream* out) {
  *out << c.name;
}

// Every option with its short forms, then the exit statuses.
const std::string Usage =
    "catalog-restore [/verify] [/quiet] [/log:FILE]\r\n"
    "/verify\tonly look, change nothing\r\n"
    "/quiet, /q\tshow no box\r\n"
    "/log:FILE, /log FILE\tappend a line for this run to FILE\r\n"
    "/log:FOLDER\\\tappend it to FOLDER\\<computer name>.log\r\n"
    "/?, /help, /h\tshow this, change nothing\r\n"
    "Options start with / or -, in any letter case.\r\n"
    "Exit status:\r\n"
    "0\tdone or nothing to do, or the usage asked for\r\n"
    "1\tnot Windows 2000 SP1, an error, or a command line not understood\r\n"
    "2\tonly with /verify: a repair is due";

// "-h" checks the dash and a short form. log_without_name fails with status 1, writes no log and,
// being quiet, shows no box. log_twice still logs its line.
const UsageCase UsageCases[] = {
    {.name = "help", .command_line = "/?", .status = 0, .box = Usage, .icon = MB_ICONINFORMATION},
    {.name = "help_quiet_logged",
     .command_line = "-h /q /log:C:\\logs\\catalog.log",
     .status = 0,
     .line = "\t\t\tusage\t0\t\r\n"},
    {.name = "unknown_option",
     .command_line = "/force",
     .status = 1,
     .box = "Not understood: \"/force\"\r\nNothing changed.\r\n\r\n" + Usage,
     .icon = MB_ICONERROR},
    {.name = "unknown_option_logged",
     .command_line = "/log:C:\\logs\\catalog.log /force",
     .status = 1,
     .box = "Not understood: \"/force\"\r\nNothing changed.\r\n\r\n" + Usage,
     .icon = MB_ICONERROR,
     .line = "\t\t\tusage\t1\tNot understood: \"/force\"\r\n"},
    {.name = "unknown_option_quiet_logged",
     .command_line = "/x /quiet /log:C:\\logs\\catalog.log",
     .status = 1,
     .line = "\t\t\tusage\t1\tNot understood: \"/x\"\r\n"},
    {.name = "log_without_name", .command_line = "/quiet /log", .status = 1},
    {.name = "log_twice",
     .command_line = "/log:C:\\logs\\catalog.log /log:C:\\logs\\other.log",
     .status = 1,
     .box = "Second log: /log:C:\\logs\\other.log\r\nNothing changed.\r\n\r\n" + Usage,
     .icon = MB_ICONERROR,
     .line = "\t\t\tusage\t1\tSecond log: /log:C:\\logs\\other.log\r\n"},
};

class UsageTest : public LoggedRun, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageTest, ShowsTheUsageAndTouchesNoCatalog) {
  const UsageCase& c = GetParam();
  EXPECT_EQ(RunWith(c.command_line), c.status);
  // The usage path returns before the version query, so no Windows version is asked and no catalog
  // is made.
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
    // Without a line to expect, no log file may exist at all.
    EXPECT_FALSE(std::filesystem::exists(sim::HostPath(LogPath)));
  } else {
    EXPECT_EQ(Log(), LinePrefix + c.line);
  }
}

INSTANTIATE_TEST_SUITE_P(CommandLines, UsageTest, ::testing::ValuesIn(UsageCases), CaseName());

}  // namespace
