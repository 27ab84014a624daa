// The shared log's share mode. On a file system without locks the share mode
// alone keeps two machines from appending at the same offset: the log is
// opened for writing with reads alone shared, so that while another writer
// holds it, whatever that writer shares, the open is refused and the run
// waits; the line goes in once the log is free.

#include <algorithm>
#include <string>
#include <vector>

#include "simulated_run.h"

namespace {

class LogShareTest : public LoggedRun {
 protected:
  static int RunLogged() { return RunWith(std::string("/quiet /log:") + LogPath); }

  static std::vector<sim::CreateFileArguments> LogOpens() {
    std::vector<sim::CreateFileArguments> opens;
    for (const sim::CreateFileArguments& open : sim::CreateFileCalls()) {
      if (open.file_name == LogPath) opens.push_back(open);
    }
    return opens;
  }
};

TEST_F(LogShareTest, LogIsOpenedForWritingWithOnlyReadsShared) {
  ASSERT_EQ(RunLogged(), 0);
  const std::vector<sim::CreateFileArguments> opens = LogOpens();
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].desired_access, GENERIC_WRITE);
  EXPECT_EQ(opens[0].share_mode, FILE_SHARE_READ);
  EXPECT_FALSE(opens[0].security_attributes);
  EXPECT_EQ(opens[0].creation_disposition, OPEN_ALWAYS);
  EXPECT_EQ(opens[0].flags_and_attributes, FILE_ATTRIBUTE_NORMAL);
  EXPECT_FALSE(opens[0].template_file);
}

// Another writer holding the log while the run wants to append: a second
// machine appending, which shares reads alone, or a careless writer that
// shares writes too.
struct WriterCase {
  const char* name;
  DWORD share_mode;
};
void PrintTo(const WriterCase& c, std::ostream* out) {
  *out << c.name;
}

const WriterCase Writers[] = {
    {.name = "second_machine_sharing_reads", .share_mode = FILE_SHARE_READ},
    {.name = "careless_writer_sharing_writes",
     .share_mode = FILE_SHARE_READ | sim::FILE_SHARE_WRITE},
};

class HeldLogTest : public LogShareTest, public ::testing::WithParamInterface<WriterCase> {};

TEST_P(HeldLogTest, WithoutLocksTheLineWaitsForTheOtherWriterAndGoesInWholeOnce) {
  constexpr int Sleeps = 3;  // the pauses after which the other writer is done
  const std::string before = "a line of another machine\r\n";
  WriteHostFile(CatalogPath(), "kept by hand");  // present: the log's is the run's one write
  WriteHostFile(sim::HostPath(LogPath), before);
  sim::FailEveryCallFrom(sim::Call::LockFile, 1, ERROR_INVALID_FUNCTION);  // no locks here
  sim::HoldOpenElsewhere(LogPath, GENERIC_WRITE, GetParam().share_mode);
  sim::ReleaseAfterSleeps(LogPath, Sleeps);

  ASSERT_EQ(RunLogged(), 0);

  // Refused at each try while held, with a pause after each; opened at the
  // first try after the last pause, and written only then.
  EXPECT_EQ(sim::CallCount(sim::Call::Sleep), Sleeps);
  EXPECT_EQ(LogOpens().size(), static_cast<std::size_t>(Sleeps + 1));
  const std::vector<sim::Call>& calls = sim::Calls();
  const auto write = std::find(calls.begin(), calls.end(), sim::Call::WriteFile);
  ASSERT_NE(write, calls.end());
  EXPECT_EQ(std::count(calls.begin(), write, sim::Call::Sleep), Sleeps) << "written while held";
  EXPECT_EQ(sim::CallCount(sim::Call::WriteFile), 1);

  const std::string log = Log();
  ASSERT_EQ(log.substr(0, before.size()), before);
  const std::string added = log.substr(before.size());
  EXPECT_EQ(added.find("\r\n"), added.size() - 2) << "one whole line: " << added;
  EXPECT_NE(added.find("\tSIMULATED\t"), std::string::npos) << added;
  EXPECT_NE(added.find("\tpresent\t0\t"), std::string::npos) << added;
  EXPECT_TRUE(sim::MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(OtherWriters, HeldLogTest, ::testing::ValuesIn(Writers), CaseName());

}  // namespace
