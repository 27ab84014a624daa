// An audit (/verify) looks at the catalog path exactly as a repair run does
// and changes nothing. From every start state that the repair tests know, a
// run with /verify gives its outcome, status, box and log line, leaves every
// file but the log as it was (bytes and times) and makes no call that could
// change a file, as the one list of Windows calls marks them, other than an
// open for reading and the log's own calls. Every fault of the fault sweep,
// failed in turn, keeps all that true and gives the outcome the table below
// says; the repair run that follows an audit does its usual work.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "log_format/log_line.h"
#include "simulated_run.h"

namespace {

constexpr char CatalogFile[] = "C:\\WINNT\\Registration\\R0000000000cd.clb";
// On a drive of its own, so that the snapshot of C: leaves out its folder too.
constexpr char LogName[] = "D:\\logs\\audit.log";
constexpr std::size_t ImageSize = DefaultCatalogImageSize;

enum class Start {
  Missing,
  EmptyResidue,
  Residue8192,
  ResidueThenZeros,
  WholeImage,
  ForeignFile,
  Directory,
  HeldElsewhere,  // cannot be opened: another program holds it without sharing
  WorkFileLeft,   // the catalog missing, a crashed run's work file beside it
  NoRegistrationFolder,
};

struct Finding {
  int status;
  const char* outcome;  // the log's word
  const char* text;     // the box's text and the log's message
  UINT icon;
};

constexpr UINT Information = MB_ICONINFORMATION;
constexpr UINT Warning = MB_ICONWARNING;
constexpr UINT ErrorIcon = MB_ICONERROR;

constexpr Finding Present = {0, "present", "catalog file present", Information};
constexpr Finding Missing = {2, "missing", "catalog file missing", Warning};
constexpr Finding Partial(const char* text) {
  return {2, "partial", text, Warning};
}
constexpr Finding Failed(const char* text) {
  return {1, "error", text, ErrorIcon};
}

struct StartCase {
  const char* name;
  Start start;
  Finding found;
};
void PrintTo(const StartCase& c, std::ostream* out) {
  *out << c.name;
}

const StartCase StartCases[] = {
    {"missing", Start::Missing, Missing},
    {"empty_residue", Start::EmptyResidue, Partial("partial catalog of 0 bytes")},
    {"residue_8192", Start::Residue8192, Partial("partial catalog of 8192 bytes")},
    {"residue_then_zeros", Start::ResidueThenZeros, Partial("partial catalog of 12000 bytes")},
    {"whole_image", Start::WholeImage, Present},
    {"foreign_file", Start::ForeignFile, Present},
    {"directory", Start::Directory, Present},
    {"held_elsewhere", Start::HeldElsewhere, Present},
    {"work_file_left", Start::WorkFileLeft, Missing},
    {"no_registration_folder", Start::NoRegistrationFolder,
     Failed("GetFileAttributes: The system cannot find the path specified.\r\n")},
};

// What a test put on the drives: each path with its bytes (none for a
// folder) and its last write time.
struct Entry {
  bool folder;
  std::string bytes;
  std::filesystem::file_time_type written;
  bool operator==(const Entry&) const = default;
};
using Snapshot = std::map<std::string, Entry>;

class VerifyTest : public SimulatedRun {
 protected:
  static void Prepare(Start start) {
    std::filesystem::create_directories(sim::HostPath("D:\\logs"));
    switch (start) {
      case Start::Missing:
        break;
      case Start::EmptyResidue:
        WriteHostFile(CatalogPath(), "");
        break;
      case Start::Residue8192:
        WriteHostFile(CatalogPath(), ImagePrefix(8192));
        break;
      case Start::ResidueThenZeros:
        WriteHostFile(CatalogPath(), ImagePrefix(4096, 12000));
        break;
      case Start::WholeImage:
        WriteHostFile(CatalogPath(), ImagePrefix(ImageSize));
        break;
      case Start::ForeignFile:
        WriteHostFile(CatalogPath(), "COM+ catalog kept by hand");
        break;
      case Start::Directory:
        std::filesystem::create_directory(CatalogPath());
        break;
      case Start::HeldElsewhere:
        WriteHostFile(CatalogPath(), ImagePrefix(512));
        sim::HoldOpenElsewhere(CatalogFile);
        break;
      case Start::WorkFileLeft:
        WriteHostFile(WorkPath(), ImagePrefix(8192));
        break;
      case Start::NoRegistrationFolder:
        std::filesystem::remove_all(sim::HostPath("C:\\WINNT\\Registration"));
        break;
    }
  }

