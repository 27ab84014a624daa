// Whose log each file is, from the names and identities the listing hands
// over: which names are read, which are in doubt and what is said of each.
// The identities are made up here, as a listing would give them.

#include "report/log_owners.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "temporary_folder.h"
#include "test_case_name.h"

namespace {

struct OwnersCase {
  const char* name;
  std::vector<LogSource> logs;
  std::vector<std::string> read;    // the paths, in the order read
  std::vector<std::string> doubts;  // "PATH: why", in the order given
};

void PrintTo(const OwnersCase& c, std::ostream* out) {
  *out << c.name;
}

LogSource Log(const char* path, const char* machine, std::uint64_t volume, std::uint64_t number) {
  return LogSource{path, machine, FileIdentity{volume, number}};
}

constexpr char SameFile[] =
    ": whose log it is cannot be told, so its lines are no machine's run: keep one name for it "
    "(remove the link, or name the file once), and find out who made the other";
constexpr char SecondLog[] =
    ": each is read as its log: keep the one the machine writes, and find out who wrote the "
    "other";

class LogOwners : public ::testing::TestWithParam<OwnersCase> {};

TEST_P(LogOwners, EachFileReadOnceAndEveryDoubtNamed) {
  const OwnersCase& c = GetParam();
  std::vector<NameInDoubt> doubts;
  bool all_read = true;
  Warnings warnings;
  std::vector<std::string> read;
  for (const LogSource& log : LogsToRead(c.logs, doubts, all_read, warnings)) {
    read.push_back(log.path);
  }
  EXPECT_EQ(read, c.read);
  EXPECT_TRUE(all_read);
  std::string says;
  for (const std::string& doubt : c.doubts) says += "catalog-report: " + doubt + "\n";
  EXPECT_EQ(warnings.text, says);
  EXPECT_EQ(doubts.size(), c.doubts.size());
}

INSTANTIATE_TEST_SUITE_P(
    Names, LogOwners,
    ::testing::Values(
        // A folder given twice, a file and its folder, the machine's name in
        // another case: one log.
        OwnersCase{
            "one_owners_names_of_one_file_are_one_log",
            {Log("a/PC-1.log", "PC-1", 1, 7), Log("a//PC-1.log", "PC-1", 1, 7),
             Log("b/pc-1.LOG", "pc-1", 1, 7), Log("s.txt", "", 1, 8), Log("./s.txt", "", 1, 8)},
            {"a/PC-1.log", "s.txt"},
            {}},
        OwnersCase{"one_number_on_two_volumes_is_two_files",
                   {Log("a/PC-1.log", "PC-1", 1, 42), Log("b/PC-2.log", "PC-2", 2, 42)},
                   {"a/PC-1.log", "b/PC-2.log"},
                   {}},
        OwnersCase{"one_file_under_two_machines_names_is_not_read",
                   {Log("a/AAA.log", "AAA", 1, 5), Log("a/PC-2.log", "PC-2", 1, 5),
                    Log("a/PC-3.log", "PC-3", 1, 6)},
                   {"a/PC-3.log"},
                   {std::string("a/AAA.log: the same file as a/PC-2.log") + SameFile,
                    std::string("a/PC-2.log: the same file as a/AAA.log") + SameFile}},
        // Every name of such a file is named, its own machine's in two cases
        // too.
        OwnersCase{"every_name_of_a_file_of_two_owners_is_named",
                   {Log("a/PC-2.log", "PC-2", 1, 5), Log("a/pc-2.LOG", "pc-2", 1, 5),
                    Log("a/AAA.log", "AAA", 1, 5)},
                   {},
                   {std::string("a/PC-2.log: the same file as a/AAA.log") + SameFile,
                    std::string("a/pc-2.LOG: the same file as a/PC-2.log") + SameFile,
                    std::string("a/AAA.log: the same file as a/PC-2.log") + SameFile}},
        OwnersCase{"a_machines_log_declared_shared_too_is_not_read",
                   {Log("a/PC-1.log", "", 1, 5), Log("a/PC-1.log", "PC-1", 1, 5)},
                   {},
                   {std::string("a/PC-1.log: the same file as a/PC-1.log") + SameFile,
                    std::string("a/PC-1.log: the same file as a/PC-1.log") + SameFile}},
        OwnersCase{"every_log_of_one_machine_is_named_and_read",
                   {Log("a/PC-2.log", "PC-2", 1, 1), Log("a/PC-3.log", "PC-3", 1, 3),
                    Log("a/pc-2.LOG", "pc-2", 1, 2), Log("b/PC-2.log", "PC-2", 2, 1)},
                   {"a/PC-2.log", "a/PC-3.log", "a/pc-2.LOG", "b/PC-2.log"},
                   {std::string("a/PC-2.log: another log of PC-2 beside a/pc-2.LOG") + SecondLog,
                    std::string("a/pc-2.LOG: another log of pc-2 beside a/PC-2.log") + SecondLog,
                    std::string("b/PC-2.log: another log of PC-2 beside a/PC-2.log") + SecondLog}},
        // A file of two owners is no machine's log, so it leaves no second
        // log beside the machine's own.
        OwnersCase{"a_file_not_read_is_no_second_log",
                   {Log("a/PC-2.log", "PC-2", 1, 1), Log("s.txt", "", 1, 2),
                    Log("b/PC-2.log", "PC-2", 1, 2)},
                   {"a/PC-2.log"},
                   {std::string("s.txt: the same file as b/PC-2.log") + SameFile,
                    std::string("b/PC-2.log: the same file as s.txt") + SameFile}}),
    CaseName{});

// Where the listing gives no identity (the Windows listing), each file is
// opened to learn it: one file under two names is still found, and a file
// that cannot be opened is named and not read.
TEST(LogOwners, IdentitiesNotListedAreLearntByOpening) {
  namespace fs = std::filesystem;
  const TemporaryFolder temporary("log_owners_test");
  const fs::path& folder = temporary.path;
  std::ofstream(folder / "PC-1.log") << "x";
  fs::create_hard_link(folder / "PC-1.log", folder / "AAA.log");
  std::ofstream(folder / "PC-2.log") << "x";
  const std::string aaa = (folder / "AAA.log").string();
  const std::string pc1 = (folder / "PC-1.log").string();
  const std::string pc2 = (folder / "PC-2.log").string();
  const std::string missing = (folder / "PC-3.log").string();

  std::vector<NameInDoubt> doubts;
  bool all_read = true;
  Warnings warnings;
  const std::vector<LogSource> read =
      LogsToRead({LogSource{aaa, "AAA"}, LogSource{pc1, "PC-1"}, LogSource{pc2, "PC-2"},
                  LogSource{missing, "PC-3"}},
                 doubts, all_read, warnings);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].path, pc2);
  EXPECT_TRUE(read[0].identity.has_value());
  EXPECT_FALSE(all_read);
  EXPECT_EQ(warnings.text, "catalog-report: cannot read " + missing +
                               ": No such file or directory\n"
                               "catalog-report: " +
                               aaa + ": the same file as " + pc1 + SameFile +
                               "\n"
                               "catalog-report: " +
                               pc1 + ": the same file as " + aaa + SameFile + "\n");
  EXPECT_EQ(doubts.size(), 2u);
}

}  // namespace
