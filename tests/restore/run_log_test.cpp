// The run's line in the log: appended behind what is there, whole or not at
// all, whatever call fails; a write that fails or stops short is cut off
// again, and the "Log" box says what happened, while the run's outcome and
// status stand.

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "log_only_calls.h"
#include "simulated_run.h"

namespace {

using RunLogTest = LoggedRun;

TEST_F(RunLogTest, LinesAreAppendedBehindWhatIsThere) {
  WriteHostFile(sim::HostPath(LogPath), "earlier line\r\n");
  ASSERT_EQ(RunWith(std::string("/q /log:") + LogPath), 0);
  ASSERT_EQ(RunWith(std::string("/q /log:") + LogPath), 0);
  EXPECT_EQ(Log(), std::string("earlier line\r\n") + LinePrefix +
                       "2\t5.0\tService Pack 1\tcreated\t0\t\r\n" + LinePrefix +
                       "2\t5.0\tService Pack 1\tpresent\t0\t\r\n");
}

// Every call of a logged run failing in turn, once and from then on: the
// catalog and the status are what the run without a log gives, and the log
// gains the whole line or nothing.
TEST_F(RunLogTest, EachCallFailingInTurnLeavesTheLogWholeOrUnchanged) {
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

TEST_F(RunLogTest, AFailedOrShortLogWriteIsCutOffAndTheBoxNamesTheWrite) {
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
TEST_F(RunLogTest, AShortWriteThatCannotBeCutOffIsSaidToLeaveAPart) {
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