  // Every path on drive C:, where the catalog is; a folder's time changes
  // when a name in it is made or removed, even a work file's.
  static Snapshot TakeSnapshot() {
    Snapshot snapshot;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sim::HostPath("C:\\"))) {
      snapshot[entry.path().string()] = {
          entry.is_directory(), entry.is_directory() ? "" : AsText(ReadHostFile(entry.path())),
          entry.last_write_time()};
    }
    return snapshot;
  }

  // No call that the list of Windows calls marks as changing the disk, but
  // opens for reading of what is there, before the log's own open; every
  // later open is the log's.
  static void ExpectNoChangingCallButTheLog() {
    const std::vector<sim::CreateFileArguments>& opens = sim::CreateFileCalls();
    std::size_t open = 0;
    bool log_opened = false;
    for (const sim::Call call : sim::Calls()) {
      if (!sim::ChangesFiles(call)) continue;
      if (call == sim::Call::CreateFileA) {
        ASSERT_LT(open, opens.size());
        const sim::CreateFileArguments& o = opens[open++];
        if (o.file_name == LogName) {
          log_opened = true;
          continue;
        }
        EXPECT_FALSE(log_opened) << "opened after the log: " << o.file_name;
        EXPECT_EQ(o.desired_access, GENERIC_READ) << o.file_name;
        EXPECT_EQ(o.creation_disposition, static_cast<DWORD>(OPEN_EXISTING)) << o.file_name;
        continue;
      }
      EXPECT_TRUE(log_opened) << sim::CallName(call) << " before the log was opened";
    }
  }

  static void ExpectBox(const Finding& found, bool shown = true) {
    const auto& boxes = sim::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, found.icon == ErrorIcon ? "Error" : CatalogFile);
    EXPECT_EQ(boxes[0].text, found.text);
    EXPECT_EQ(boxes[0].type, MB_OK | found.icon);
    EXPECT_EQ(boxes[0].shown, shown);
  }
};

class VerifyStartTest : public VerifyTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(VerifyStartTest, TellsWhatItFoundAndChangesNothingButTheLog) {
  const StartCase& c = GetParam();
  Prepare(c.start);
  const Snapshot before = TakeSnapshot();

  EXPECT_EQ(RunWith(std::string("/verify /log:") + LogName), c.found.status);
  ExpectBox(c.found);
  EXPECT_EQ(TakeSnapshot(), before);
  ExpectNoChangingCallButTheLog();
  const std::vector<std::string> fields = LogFields(LogName);
  ASSERT_EQ(fields.size(), 8u);
  EXPECT_EQ(fields[5], c.found.outcome);
  EXPECT_EQ(fields[6], std::to_string(c.found.status));
  if (c.found.icon != ErrorIcon) {
    EXPECT_EQ(fields[7], c.found.text);
  }

  // Quiet, the same answer without a box.
  sim::Reset(root);
  if (c.start == Start::HeldElsewhere) sim::HoldOpenElsewhere(CatalogFile);
  EXPECT_EQ(RunWith("/verify /quiet"), c.found.status);
  EXPECT_TRUE(sim::MessageBoxes().empty());
  EXPECT_EQ(TakeSnapshot(), before);
}

