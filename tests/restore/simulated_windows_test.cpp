// The test harness itself: a fault set on a call is delivered to that call,
// which then fails the way the real one does and leaves the code it was given.

#include <string>

#include "simulated_run.h"

namespace {

// Both names are in one folder, so renaming the probe from one name to the other stays within that
// directory.
constexpr char Probe[] = "C:\\WINNT\\Registration\\probe";
constexpr char MovedProbe[] = "C:\\WINNT\\Registration\\moved";

// CREATE_NEW with share mode 0: the create fails if a probe is already there, so every use below
// must remove the file it made.
HANDLE CreateProbe() {
  return CreateFileA(Probe, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Whether `use` succeeds on a new probe file, which is closed and deleted after.
template <class Use>
bool OnProbe(Use use) {
  // In the cases that use this helper, the fault is never on CreateFileA, so the create succeeds.
  // The close and delete afterwards put the drive back as it was, which 605 checks.
  const HANDLE file = CreateProbe();
  const bool succeeded = use(file);
  CloseHandle(file);
  DeleteFileA(Probe);
  return succeeded;
}

// Each call that can fail, made once where it would succeed; true when it
// reported success. Whatever it made is removed again.
struct CallCase {
  // The label shown in test output, through PrintTo below.
  const char* name;
  sim::Call call;
  // Makes the call once, with arguments that succeed on a fresh platform.
  bool (*succeeds)();
};
void PrintTo(const CallCase& c, std::ostream* out) {
  *out << c.name;
}

// One entry per call that can fail. The test at 610 holds this list and the table of calls to each
// other.
const CallCase CallCases[] = {
    {.name = "GetVersionExA",
     .call = sim::Call::GetVersionExA,
     .succeeds =
         [] {
           OSVERSIONINFOA version{};
           version.dwOSVersionInfoSize = sizeof version;
           // sizeof version gives the plain ANSI size, which is one of the two sizes GetVersionExA
           // accepts.
           return GetVersionExA(&version) != 0;
         }},
    {.name = "GetWindowsDirectoryA",
     .call = sim::Call::GetWindowsDirectoryA,
     .succeeds =
         [] {
           CHAR directory[MAX_PATH];
           // "C:\WINNT" is far shorter than MAX_PATH, so it fits and the call returns its length
           // rather than 0.
           return GetWindowsDirectoryA(directory, MAX_PATH) != 0;
         }},
    {.name = "GetFileAttributesA",
     .call = sim::Call::GetFileAttributesA,
     .succeeds = [] { return GetFileAttributesA("C:\\WINNT") != INVALID_FILE_ATTRIBUTES; }},
    {.name = "CreateFileA",
     .call = sim::Call::CreateFileA,
     .succeeds =
         [] {
           const HANDLE file = CreateProbe();
           if (file == INVALID_HANDLE_VALUE) return false;
           CloseHandle(file);
           DeleteFileA(Probe);
           return true;
         }},
    {.name = "ReadFile",
     .call = sim::Call::ReadFile,
     .succeeds =
         [] {
           return OnProbe([](HANDLE file) {
             CHAR buffer[4];
             DWORD read = 1;
             // A new file is empty, so a successful read returns 0 bytes. read starts at 1 so that
             // a count the call never wrote cannot pass.
             return ReadFile(file, buffer, sizeof buffer, &read, nullptr) != 0 && read == 0;
           });
         }},
    {.name = "WriteFile",
     .call = sim::Call::WriteFile,
     .succeeds =
         [] {
           return OnProbe([](HANDLE file) {
             DWORD written = 0;
             return WriteFile(file, "abc", 3, &written, nullptr) != 0 && written == 3;
           });
         }},
    {.name = "FlushFileBuffers",
     .call = sim::Call::FlushFileBuffers,
     .succeeds = [] { return OnProbe([](HANDLE file) { return FlushFileBuffers(file) != 0; }); }},
    {.name = "CloseHandle",
     .call = sim::Call::CloseHandle,
     .succeeds =
         [] {
           const BOOL closed = CloseHandle(CreateProbe());
           DeleteFileA(Probe);
           return closed != 0;
         }},
    {.name = "DeleteFileA",
     .call = sim::Call::DeleteFileA,
     .succeeds =
         [] {
           CloseHandle(CreateProbe());
           const BOOL deleted = DeleteFileA(Probe);
           // Removes the host file directly, so that even after a faulted DeleteFileA no probe is
           // left for the check at 605.
           std::filesystem::remove(sim::HostPath(Probe));
           return deleted != 0;
         }},
    {.name = "MoveFileExA",
     .call = sim::Call::MoveFileExA,
     .succeeds =
         [] {
           CloseHandle(CreateProbe());
           const BOOL moved = MoveFileExA(Probe, MovedProbe, MOVEFILE_WRITE_THROUGH);
           // Deletes whichever name the file now has: the new one if the rename succeeded, the old
           // one if it did not.
           DeleteFileA(moved ? MovedProbe : Probe);
           return moved != 0;
         }},
    {.name = "FormatMessageA",
     .call = sim::Call::FormatMessageA,
     .succeeds =
         [] {
           // text is passed by its address as the buffer argument. If the call sets it, the block
           // is handed back with LocalFree, so no allocation is left live.
           LPSTR text = nullptr;
           const DWORD length = FormatMessageA(0x1100, nullptr, ERROR_FILE_EXISTS, 0x400,
                                               reinterpret_cast<LPSTR>(&text), 0, nullptr);
           if (text != nullptr) LocalFree(text);
           return length != 0;
         }},
    {.name = "MessageBoxA",
     .call = sim::Call::MessageBoxA,
     .succeeds = [] { return MessageBoxA(nullptr, "text", "caption", 0x10) == IDOK; }},
    {.name = "SetFilePointer",
     .call = sim::Call::SetFilePointer,
     .succeeds =
         [] {
           return OnProbe([](HANDLE file) {
             LONG high = 0;
             // The low word of a valid position can equal INVALID_SET_FILE_POINTER, so success is
             // told by the last error, which is cleared first. On the empty probe, FILE_END puts
             // the position at 0.
             SetLastError(0);
             const DWORD low = SetFilePointer(file, 0, &high, FILE_END);
             return low != INVALID_SET_FILE_POINTER || GetLastError() == NO_ERROR;
           });
         }},
    {.name = "SetEndOfFile",
     .call = sim::Call::SetEndOfFile,
     .succeeds = [] { return OnProbe([](HANDLE file) { return SetEndOfFile(file) != 0; }); }},
    {.name = "LockFile",
     .call = sim::Call::LockFile,
     .succeeds =
         [] { return OnProbe([](HANDLE file) { return LockFile(file, 0, 1, 1, 0) != 0; }); }},
    {.name = "UnlockFile",
     .call = sim::Call::UnlockFile,
     .succeeds =
         [] { return OnProbe([](HANDLE file) { return UnlockFile(file, 0, 1, 1, 0) != 0; }); }},
    {.name = "GetTimeZoneInformation",
     .call = sim::Call::GetTimeZoneInformation,
     .succeeds =
         [] {
           TIME_ZONE_INFORMATION zone;
           return GetTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID;
         }},
    {.name = "GetComputerNameA",
     .call = sim::Call::GetComputerNameA,
     .succeeds =
         [] {
           CHAR name[MAX_COMPUTERNAME_LENGTH + 1];
           DWORD size = sizeof name;
           // On success size holds the name's length without the NUL. That is 9 for "SIMULATED",
           // the fresh platform's name.
           return GetComputerNameA(name, &size) != 0 && size == 9;
         }},
};

// Runs once for each entry of CallCases.
class FaultDeliveryTest : public SimulatedRun, public ::testing::WithParamInterface<CallCase> {};

TEST_P(FaultDeliveryTest, FailsTheCallWithTheCodeGiven) {
  // The case must first succeed with no fault set; otherwise the failure below would prove
  // nothing.
  ASSERT_TRUE(GetParam().succeeds()) << "without a fault";

  // The use counts and records start again, so use 1 of the fault is the case's first call of that
  // kind. For CreateFileA, that first call is the probe's create.
  sim::Reset(root);
  sim::FailCall(GetParam().call, 1, 1234);
  // Cleared so that 1234 can only have come from the fault.
  SetLastError(0);
  EXPECT_FALSE(GetParam().succeeds()) << "with a fault";
  // This is read after the case returns, so the cleanup calls that follow a failed call must leave
  // the code in place.
  EXPECT_EQ(GetLastError(), 1234u);
  // A use that meets its fault still counts as a use and appears in the record.
  EXPECT_EQ(sim::CallCount(GetParam().call), 1) << "the failed call is in the record";
  // Whatever failed, the case leaves no probe behind for the next one.
  EXPECT_FALSE(std::filesystem::exists(sim::HostPath(Probe)));
}

INSTANTIATE_TEST_SUITE_P(Calls, FaultDeliveryTest, ::testing::ValuesIn(CallCases), CaseName());

TEST_F(SimulatedRun, EveryCallThatCanFailHasADeliveryCase) {
  for (const sim::CallInfo& call : sim::CallTable) {
    int cases = 0;
    // Counting, rather than just finding, makes a duplicate case fail too: a call that can fail
    // needs exactly one case, and any other call needs none.
    for (const CallCase& c : CallCases) cases += c.call == call.call ? 1 : 0;
    EXPECT_EQ(cases, call.failure == sim::Failure::Fails ? 1 : 0) << call.name;
  }
}

TEST_F(SimulatedRun, TheTableOfCallsNamesEachCallInItsPlace) {
  // The enum indexes the table: each entry sits at its own enum value.
  for (std::size_t i = 0; i < sim::CallKinds; ++i) {
    // For example, entry 3 must carry the Call whose value is 3.
    EXPECT_EQ(static_cast<std::size_t>(sim::CallTable[i].call), i) << sim::CallTable[i].name;
  }
  EXPECT_EQ(sim::CallName(sim::Call::WriteFile), "WriteFile");
  EXPECT_TRUE(sim::CanFail(sim::Call::DeleteFileA));
  EXPECT_FALSE(sim::CanFail(sim::Call::GetLastError));
}

// Use 1 succeeds, use 2 fails with the code given, and use 3 succeeds again.
TEST_F(SimulatedRun, AFaultHitsTheNthUseAlone) {
  sim::FailCall(sim::Call::GetFileAttributesA, 2, ERROR_ACCESS_DENIED);
  EXPECT_NE(GetFileAttributesA("C:\\WINNT"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesA("C:\\WINNT"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_NE(GetFileAttributesA("C:\\WINNT"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(SimulatedRun, APersistentFaultHitsEveryUseFromTheNth) {
  // Like a disk that stays full: once it fails, every later use fails too.
  sim::FailEveryCallFrom(sim::Call::GetFileAttributesA, 2, ERROR_DISK_FULL);
  EXPECT_NE(GetFileAttributesA("C:\\WINNT"), INVALID_FILE_ATTRIBUTES);
  // Uses 2, 3 and 4 all fail. The code is cleared before each one, so each check sees that use's
  // own code.
  for (int use = 2; use <= 4; ++use) {
    SetLastError(0);
    EXPECT_EQ(GetFileAttributesA("C:\\WINNT"), INVALID_FILE_ATTRIBUTES) << "use " << use;
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL) << "use " << use;
  }
}

// Traced: the moved name holds "abc", flushed, then "def", not flushed, so it is six bytes with
// the last three read back as zero. The CREATE_NEW at 655 succeeds because the rename freed the
// probe's name, and its unflushed "xyz" becomes three zeros.
TEST_F(SimulatedRun, APowerCutKeepsNamesAndFlushedBytesAndZeroesTheRest) {
  DWORD written = 0;
  const HANDLE file = CreateProbe();
  WriteFile(file, "abc", 3, &written, nullptr);
  FlushFileBuffers(file);
  WriteFile(file, "def", 3, &written, nullptr);  // never flushed
  CloseHandle(file);                             // which flushes nothing
  MoveFileExA(Probe, MovedProbe, 0);             // the flushed bytes go with the name
  const HANDLE open = CreateProbe();             // written, never flushed, still open
  WriteFile(open, "xyz", 3, &written, nullptr);

  // N is the number of calls made so far, so the very next call throws, here GetLastError.
  sim::CutPowerAfterCall(static_cast<int>(sim::Calls().size()));
  EXPECT_THROW(GetLastError(), sim::PowerCut);
  // Every handle is gone after the power loss, including the one at 655 that was still open, hence
  // zero below.
  sim::LosePower();

  EXPECT_EQ(sim::OpenHandles(), 0);
  EXPECT_EQ(ReadHostFile(sim::HostPath(MovedProbe)),
            (std::vector<unsigned char>{'a', 'b', 'c', 0, 0, 0}));
  EXPECT_EQ(ReadHostFile(sim::HostPath(Probe)), (std::vector<unsigned char>{0, 0, 0}));
}

TEST_F(SimulatedRun, RefusesAFaultThatCouldNotBeDelivered) {
  // A call with no failure of its own, or a failure that leaves no code.
  EXPECT_THROW(sim::FailCall(sim::Call::lstrlenA, 1, ERROR_ACCESS_DENIED), std::invalid_argument);
  // ERROR_SUCCESS is refused because a fault must leave a nonzero code.
  EXPECT_THROW(sim::FailCall(sim::Call::WriteFile, 1, ERROR_SUCCESS), std::invalid_argument);
  EXPECT_THROW(sim::FailEveryCallFrom(sim::Call::LocalFree, 1, ERROR_ACCESS_DENIED),
               std::invalid_argument);
  // Uses count from 1, so use 0 is refused.
  EXPECT_THROW(sim::FailCall(sim::Call::WriteFile, 0, ERROR_ACCESS_DENIED), std::invalid_argument);
  // Windows always has its directory; a query that fails is a fault.
  EXPECT_THROW(sim::SetWindowsDirectory(""), std::invalid_argument);
}

// Sharing: a file open once, by another process or by the program itself
// (sharing is between handles), and then opened, deleted or renamed again.
enum class Act { Open, Delete, Rename, ReplaceTarget };

struct ShareCase {
  const char* name;
  // The access and share mode of the first open of the probe, whether it is the program's handle
  // or a hold by another process.
  DWORD held_access;  // the earlier open
  DWORD held_share;
  Act act;
  // Only Open cases set these two. Delete, Rename and ReplaceTarget leave them 0.
  DWORD access = 0;  // a new open's
  DWORD share = 0;
  // For a failing case, this is also the last error the act must leave.
  DWORD error;  // ERROR_SUCCESS: the act succeeds
};
void PrintTo(const ShareCase& c, std::ostream* out) {
  *out << c.name;
}

// Short names that keep each case below to one line per field.
constexpr DWORD Read = GENERIC_READ;
constexpr DWORD Write = GENERIC_WRITE;
constexpr DWORD ShareRead = FILE_SHARE_READ;
constexpr DWORD ShareReadWrite = FILE_SHARE_READ | sim::FILE_SHARE_WRITE;
constexpr DWORD ShareAll = ShareReadWrite | sim::FILE_SHARE_DELETE;

// Traced: in "writer_after_reader_sharing_only_read", the earlier reader shares only read, so a
// new open that wants write fails. In "share_mode_excludes_earlier_delete", the new open's share
// mode lacks FILE_SHARE_DELETE while the earlier open has DELETE, so it fails too.
const ShareCase ShareCases[] = {
    {.name = "two_readers_sharing_read",
     .held_access = Read,
     .held_share = ShareRead,
     .act = Act::Open,
     .access = Read,
     .share = ShareRead,
     .error = ERROR_SUCCESS},
    {.name = "writer_after_reader_sharing_only_read",
     .held_access = Read,
     .held_share = ShareRead,
     .act = Act::Open,
     .access = Write,
     .share = ShareReadWrite,
     .error = ERROR_SHARING_VIOLATION},
    {.name = "reader_after_writer_sharing_read",
     .held_access = Write,
     .held_share = ShareRead,
     .act = Act::Open,
     .access = Read,
     .share = ShareReadWrite,
     .error = ERROR_SUCCESS},
    {.name = "writer_after_writer_sharing_read_write",
     .held_access = Write,
     .held_share = ShareReadWrite,
     .act = Act::Open,
     .access = Write,
     .share = ShareReadWrite,
     .error = ERROR_SUCCESS},
    {.name = "writer_after_writer_sharing_only_read",
     .held_access = Write,
     .held_share = ShareRead,
     .act = Act::Open,
     .access = Write,
     .share = ShareReadWrite,
     .error = ERROR_SHARING_VIOLATION},
    // The new open's own share mode leaves out what the earlier one has.
    {.name = "share_mode_excludes_earlier_write",
     .held_access = Write,
     .held_share = ShareReadWrite,
     .act = Act::Open,
     .access = Read,
     .share = ShareRead,
     .error = ERROR_SHARING_VIOLATION},
    {.name = "share_mode_excludes_earlier_read",
     .held_access = Read,
     .held_share = ShareReadWrite,
     .act = Act::Open,
     .access = Write,
     .share = sim::FILE_SHARE_WRITE,
     .error = ERROR_SHARING_VIOLATION},
    {.name = "share_mode_excludes_earlier_delete",
     .held_access = sim::DELETE,
     .held_share = ShareAll,
     .act = Act::Open,
     .access = Read,
     .share = ShareReadWrite,
     .error = ERROR_SHARING_VIOLATION},
    {.name = "held_without_sharing",
     .held_access = Read | Write,
     .held_share = 0,
     .act = Act::Open,
     .access = Read,
     .share = ShareAll,
     .error = ERROR_SHARING_VIOLATION},
    {.name = "delete_of_file_open_without_share_delete",
     .held_access = Read,
     .held_share = ShareReadWrite,
     .act = Act::Delete,
     .error = ERROR_SHARING_VIOLATION},
    {.name = "delete_of_file_open_with_share_delete",
     .held_access = Read | Write,
     .held_share = ShareAll,
     .act = Act::Delete,
     .error = ERROR_SUCCESS},
    {.name = "rename_of_file_open_without_share_delete",
     .held_access = Read,
     .held_share = ShareReadWrite,
     .act = Act::Rename,
     .error = ERROR_SHARING_VIOLATION},
    {.name = "rename_of_file_open_with_share_delete",
     .held_access = Read | Write,
     .held_share = ShareAll,
     .act = Act::Rename,
     .error = ERROR_SUCCESS},
    // A file that is open is never replaced, whatever it shares.
    {.name = "replace_of_file_open_with_share_delete",
     .held_access = Read,
     .held_share = ShareAll,
     .act = Act::ReplaceTarget,
     .error = ERROR_ACCESS_DENIED},
};

class ShareModeTest : public SimulatedRun, public ::testing::WithParamInterface<ShareCase> {
 protected:
  // Does the case's act on the probe; true when it succeeded. A handle it
  // opened is closed again.
  static bool DoAct(const ShareCase& c) {
    switch (c.act) {
      case Act::Open: {
        const HANDLE file = CreateFileA(Probe, c.access, c.share, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        CloseHandle(file);
        return true;
      }
      case Act::Delete:
        return DeleteFileA(Probe) != 0;
      case Act::Rename:
        return MoveFileExA(Probe, MovedProbe, 0) != 0;
      case Act::ReplaceTarget:
        // Makes a rename source at the moved name, written on the host so that no handle holds it,
        // then tries to move it over the probe that is held open.
        WriteHostFile(sim::HostPath(MovedProbe), "new");
        return MoveFileExA(MovedProbe, Probe, MOVEFILE_REPLACE_EXISTING) != 0;
    }
    // None of the four acts reaches this line; it keeps every path returning a value.
    return false;
  }
};

TEST_P(ShareModeTest, AnOpenFileAdmitsWhatItsShareModeAllows) {
  const ShareCase& c = GetParam();
  // Each case runs twice and must come out the same both ways, since sharing is judged between
  // handles and not between processes.
  for (const bool held_by_program : {false, true}) {
    SCOPED_TRACE(held_by_program ? "held by the program" : "held by another process");
    // Reset keeps the drives, so the moved name from an earlier pass is removed by hand and the
    // probe is rewritten as "held".
    sim::Reset(root);
    std::filesystem::remove(sim::HostPath(MovedProbe));
    WriteHostFile(sim::HostPath(Probe), "held");
    HANDLE held = INVALID_HANDLE_VALUE;
    if (held_by_program) {
      held = CreateFileA(Probe, c.held_access, c.held_share, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(held, INVALID_HANDLE_VALUE);
    } else {
      sim::HoldOpenElsewhere(Probe, c.held_access, c.held_share);
    }

    // Cleared so that a failure's code can only come from the act.
    SetLastError(ERROR_SUCCESS);
    const bool succeeded = DoAct(c);
    EXPECT_EQ(succeeded, c.error == ERROR_SUCCESS);
    if (!succeeded) {
      EXPECT_EQ(GetLastError(), c.error);
    }
    // A delete or a rename takes the name away only when it succeeds; a
    // refused replace leaves both files.
    const bool name_gone = succeeded && (c.act == Act::Delete || c.act == Act::Rename);
    // An empty text means the probe's name is gone; otherwise the probe must still hold "held".
    EXPECT_EQ(AsText(ReadHostFile(sim::HostPath(Probe))), name_gone ? "" : "held");
    // The moved name exists after a ReplaceTarget, because a refused replace leaves its source, or
    // after a successful rename.
    EXPECT_EQ(std::filesystem::exists(sim::HostPath(MovedProbe)),
              c.act == Act::ReplaceTarget || (succeeded && c.act == Act::Rename));
    // Closes the probe only when the program itself opened it in this pass.
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  }
}

INSTANTIATE_TEST_SUITE_P(Sharing, ShareModeTest, ::testing::ValuesIn(ShareCases), CaseName());

// Traced: the hold writes and shares only read, so an open for write fails. It still fails after
// the first Sleep. After the second Sleep the hold ends, and the next open succeeds.
TEST_F(SimulatedRun, AHoldElsewhereEndsAfterTheSleepsGiven) {
  WriteHostFile(sim::HostPath(Probe), "held");
  sim::HoldOpenElsewhere(Probe, GENERIC_WRITE, FILE_SHARE_READ);
  sim::ReleaseAfterSleeps(Probe, 2);
  auto opens = [] {
    const HANDLE file = CreateFileA(Probe, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
  };
  EXPECT_FALSE(opens());
  Sleep(10);
  EXPECT_FALSE(opens());
  Sleep(10);
  EXPECT_TRUE(opens());
  // A release for MovedProbe, which has neither a file nor a hold in this test, is refused.
  EXPECT_THROW(sim::ReleaseAfterSleeps(MovedProbe, 1), std::invalid_argument);
}

}  // namespace
