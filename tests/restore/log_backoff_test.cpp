// The pauses of a writer that finds a shared log held: each within
// [0, min(2 s, 50 ms * 2^k)], growing with k, different from machine to
// machine, and given up once half a minute has passed since the first
// refusal, however long that first open took; a log released meanwhile gets
// the line at the next attempt.

#include "restore/log_backoff.h"

#include <numeric>
#include <string>
#include <vector>

#include "simulated_run.h"

namespace {

TEST(LogBackoff, EachPauseStaysWithinItsBoundAndTheBoundGrowsToTheCap) {
  // The average of many draws follows the bound: about half of it.
  DWORD draws = SeedFromHash(NameHash("PC-0042"), 12345);
  double previous_average = 0;
  for (int attempt = 0; attempt <= 8; ++attempt) {
    double sum = 0;
    for (int i = 0; i < 2000; ++i) {
      const DWORD pause = BackoffPause(attempt, draws);
      ASSERT_LE(pause, LongestPause(attempt)) << "attempt " << attempt;
      sum += pause;
    }
    const double average = sum / 2000;
    EXPECT_NEAR(average, LongestPause(attempt) / 2.0, LongestPause(attempt) * 0.1)
        << "attempt " << attempt;
    EXPECT_GE(average, previous_average * 0.9) << "attempt " << attempt;
    previous_average = average;
  }
  EXPECT_EQ(LongestPause(5), 1600u);
  EXPECT_EQ(LongestPause(6), BackoffCap);
}

class BackoffRunTest : public LoggedRun {
 protected:
  void SetUp() override {
    LoggedRun::SetUp();
    WriteHostFile(sim::HostPath(LogPath), "earlier line\r\n");
    sim::HoldOpenElsewhere(LogPath);  // another machine appending, for as long as the test says
  }

  static int RunLogged() { return RunWith(std::string("/quiet /log:") + LogPath); }

  // The pauses of a run on a machine of this name against a log that stays held.
  std::vector<DWORD> PausesOf(const std::string& computer_name) {
    sim::Reset(root);
    sim::SetComputerName(computer_name);
    sim::HoldOpenElsewhere(LogPath);
    EXPECT_EQ(RunLogged(), 0);
    return sim::Pauses();
  }
};

TEST_F(BackoffRunTest, ALogHeldThroughoutIsGivenUpAfterHalfAMinuteOfGrowingPauses) {
  // Not quiet: the "Log" box tells why, and the run's outcome stands.
  EXPECT_EQ(RunWith(std::string("/log:") + LogPath), 0);
  EXPECT_EQ(ReadHostFile(CatalogPath()), DefaultImage());
  EXPECT_EQ(OnlyBox().caption, "Log");
  EXPECT_EQ(OnlyBox().text,
            "Log not written; the exit status stands.\r\nC:\\logs\\catalog.log\r\nCreateFile: The "
            "process cannot access the file because it is being used by another process.\r\n");
  const std::vector<DWORD>& pauses = sim::Pauses();
  ASSERT_FALSE(pauses.empty());
  for (std::size_t k = 0; k < pauses.size(); ++k) {
    EXPECT_LE(pauses[k], LongestPause(static_cast<int>(k))) << "pause " << k;
  }
  const DWORD total = std::accumulate(pauses.begin(), pauses.end(), DWORD{0});
  EXPECT_GE(total, LogWaitBudget);
  EXPECT_LE(total, LogWaitBudget + BackoffCap) << "given up soon after the budget";
  // One open after each pause and one before the first: far fewer than the
  // 601 of a fixed 50 ms pause.
  EXPECT_EQ(sim::CallCount(sim::Call::CreateFileA), static_cast<int>(pauses.size()) + 2)
      << "the catalog's read, then the log's attempts";
  EXPECT_LT(pauses.size(), 60u);
  EXPECT_EQ(Log(), "earlier line\r\n");

  // A log that another machine holds for 6 s meets at most about 20 attempts.
  int attempts_in_six_seconds = 1;
  DWORD elapsed = 0;
  for (const DWORD pause : pauses) {
    elapsed += pause;
    if (elapsed >= 6000) break;
    ++attempts_in_six_seconds;
  }
  EXPECT_LE(attempts_in_six_seconds, 25);
}

TEST_F(BackoffRunTest, AFirstOpenThatTakesLongStillGetsTheWholeBudgetOfPausesAfterIt) {
  // A slow share: the first open of the log comes back refused only after
  // 20 s, or after more than the whole budget. The budget counts from that
  // refusal, not from the run's start.
  constexpr DWORD RunStart = 5000;
  for (const DWORD slow_open : {DWORD{20000}, LogWaitBudget + 15000}) {
    SCOPED_TRACE("first open takes " + std::to_string(slow_open) + " ms");
    sim::Reset(root);
    sim::SetTickCount(RunStart);
    sim::HoldOpenElsewhere(LogPath);
    int log_opens = 0;
    sim::BeforeCreate([&] {
      if (sim::CreateFileCalls().back().file_name == LogPath && log_opens++ == 0) {
        sim::SetTickCount(RunStart + slow_open);  // the time passes during the open
      }
    });
    EXPECT_EQ(RunLogged(), 0);
    ASSERT_GE(log_opens, 1);
    const DWORD total = std::accumulate(sim::Pauses().begin(), sim::Pauses().end(), DWORD{0});
    EXPECT_GE(total, LogWaitBudget);
    EXPECT_LE(total, LogWaitBudget + BackoffCap);
    EXPECT_EQ(log_opens, static_cast<int>(sim::Pauses().size()) + 1);
    EXPECT_EQ(Log(), "earlier line\r\n");
  }
}

TEST_F(BackoffRunTest, MachinesThatBootTogetherDrawDifferentPauses) {
  const std::vector<DWORD> first = PausesOf("PC-0001");
  const std::vector<DWORD> second = PausesOf("PC-0002");
  EXPECT_NE(first, second);
  EXPECT_EQ(PausesOf("PC-0001"), first) << "the same machine at the same tick draws the same";
}

TEST_F(BackoffRunTest, ALogReleasedMeanwhileGetsTheLineAtTheNextAttempt) {
  // Held open for three pauses, then its lock byte held for one more (by a
  // writer that a file server's share modes do not show): the log is closed
  // and tried again after the refused lock as after a refused open.
  sim::ReleaseAfterSleeps(LogPath, 3);
  sim::FailCall(sim::Call::LockFile, 1, ERROR_LOCK_VIOLATION);
  EXPECT_EQ(RunLogged(), 0);
  EXPECT_EQ(sim::Pauses().size(), 4u);
  EXPECT_EQ(sim::CallCount(sim::Call::UnlockFile), 1) << "the lock that was had, released";
  const std::string log = Log();
  EXPECT_EQ(log.substr(0, 14), "earlier line\r\n");
  EXPECT_NE(log.find("\tcreated\t0\t\r\n", 14), std::string::npos) << log;
  EXPECT_EQ(log.find("\r\n", 14), log.size() - 2) << "one line added";
}

}  // namespace