// The repair that follows the audit does its usual work: a catalog that the
// audit said is due is written, one it found present stays, and the error it
// met meets the repair too.
TEST_P(VerifyStartTest, TheRepairAfterTheAuditDoesItsUsualWork) {
  const StartCase& c = GetParam();
  Prepare(c.start);
  const Snapshot before = TakeSnapshot();
  ASSERT_EQ(RunWith("/verify /quiet"), c.found.status);

  sim::Reset(root);
  if (c.start == Start::HeldElsewhere) sim::HoldOpenElsewhere(CatalogFile);
  const bool due = c.found.status == log_format::RepairDueStatus;
  EXPECT_EQ(RunWith("/quiet"), due ? 0 : c.found.status);
  if (due) {
    EXPECT_EQ(ReadHostFile(CatalogPath()), DefaultImage());
    EXPECT_FALSE(std::filesystem::exists(WorkPath()));
  } else {
    EXPECT_EQ(TakeSnapshot(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Starts, VerifyStartTest, ::testing::ValuesIn(StartCases), CaseName());

// A file the audit cannot open (access denied) is present, as a repair would
// leave it.
TEST_F(VerifyTest, AFileThatCannotBeOpenedIsPresent) {
  Prepare(Start::Residue8192);
  sim::FailCall(sim::Call::CreateFileA, 1, ERROR_ACCESS_DENIED);
  EXPECT_EQ(RunWith("/verify"), 0);
  ExpectBox(Present);
}

// Before the catalog path, an audit meets what a repair meets: a platform
// that is not the target and a damaged image end it with status 1, their
// boxes and log words, and nothing at the path is looked at.
TEST_F(VerifyTest, NotTheTargetAndADamagedImageAreAsInARepair) {
  struct Case {
    const char* name;
    bool damaged;
    const char* caption;
    const char* outcome;
  };
  for (const Case& c : {Case{"service_pack_2", false, "OS Version", "not-target"},
                        Case{"damaged_image", true, "Error", "error"}}) {
    SCOPED_TRACE(c.name);
    sim::Reset(root);
    std::filesystem::remove_all(sim::HostPath("D:\\"));
    Prepare(Start::Residue8192);
    if (c.damaged) {
      CatalogImage image = DefaultCatalogImage;
      image[100] ^= 0x01;
      sim::SetBuiltInImage(image, DefaultCatalogImageChecksum);
    } else {
      sim::SetVersion(VER_PLATFORM_WIN32_NT, 5, 0, "Service Pack 2");
    }
    const Snapshot before = TakeSnapshot();
    EXPECT_EQ(RunWith(std::string("/verify /log:") + LogName), 1);
    ASSERT_EQ(sim::MessageBoxes().size(), 1u);
    EXPECT_EQ(sim::MessageBoxes()[0].caption, c.caption);
    EXPECT_EQ(LogFields(LogName).at(5), c.outcome);
    EXPECT_EQ(sim::CallCount(sim::Call::GetFileAttributesA), 1) << "the log's test alone";
    EXPECT_EQ(TakeSnapshot(), before);
    ExpectNoChangingCallButTheLog();
  }
}

// Without /verify no run ends with status 2, whatever it finds.
TEST_F(VerifyTest, StatusTwoIsTheAuditsAlone) {
  for (const StartCase& c : StartCases) {
    SCOPED_TRACE(c.name);
    sim::Reset(root);
    std::filesystem::remove_all(sim::HostPath("C:\\"));
    std::filesystem::create_directories(sim::HostPath("C:\\WINNT\\Registration"));
    Prepare(c.start);
    EXPECT_NE(RunWith("/quiet"), 2);
  }
}

// What a fault turns an audit's finding into: the version query, the Windows
// directory and the test of the path failing are errors (the path could not
// be had or looked at); a file at the path that cannot be opened or read is
// present, as a repair would leave it; a failed close, the system's text
// missing or the box failing change nothing of the finding.
Finding UnderFault(sim::Call call, const Finding& good) {
  switch (call) {
    case sim::Call::GetVersionExA:
      return Failed("GetVersionEx: Access is denied.\r\n");
    case sim::Call::GetWindowsDirectoryA:
      return Failed("GetWindowsDirectory: Access is denied.\r\n");
    case sim::Call::GetFileAttributesA:
      return Failed("GetFileAttributes: Access is denied.\r\n");
    case sim::Call::CreateFileA:
    case sim::Call::ReadFile:
      return Present;
    case sim::Call::FormatMessageA:
      return Failed("GetFileAttributes: error 3");
    default:
      return good;
  }
}

class VerifyFaultTest : public VerifyTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(VerifyFaultTest, EachCallFailingInTurnChangesNothing) {
  const StartCase& c = GetParam();
  auto prepare = [&] {
    sim::Reset(root);
    std::filesystem::remove_all(sim::HostPath("C:\\"));
    std::filesystem::create_directories(sim::HostPath("C:\\WINNT\\Registration"));
    Prepare(c.start);
  };
  prepare();
  ASSERT_EQ(RunWith("/verify"), c.found.status);
  const std::vector<sim::Call> good_run_calls = sim::Calls();

  std::map<sim::Call, int> uses;
  int swept = 0;
  for (const sim::Call call : good_run_calls) {
    const int nth = ++uses[call];
    if (!sim::CanFail(call)) continue;
    ++swept;
    for (const bool persistent : {false, true}) {
      prepare();
      const Snapshot before = TakeSnapshot();
      SCOPED_TRACE(FailUse(call, nth, persistent));
      const Finding expected = UnderFault(call, c.found);
      EXPECT_EQ(RunWith("/verify"), expected.status);
      ExpectBox(expected, call != sim::Call::MessageBoxA);
      EXPECT_EQ(TakeSnapshot(), before);
      ExpectNoChangingCallButTheLog();
      EXPECT_EQ(sim::OpenHandles(), 0);
      EXPECT_EQ(sim::LiveAllocations(), 0);
    }
  }
  // The version query, the Windows directory, the test and the box at least.
  EXPECT_GE(swept, 4);
}

INSTANTIATE_TEST_SUITE_P(Starts, VerifyFaultTest, ::testing::ValuesIn(StartCases), CaseName());

}  // namespace
