// The logs of a folder, from its listing: what is a log, in what order, what
// each other *.log is called, and a listing that failed. The listings are
// made up here, so the Windows seam's kinds (a device, a listing that fails
// part way) are tested on the host as well; the POSIX seam is checked on a
// real folder.

#include "report/folder_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "log_format/tool_log_line.h"
#include "report/log_reading.h"
#include "temporary_folder.h"
#include "test_case_name.h"

namespace {

struct ListingCase {
  const char* name;
  const char* folder;
  FolderListing listing;
  bool all_read;
  std::vector<std::string> logs;  // "PATH for MACHINE"
  std::string says;               // all that goes to standard error
};

void PrintTo(const ListingCase& c, std::ostream* out) {
  *out << c.name;
}

FolderEntry File(const char* name) {
  return FolderEntry{name, EntryKind::RegularFile, {}};
}

FolderEntry Of(const char* name, EntryKind kind, const char* problem = "") {
  return FolderEntry{name, kind, problem};
}

class LogsOfAListing : public ::testing::TestWithParam<ListingCase> {};

TEST_P(LogsOfAListing, TheLogsInNameOrderAndEveryOtherLogNamed) {
  const ListingCase& c = GetParam();
  std::vector<LogSource> logs;
  Warnings warnings;
  EXPECT_EQ(LogFilesOfListing(c.folder, c.listing, logs, warnings), c.all_read);
  std::vector<std::string> found;
  for (const LogSource& log : logs) found.push_back(log.path + " for " + log.machine);
  EXPECT_EQ(found, c.logs);
  EXPECT_EQ(warnings.text, c.says);
}

const std::string S(1, PathSeparator);

INSTANTIATE_TEST_SUITE_P(
    Listings, LogsOfAListing,
    ::testing::Values(
        ListingCase{"only_names_ending_in_log_in_any_case",
                    "logs",
                    {{File("."), File(".."), File(".log"), File("a.logs"), File("notes.txt"),
                      File("PC-1.log"), File("PC-2.LOG"), File("pc-3.Log"), File("x.log.txt")},
                     ""},
                    true,
                    {"logs" + S + "PC-1.log for PC-1", "logs" + S + "PC-2.LOG for PC-2",
                     "logs" + S + "pc-3.Log for pc-3"},
                    ""},
        // Byte order, capitals first: the same on every system, whatever
        // order it lists in.
        ListingCase{
            "sorted_by_bytes",
            "logs/",
            {{File("b.log"), File("a.log"), File("B.log"), File("A.log"), File("\xe9.log")}, ""},
            true,
            {"logs/A.log for A", "logs/B.log for B", "logs/a.log for a", "logs/b.log for b",
             "logs/\xe9.log for \xe9"},
            ""},
        ListingCase{"a_folder_ending_in_a_backslash_gets_no_other",
                    "C:\\logs\\",
                    {{File("PC-1.log")}, ""},
                    true,
                    {"C:\\logs\\PC-1.log for PC-1"},
                    ""},
        ListingCase{
            "every_kind_that_is_no_file_named_and_skipped",
            "d",
            {{Of("1.log", EntryKind::Folder), Of("2.log", EntryKind::Pipe),
              Of("3.log", EntryKind::Socket), Of("4.log", EntryKind::Device),
              Of("5.log", EntryKind::Other), File("6.log"), Of("folder", EntryKind::Folder)},
             ""},
            false,
            {"d" + S + "6.log for 6"},
            "catalog-report: d" + S + "1.log is a folder, not a regular file; skipped\n" +
                "catalog-report: d" + S + "2.log is a pipe, not a regular file; skipped\n" +
                "catalog-report: d" + S + "3.log is a socket, not a regular file; skipped\n" +
                "catalog-report: d" + S + "4.log is a device, not a regular file; skipped\n" +
                "catalog-report: d" + S + "5.log is not a file, not a regular file; skipped\n"},
        ListingCase{
            "an_entry_whose_kind_cannot_be_had",
            "d",
            {{Of("gone.log", EntryKind::Unknown, "No such file or directory"),
              Of("gone.txt", EntryKind::Unknown, "No such file or directory"), File("1.log")},
             ""},
            false,
            {"d" + S + "1.log for 1"},
            "catalog-report: cannot read d" + S + "gone.log: No such file or directory\n"},
        ListingCase{
            "control_bytes_in_a_name_shown_escaped",
            "d",
            {{Of("\x1b[2J.log", EntryKind::Pipe)}, ""},
            false,
            {},
            "catalog-report: d" + S + "\\x1b[2J.log is a pipe, not a regular file; skipped\n"},
        ListingCase{"a_listing_that_cannot_start",
                    "missing",
                    {{}, "No such file or directory"},
                    false,
                    {},
                    "catalog-report: cannot list the folder missing: No such file or directory\n"},
        // What was named before the failure stays said; no log is read from
        // a part of a listing.
        ListingCase{"a_listing_that_fails_part_way_reads_nothing",
                    "share",
                    {{File("PC-1.log"), Of("PC-2.log", EntryKind::Folder)},
                     "The specified network name is no longer available"},
                    false,
                    {},
                    "catalog-report: share" + S +
                        "PC-2.log is a folder, not a regular file; skipped\n"
                        "catalog-report: cannot list the folder share: The specified network name "
                        "is no longer available\n"},
        ListingCase{"an_empty_folder_holds_no_log", "empty", {{}, ""}, true, {}, ""}),
    CaseName{});

// The POSIX seam on a real folder: each entry's kind, links by what they lead
// to.
TEST(FolderEntries, KindsOfARealFolder) {
  namespace fs = std::filesystem;
  const TemporaryFolder temporary("folder_listing_test");
  const fs::path& folder = temporary.path;
  std::ofstream(folder / "file.log") << "x";
  fs::create_directory(folder / "folder.log");
  ASSERT_EQ(mkfifo((folder / "pipe.log").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", folder / "device.log");
  fs::create_symlink("file.log", folder / "link.log");
  fs::create_hard_link(folder / "file.log", folder / "hard.log");
  fs::create_symlink("/nonexistent/target", folder / "nowhere.log");
  std::optional<FileIdentity> file_identity;
  std::string problem;
  ASSERT_TRUE(IdentityOfFileAt((folder / "file.log").string(), file_identity, problem)) << problem;
  ASSERT_TRUE(file_identity.has_value());

  const FolderListing listing = ListFolder(folder.string());
  EXPECT_EQ(listing.problem, "");
  std::map<std::string, EntryKind> kinds;
  for (const FolderEntry& entry : listing.entries) {
    kinds[entry.name] = entry.kind;
    EXPECT_EQ(entry.problem.empty(), entry.kind != EntryKind::Unknown) << entry.name;
    // A file's identity as listed is what opening it finds, through any of
    // its names.
    if (entry.name == "file.log" || entry.name == "link.log" || entry.name == "hard.log") {
      EXPECT_EQ(entry.identity, file_identity) << entry.name;
    }
  }
  const std::map<std::string, EntryKind> expected = {{".", EntryKind::Folder},
                                                     {"..", EntryKind::Folder},
                                                     {"file.log", EntryKind::RegularFile},
                                                     {"folder.log", EntryKind::Folder},
                                                     {"pipe.log", EntryKind::Pipe},
                                                     {"device.log", EntryKind::Device},
                                                     {"link.log", EntryKind::RegularFile},
                                                     {"hard.log", EntryKind::RegularFile},
                                                     {"nowhere.log", EntryKind::Unknown}};
  EXPECT_EQ(kinds, expected);
  EXPECT_NE(ListFolder((folder / "no-such-folder").string()).problem, "");
}

// The reading step on its own, as between the listing and the opening
// something else may take a log's name: what is no regular file once opened
// is named as the listing names it, and nothing of it is read (a pipe with no
// writer does not keep the reader waiting).
TEST(ReadLogFile, WhatIsNoFileOnceOpenedIsNamedAndNotRead) {
  namespace fs = std::filesystem;
  const TemporaryFolder temporary("log_reading_test");
  const fs::path& folder = temporary.path;
  ASSERT_EQ(mkfifo((folder / "pipe.log").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", folder / "device.log");
  fs::create_directory(folder / "folder.log");
  constexpr struct {
    const char* name;
    const char* kind;
  } NoFiles[] = {{"pipe.log", "a pipe"}, {"device.log", "a device"}, {"folder.log", "a folder"}};
  for (const auto& [name, kind] : NoFiles) {
    SCOPED_TRACE(name);
    const std::string path = (folder / name).string();
    FleetState fleet;
    ReadTally tally;
    KnownOwners owners;
    Warnings warnings;
    EXPECT_FALSE(ReadLogFile(LogSource{path, "PC-1"}, fleet, tally, owners, warnings));
    EXPECT_EQ(warnings.text,
              "catalog-report: " + path + " is " + kind + ", not a regular file; skipped\n");
    EXPECT_EQ(tally.files, 0u);
  }
}

// Between the listing and the reading another file may take a log's name:
// the reading finds that the file it opened is not the one listed, names it,
// and reads nothing of it. The file as listed is read.
TEST(ReadLogFile, AFileReplacedSinceItWasListedIsNamedAndNotRead) {
  namespace fs = std::filesystem;
  const TemporaryFolder temporary("replaced_log_test");
  const fs::path& folder = temporary.path;
  const std::string line =
      ToolLogLine("2026-12-13T10:00:00", "PC-1", log_format::RunOutcome::Present);
  std::ofstream(folder / "PC-1.log", std::ios::binary) << line;
  std::vector<LogSource> logs;
  Warnings warnings;
  ASSERT_TRUE(ListLogs(folder.string(), false, logs, warnings));
  ASSERT_EQ(logs.size(), 1u);
  KnownOwners owners;
  {
    FleetState fleet;
    ReadTally tally;
    EXPECT_TRUE(ReadLogFile(logs[0], fleet, tally, owners, warnings));
    EXPECT_EQ(tally.files, 1u);
    EXPECT_EQ(fleet.machines.size(), 1u);
    EXPECT_EQ(warnings.text, "");
  }

  std::ofstream(folder / "PC-1.log.new", std::ios::binary) << line;
  fs::rename(folder / "PC-1.log.new", folder / "PC-1.log");
  FleetState fleet;
  ReadTally tally;
  EXPECT_TRUE(ReadLogFile(logs[0], fleet, tally, owners, warnings));
  EXPECT_EQ(warnings.text, "catalog-report: " + logs[0].path +
                               ": not the file listed under that name (replaced while the report "
                               "ran); not read: run the report again, and if it recurs find out "
                               "what replaces the file\n");
  EXPECT_EQ(tally.files, 0u);
  EXPECT_TRUE(fleet.machines.empty());
  ASSERT_EQ(tally.names_in_doubt.size(), 1u);
  EXPECT_EQ(tally.names_in_doubt[0].doubt, NameDoubt::NotTheFileListed);
  EXPECT_EQ(tally.names_in_doubt[0].path, logs[0].path);
}

// A file is known by its volume and its number there: the identity of an open
// file is the device and inode that the system gives for its path.
TEST(FileIdentity, IsTheVolumeAndTheNumber) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("identity_test." + std::to_string(getpid())))
          .string();
  std::ofstream(path) << "x";
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  std::FILE* const file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  FileIdentity identity;
  EXPECT_TRUE(IdentityOfOpenFile(file, identity));
  std::fclose(file);
  std::filesystem::remove(path);
  EXPECT_EQ(identity.volume, static_cast<std::uint64_t>(status.st_dev));
  EXPECT_EQ(identity.number, static_cast<std::uint64_t>(status.st_ino));
}

}  // namespace
