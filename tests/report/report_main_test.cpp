// catalog-report as a whole over files and folders: what it reads and in
// which order, the exit statuses, the summary, and the lines it names.

#include "report/report_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "log_format/log_line.h"
#include "log_format/tool_log_line.h"
#include "report/command_line.h"
#include "report/fleet_decision.h"
#include "report/fleet_gathering.h"
#include "report/history_columns.h"
#include "report/history_csv.h"
#include "report/html_report.h"
#include "report/log_reading.h"
#include "report/wording.h"
#include "test_case_name.h"

namespace {

using log_format::RunOutcome;

namespace fs = std::filesystem;

// 2026-12-13T18:00:00Z
constexpr std::int64_t Now = 1797184800;

// Fixture for tests that drive the whole tool. Each test gets an empty folder of its own, writes
// logs into it with Write, and calls Run. Run passes the fixed moment Now, so results that depend
// on the current time, such as staleness and the last day shown, come out the same on every run.
class ReportRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the run's random seed and the test's name, so two tests never share a
    // folder and reruns with another seed pick another one.
    folder = fs::temp_directory_path() /
             ("catalog-report-test-" +
              std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clearing before creating drops anything left by an earlier run with the same seed and name
    // that ended before TearDown, so old files cannot be read as part of this test.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // Creates the parent folders so that names such as "logs/PC-1.log" work. Writes in binary so
  // "\r\n" and a missing last line end reach the file byte for byte. Writing an existing name
  // again replaces its text, which later tests use to rewrite fleet.log between runs.
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = folder / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // The full path of a name without creating anything, for folders written file by file and for
  // paths that must stay missing.
  std::string PathOf(const std::string& name) const { return (folder / name).string(); }

  // Streams are reset on each call, so after several Runs in one test, out and err hold only the
  // latest run's text.
  int Run(std::vector<std::string> arguments) {
    streams = ReportStreams{};
    return RunCatalogReport(arguments, Now, streams);
  }

  fs::path folder;
  ReportStreams streams;
};

// Created, present and not-target outcomes need no attention. The expected counts sit in a column
// padded to a fixed width, so the searched text depends on that padding.
TEST_F(ReportRun, AllRepairedIsStatus0) {
  const std::string log = Write(
      "fleet.log", ToolLogLine("2026-12-13T18:20:48+01:00", "PC-1", RunOutcome::Created) +
                       ToolLogLine("2026-12-13T18:21:00+01:00", "PC-2", RunOutcome::Present) +
                       ToolLogLine("2026-12-13T18:22:00+01:00", "PC-3", RunOutcome::NotTarget));
  EXPECT_EQ(Run({"--shared", log}), 0) << streams.err.text;
  EXPECT_NE(streams.out.find("created            1"), std::string::npos) << streams.out;
  EXPECT_NE(streams.out.find("not-target         1"), std::string::npos) << streams.out;
  EXPECT_EQ(streams.err.text, "");
}

// The summary shows the last days of the history, in the offset of --now
// (of the local time, without it), with the columns that count a machine on
// one of them; --history - writes every day and sends the summary to
// standard error.
TEST_F(ReportRun, TheLastDaysUnderTheLatestOutcomes) {
  // Nine lines at 23:30 UTC on nine days in a row. The first four say missing and the rest
  // present.
  std::string lines;
  for (int day = 1; day <= 9; ++day) {
    const std::string date = "2026-12-0" + std::to_string(day);
    lines += ToolLogLine(date + "T23:30:00+00:00", "PC-1",
                         day < 5 ? RunOutcome::Missing : RunOutcome::Present);
  }
  const std::string log = Write("fleet.log", lines);
  // At +01:00 each line falls on the next day, so the data covers nine days ending on the day of
  // --now. This gives "the last 7 of 9". Read in UTC in the second run, the same lines start a day
  // earlier, so the history has 10 days.
  ASSERT_EQ(Run({"--now", "2026-12-10T12:00:00+01:00", "--shared", log}), 0) << streams.err.text;
  // 23:30 UTC is the next day at +01:00: missing up to the 5th, present from the 6th.
  EXPECT_NE(streams.out.find("latest outcome by day, the last 7 of 9 (days end at 24:00 "
                             "UTC+01:00):\n"
                             "  date       present missing\n"
                             "  2026-12-04       0       1\n"
                             "  2026-12-05       0       1\n"
                             "  2026-12-06       1       0\n"),
            std::string::npos)
      << streams.out;
  // With --history - the CSV takes standard output, with CRLF row ends and one row per day from
  // the first. The summary then moves to standard error, as the next check shows.
  ASSERT_EQ(Run({"--history", "-", "--now", "2026-12-10T12:00:00Z", "--shared", log}), 0);
  EXPECT_EQ(streams.out.substr(0, streams.out.find("2026-12-03")),
            "date,created,completed,present,missing,partial,not-target,error,usage\r\n"
            "2026-12-01,0,0,0,1,0,0,0,0\r\n"
            "2026-12-02,0,0,0,1,0,0,0,0\r\n");
  EXPECT_NE(
      streams.err.text.find("latest outcome by day, the last 7 of 10 (days end at 24:00 UTC)"),
      std::string::npos)
      << streams.err.text;
  // Called directly to pass a trailing -300. The expected "UTC-05:00" shows this is the offset in
  // minutes that stands in when --now is absent.
  ASSERT_EQ(RunCatalogReport(std::vector<std::string>{"--shared", log}, Now, streams, -300), 0);
  EXPECT_NE(streams.out.find("(days end at 24:00 UTC-05:00)"), std::string::npos) << streams.out;
}

// Only each machine's latest line counts. PC-4's 09:00 error is replaced by its 11:00 creation, so
// three machines are in error. They are grouped by message, the larger group first, each group's
// names joined by ", ".
TEST_F(ReportRun, ALatestErrorIsStatus1AndGroupedByMessage) {
  const std::string log = Write(
      "fleet.log",
      ToolLogLine("2026-12-13T10:00:00+00:00", "PC-1", RunOutcome::Error, CreateFileAccessDenied) +
          ToolLogLine("2026-12-13T10:00:00+00:00", "PC-2", RunOutcome::Error,
                      CreateFileAccessDenied) +
          ToolLogLine("2026-12-13T10:00:00+00:00", "PC-3", RunOutcome::Error, DamagedImage) +
          // PC-4 failed once, then was repaired: not in error.
          ToolLogLine("2026-12-13T09:00:00+00:00", "PC-4", RunOutcome::Error,
                      MoveFileExSharingViolation) +
          ToolLogLine("2026-12-13T11:00:00+00:00", "PC-4", RunOutcome::Created));
  EXPECT_EQ(Run({"--shared", log}), 1);
  const std::string& out = streams.out;
  EXPECT_NE(out.find(std::string("error, by message (3 machines):\n"
                                 "       2  ") +
                     CreateFileAccessDenied +
                     "\n"
                     "          PC-1, PC-2\n"
                     "       1  " +
                     DamagedImage +
                     "\n"
                     "          PC-3\n"),
            std::string::npos)
      << out;
  // The replaced message must not appear anywhere in the output, not only outside the error table.
  EXPECT_EQ(out.find(MoveFileExSharingViolation), std::string::npos) << out;
}

// An audit that found a repair due needs attention until a later run says
// otherwise; a repair after the audit is the machine's state.
TEST_F(ReportRun, AnAuditThatFoundARepairDueIsStatus1UntilTheRepair) {
  // Missing and partial mark a repair as due, and present does not, so two machines are due.
  const std::string audit =
      ToolLogLine("2026-12-13T10:00:00+00:00", "PC-1", RunOutcome::Missing, CatalogFileMissing) +
      ToolLogLine("2026-12-13T10:00:00+00:00", "PC-2", RunOutcome::Partial, PartialCatalog(8192)) +
      ToolLogLine("2026-12-13T10:00:00+00:00", "PC-3", RunOutcome::Present, CatalogFilePresent);
  const std::string log = Write("fleet.log", audit);
  // Needing attention is status 1 but not a failure of the tool, so nothing goes to standard
  // error.
  EXPECT_EQ(Run({"--shared", log}), 1) << streams.err.text;
  EXPECT_NE(streams.out.find("  present            1\n"
                             "  missing            1  a repair is due\n"
                             "  partial            1  a repair is due\n"),
            std::string::npos)
      << streams.out;
  EXPECT_NE(streams.out.find("a repair is due: an audit found the catalog missing or partial (2):\n"
                             "  PC-1  last run 2026-12-13T10:00:00+00:00  missing\n"
                             "  PC-2  last run 2026-12-13T10:00:00+00:00  partial\n"),
            std::string::npos)
      << streams.out;
  EXPECT_EQ(streams.err.text, "");

  // Later repairs of every machine make each latest outcome fine, so the status drops to 0. The
  // missing row still prints, with a count of 0 and its note.
  Write("fleet.log", audit + ToolLogLine("2026-12-13T11:00:00+00:00", "PC-1", RunOutcome::Created) +
                         ToolLogLine("2026-12-13T11:00:00+00:00", "PC-2", RunOutcome::Completed) +
                         ToolLogLine("2026-12-13T11:00:00+00:00", "PC-3", RunOutcome::Present));
  EXPECT_EQ(Run({"--shared", log}), 0) << streams.out;
  EXPECT_NE(streams.out.find("  missing            0  a repair is due\n"), std::string::npos)
      << streams.out;

  // An audit after the repair is the latest state again: either word alone
  // needs attention.
  const std::string repaired =
      audit + ToolLogLine("2026-12-13T11:00:00+00:00", "PC-1", RunOutcome::Created) +
      ToolLogLine("2026-12-13T11:00:00+00:00", "PC-2", RunOutcome::Completed);
  // An audit after the repair is again the latest line, and each of the two words alone brings
  // back status 1. SCOPED_TRACE names the outcome in a failure.
  for (const RunOutcome found : {RunOutcome::Missing, RunOutcome::Partial}) {
    SCOPED_TRACE(log_format::OutcomeWord(found));
    Write("fleet.log", repaired + ToolLogLine("2026-12-13T12:00:00+00:00", "PC-1", found));
    EXPECT_EQ(Run({"--shared", log}), 1) << streams.out;
  }
}

// A time without an offset is accepted. A latest usage error is grouped by message under its own
// heading and makes the status 1.
TEST_F(ReportRun, ALatestUsageIsStatus1) {
  const std::string log = Write("a.log", ToolLogLine("2026-12-13T10:00:00", "PC-1",
                                                     RunOutcome::UsageError, NotUnderstood("/x")));
  EXPECT_EQ(Run({"--shared", log}), 1);
  EXPECT_NE(streams.out.find("usage errors, by message (1 machine):\n       1  " +
                             NotUnderstood("/x") + "\n"),
            std::string::npos)
      << streams.out;
}

// The expect list allows comment lines starting with '#', blank lines, CRLF or LF, and spaces
// around a name, so "#PC-8" is no machine. Matching ignores letter case, as "pc-2" in the log
// counts for PC-2. Of the rest, PC-10 is listed before PC-9.
TEST_F(ReportRun, ExpectedButUnseenIsStatus1) {
  const std::string log =
      Write("a.log", ToolLogLine("2026-12-13T10:00:00", "PC-1", RunOutcome::Created) +
                         ToolLogLine("2026-12-13T10:00:00", "pc-2", RunOutcome::Created));
  const std::string expect =
      Write("expected.txt", "# the machines\r\nPC-1\r\n\r\n  PC-2  \nPC-9\n#PC-8\nPC-10");
  EXPECT_EQ(Run({"--expect", expect, "--shared", log}), 1) << streams.err.text;
  EXPECT_NE(streams.out.find("unseen: expected, never reported (2):\n  PC-10\n  PC-9\n"),
            std::string::npos)
      << streams.out;
  // A list naming only machines seen, in other letter case, leaves none unseen and gives status 0.
  EXPECT_EQ(Run({"--expect", Write("two.txt", "pc-1\nPC-2\n"), "--shared", log}), 0) << streams.out;
}

// A name the list gives more than once, in any letter case, is one machine,
// named as the list first gives it.
TEST_F(ReportRun, AnUnseenNameIsListedOnceAsTheListFirstGivesIt) {
  // Three machines once case is ignored: PC-9, pc-1 (seen) and lab-2. The listing puts lab-2
  // before PC-9, which byte order would not, so the order here does not follow raw byte values.
  const std::string log =
      Write("a.log", ToolLogLine("2026-12-13T10:00:00", "PC-1", RunOutcome::Created));
  const std::string expect =
      Write("expected.txt", "PC-9\npc-1\nlab-2\nPC-9\nLAB-2\nPc-1\nLab-2\npc-9\n");
  EXPECT_EQ(Run({"--expect", expect, "--shared", log}), 1) << streams.err.text;
  EXPECT_NE(streams.out.find("2 expected but unseen"), std::string::npos) << streams.out;
  EXPECT_NE(streams.out.find("unseen: expected, never reported (2):\n  lab-2\n  PC-9\n"),
            std::string::npos)
      << streams.out;
}

// The first line has no offset and still compares as three days and one second before 18:00 UTC.
// Only an age beyond --stale days counts as stale, so PC-2, exactly three days old, is not stale.
TEST_F(ReportRun, StaleAgainstNow) {
  // PC-1 last ran 3 days and 1 second before --now, PC-2 exactly 3 days before.
  const std::string log =
      Write("a.log", ToolLogLine("2026-12-10T17:59:59", "PC-1", RunOutcome::Created) +
                         ToolLogLine("2026-12-10T19:00:00+01:00", "PC-2", RunOutcome::Created));
  EXPECT_EQ(Run({"--stale", "3", "--now", "2026-12-13T19:00:00+01:00", "--shared", log}), 1);
  EXPECT_NE(streams.out.find("(1):\n  PC-1  last run 2026-12-10T17:59:59  created\n"),
            std::string::npos)
      << streams.out;
  // With four days neither machine is stale, so the status is 0.
  EXPECT_EQ(Run({"--stale", "4", "--now", "2026-12-13T19:00:00+01:00", "--shared", log}), 0)
      << streams.out;
  // Without --now, the current moment (here 2026-12-13T18:00:00Z).
  EXPECT_EQ(Run({"--stale=3", "--shared", log}), 1);
}

// Of a folder only files whose names end in ".log", in any letter case, are read. c.txt and its
// error are ignored, while PC-3.LOG is counted.
TEST_F(ReportRun, AFolderReadsItsLogFilesInNameOrderAndNothingElse) {
  Write("logs/PC-1.log",
        ToolLogLine("2026-12-13T10:00:00", "PC-1", RunOutcome::Error, CreateFileAccessDenied));
  Write("logs/c.txt",
        ToolLogLine("2026-12-13T10:00:00", "PC-2", RunOutcome::Error, WriteFileDiskFull));
  Write("logs/PC-3.LOG", ToolLogLine("2026-12-13T09:00:00", "PC-3", RunOutcome::Created));
  EXPECT_EQ(Run({PathOf("logs")}), 1);
  EXPECT_NE(streams.out.find("2 machines seen in 2 lines of 2 files"), std::string::npos)
      << streams.out;
  EXPECT_NE(streams.out.find(CreateFileAccessDenied), std::string::npos) << streams.out;
  EXPECT_EQ(streams.out.find(WriteFileDiskFull), std::string::npos) << streams.out;
  // The paths in the order given: on equal moments the shared log given last
  // is read last.
  const std::string shared =
      Write("shared.log", ToolLogLine("2026-12-13T10:00:00", "PC-1", RunOutcome::Created));
  // Both PC-1 lines carry the same moment. The shared log comes after the folder, so its created
  // line is read later and wins, and the status becomes 0.
  EXPECT_EQ(Run({PathOf("logs"), "--shared", shared}), 0) << streams.out;
}

// A line with one field and a line with an impossible date are each named by file and line in
// standard error and skipped. A line ending in LF only and a last line with no line end are both
// read. The status stays 0, since the only error line was the one skipped.
TEST_F(ReportRun, LinesNotUnderstoodAreNamedAndSkipped) {
  const std::string log = Write(
      "a.log",
      ToolLogLine("2026-12-13T10:00:00", "PC-1", RunOutcome::Created) + "garbage\n" +
          WithField(WithoutLineEnd(ToolLogLine("2026-12-13T10:00:00", "PC-2", RunOutcome::Error)),
                    log_format::TimeField, "2026-02-30T10:00:00") +
          "\n" +
          // LF only, and a last line without a line end.
          WithoutLineEnd(ToolLogLine("2026-12-13T10:00:00", "PC-3", RunOutcome::Present)) + "\n" +
          WithoutLineEnd(
              ToolLogLine("2026-12-13T10:00:00", "PC-4", RunOutcome::Present, CatalogFilePresent)));
  EXPECT_EQ(Run({"--shared", log}), 0);
  EXPECT_EQ(streams.err.text, log + ":2: 1 field (tab-separated), not 8\n" + log +
                                  ":3: time is not a real date and time\n");
  EXPECT_NE(streams.out.find("3 machines seen in 3 lines"), std::string::npos) << streams.out;
  EXPECT_NE(streams.out.find("lines not understood: 2\n"), std::string::npos) << streams.out;
}

// The first NamedLinesPerFile lines of each kind are named; a count of the
// rest follows only when there is a rest.
TEST_F(ReportRun, LinesPastTheNamedOnesAreCounted) {
  // Each round places "junk", which is not understood, before a line for PC-2 inside PC-1.log,
  // which is in the wrong file. So every round adds one line of each kind, and the round counts
  // sit just below, at and just above the bound.
  const std::string own = ToolLogLine("2026-12-13T10:00:00", "PC-1", RunOutcome::Created);
  const std::string other = ToolLogLine("2026-12-13T10:00:00", "PC-2", RunOutcome::Created);
  for (const std::size_t skipped :
       {NamedLinesPerFile - 1, NamedLinesPerFile, NamedLinesPerFile + 1}) {
    SCOPED_TRACE(skipped);
    std::string text = own;
    for (std::size_t i = 0; i < skipped; ++i) text += "junk\n" + other;
    const std::string log = Write("logs/PC-1.log", text);
    // The status is 1 in each of the three rounds.
    EXPECT_EQ(Run({PathOf("logs")}), 1) << streams.err.text;
    const std::string& err = streams.err.text;
    const bool past = skipped > NamedLinesPerFile;
    // Two named lines per round up to the bound, plus the two "... and" lines past it. With a
    // bound of N and N + 1 rounds, that is 2N + 2 line feeds.
    EXPECT_EQ(static_cast<std::size_t>(std::count(err.begin(), err.end(), '\n')),
              2 * std::min(skipped, NamedLinesPerFile) + (past ? 2U : 0U))
        << err;
    EXPECT_EQ(err.find("... and ") != std::string::npos, past) << err;
    if (past) {
      EXPECT_NE(err.find("... and 1 more lines not understood in " + log + "\n"), std::string::npos)
          << err;
      EXPECT_NE(err.find("... and 1 more lines in the wrong file in " + log + "\n"),
                std::string::npos)
          << err;
    }
  }
}

// 200000 bytes is past LongestLogLine, as the message shows. The reader names that first line and
// still reads the valid line after it.
TEST_F(ReportRun, AnOverlongLineIsNotUnderstoodAndTheNextIs) {
  const std::string log =
      Write("a.log", std::string(200000, 'x') + "\n" +
                         ToolLogLine("2026-12-13T10:00:00", "PC-1", RunOutcome::Created));
  EXPECT_EQ(Run({"--shared", log}), 0);
  EXPECT_EQ(streams.err.text, log + ":1: line longer than " +
                                  std::to_string(log_format::LongestLogLine) + " bytes\n");
  EXPECT_NE(streams.out.find("1 machine seen in 1 line"), std::string::npos) << streams.out;
}

// An unreadable PATH gives status 2, yet the readable logs are still read and summarized. A
// missing expect list and a CSV that cannot be written also give status 2, each with its own
// message.
TEST_F(ReportRun, AMissingPathIsStatus2AndTheRestIsReported) {
  const std::string log =
      Write("a.log", ToolLogLine("2026-12-13T10:00:00", "PC-1", RunOutcome::Created));
  EXPECT_EQ(Run({PathOf("missing.log"), "--shared", log}), 2);
  EXPECT_NE(streams.err.text.find("catalog-report: cannot read " + PathOf("missing.log") + ": "),
            std::string::npos)
      << streams.err.text;
  EXPECT_NE(streams.out.find("1 machine seen in 1 line of 1 file"), std::string::npos)
      << streams.out;
  EXPECT_EQ(Run({"--expect", PathOf("missing.txt"), "--shared", log}), 2);
  EXPECT_NE(streams.err.text.find("cannot read " + PathOf("missing.txt")), std::string::npos);
  EXPECT_EQ(Run({"--csv", PathOf("no/such/folder/out.csv"), "--shared", log}), 2);
  EXPECT_NE(streams.err.text.find("cannot write " + PathOf("no/such/folder/out.csv")),
            std::string::npos);
}

// A table of the page: the first cell of each row under its header, and the
// sentence below it when it stopped at its bound ("" when it lists all).
struct PageTable {
  std::vector<std::string> first_cells;
  std::string not_listed;
};

// The table under the heading that starts with `heading`.
PageTable TableUnder(const std::string& page, const std::string& heading) {
  PageTable table;
  const std::size_t start = page.find("<h2>" + heading);
  if (start == std::string::npos) return table;
  const std::size_t end = page.find("</table>\n", start);
  for (std::size_t row = page.find("<tr><td", start); row < end;
       row = page.find("<tr><td", row + 1)) {
    const std::size_t cell = page.find('>', row + 4) + 1;
    table.first_cells.push_back(page.substr(cell, page.find("</td>", cell) - cell));
  }
  const std::string more = "</table>\n<p class=\"more\">";
  // The sentence counts only when it follows the table's end directly, in a paragraph of class
  // "more".
  if (page.compare(end, more.size(), more) == 0) {
    const std::size_t sentence = end + more.size();
    table.not_listed = page.substr(sentence, page.find("</p>", sentence) - sentence);
  }
  return table;
}

// A fleet one table's bound can hold, and a few more machines: each table of
// the page stops at its bound and says how many it leaves to the CSV, which
// lists them all; the machines that need attention have their own table, so
// that machines in order, however many, cannot push them off the page.
TEST_F(ReportRun, EachTableOfThePageStopsAtItsBound) {
  // Names are padded to five digits so name order matches number order: name(7) is "PC-00007", and
  // name(Bound - 1) is the last of the first Bound.
  constexpr std::size_t Bound = PageRowsPerTable;
  const auto name = [](std::size_t i) {
    const std::string digits = std::to_string(i);
    return "PC-" + std::string(5 - digits.size(), '0') + digits;
  };
  const std::string in_csv = " not listed here: the CSV (--csv FILE) lists every machine";
  // A table as the page should show it: its rows, the first and the last
  // (when the case names it), and the sentence below it.
  struct Want {
    std::size_t rows;
    std::string first;
    std::optional<std::string> last;
    std::string not_listed;
  };
  struct {
    const char* fleet;
    std::size_t in_order;  // PC-00000, PC-00001, ... present
    std::size_t in_error;  // ZZ-0, ZZ-1, ... each with a message of its own
    Want attention, groups, all;
  } const cases[] = {
      {"in order past the bound, the last by name in error or due a repair",
       Bound + 1,
       1,
       {2, "ZZ-0", "ZZ-PARTIAL", ""},
       {1, "1", "1", ""},
       {Bound, name(0), name(Bound - 1), "3 machines" + in_csv + "."}},
      {"all in error, each with its own message",
       0,
       Bound + 2,
       {Bound, "ZZ-0", std::nullopt, "3 machines" + in_csv + "."},
       {Bound, "1", "1", "2 messages of 2 machines" + in_csv + " with its message."},
       {Bound, "ZZ-0", std::nullopt, "3 machines" + in_csv + "."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fleet);
    std::string lines;
    for (std::size_t i = 0; i < c.in_order; ++i) {
      lines += ToolLogLine("2026-12-13T10:00:00", name(i), RunOutcome::Present);
    }
    for (std::size_t i = 0; i < c.in_error; ++i) {
      lines += ToolLogLine("2026-12-13T10:00:00", "ZZ-" + std::to_string(i), RunOutcome::Error,
                           "CreateFile: " + std::to_string(i));
    }
    // ZZ-PARTIAL is added in every case, so each fleet has Bound + 3 machines. The first case has
    // Bound + 1 in order plus ZZ-0 plus ZZ-PARTIAL. The second has Bound + 2 in error plus
    // ZZ-PARTIAL.
    lines +=
        ToolLogLine("2026-12-13T10:00:00", "ZZ-PARTIAL", RunOutcome::Partial, PartialCatalog(100));
    const std::string csv = PathOf("fleet.csv");
    EXPECT_EQ(Run({"--html", "-", "--csv", csv, "--shared", Write("fleet.log", lines)}), 1);
    const std::string& page = streams.out;
    std::ifstream csv_file(csv, std::ios::binary);
    std::size_t csv_lines = 0;
    for (std::string line; std::getline(csv_file, line);) ++csv_lines;
    // One header row plus one row per machine, however many the page leaves out.
    EXPECT_EQ(csv_lines, 1 + Bound + 3) << "the CSV lists every machine";
    // A heading gives the whole count even when its table stops at the bound. For the attention
    // table that is the machines in error plus ZZ-PARTIAL.
    for (const auto& [heading, count] :
         {std::pair{TitleOf(Attention::PageAttention), c.in_error + 1},
          std::pair{AllMachinesHeading, Bound + 3}}) {
      EXPECT_NE(page.find("<h2>" + std::string(heading) + " (" + std::to_string(count) + ")</h2>"),
                std::string::npos)
          << heading << ": the whole count";
    }
    for (const auto& [heading, want] : {std::pair{TitleOf(Attention::PageAttention), c.attention},
                                        std::pair{TitleOf(Attention::PageMessageGroups), c.groups},
                                        std::pair{AllMachinesHeading, c.all}}) {
      SCOPED_TRACE(heading);
      const PageTable table = TableUnder(page, std::string(heading));
      // ASSERT rather than EXPECT, because front() below needs at least one row.
      ASSERT_EQ(table.first_cells.size(), want.rows);
      EXPECT_EQ(table.first_cells.front(), want.first);
      if (want.last) {
        EXPECT_EQ(table.first_cells.back(), *want.last);
      }
      EXPECT_EQ(table.not_listed, want.not_listed);
    }
  }
}

// The page's chart of the fleet over time: each column's <title>, in order.
std::vector<std::string> ChartTitles(const std::string& page) {
  std::vector<std::string> titles;
  const std::string open = "<g><title>";
  for (std::size_t at = page.find(open); at != std::string::npos; at = page.find(open, at)) {
    at += open.size();
    titles.push_back(page.substr(at, page.find("</title>", at) - at));
  }
  return titles;
}

// The rows of the table folded under the chart.
std::size_t FoldedRows(const std::string& page) {
  const std::size_t start = page.find("<details><summary>");
  const std::size_t end = page.find("</table>\n</details>", start);
  std::size_t rows = 0;
  for (std::size_t row = page.find("<tr><td", start); row < end;
       row = page.find("<tr><td", row + 1)) {
    ++rows;
  }
  return start == std::string::npos ? 0 : rows;
}

// Splits on every comma and handles no quotes, which is enough for the history CSV of dates and
// counts. The CR of a CRLF end is dropped, and an empty line still gives one empty cell.
std::vector<std::vector<std::string>> CsvRows(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(file, line);) {
    if (line.ends_with('\r')) line.pop_back();
    std::vector<std::string> cells(1);
    for (const char c : line) {
      if (c == ',') {
        cells.emplace_back();
      } else {
        cells.back() += c;
      }
    }
    rows.push_back(cells);
  }
  return rows;
}

// As the page writes it: "day&#39;s".
std::string Escaped(const std::string& text) {
  std::string escaped;
  AppendHtmlText(escaped, text);
  return escaped;
}

// A time at 10:00 UTC on the day `after` days after 2026-12-13 (before it
// when negative).
std::string TimeOfDay(std::int64_t after) {
  return DayText(DayOfDate({2026, 12, 13}) + after) + "T10:00:00+00:00";
}

// Each column of the chart shows the --history row of its last day: its
// <title> holds that row's counts, the columns follow one another day after
// day from the first row to the last, and the table folded under the chart
// has a row for each. A column is a day, up to a bound; then a week, a month,
// a year.
TEST_F(ReportRun, EachColumnOfTheChartIsTheHistoryRowOfItsLastDay) {
  struct Case {
    const char* fleet;
    std::string lines;
    std::string now;
    std::size_t columns;
    std::size_t most_days_a_column;
    std::string sentence;
  };
  // Forty days ending on the last day, one line a day. Machines PC-0 to PC-9 take turns. A day
  // that is a multiple of 3 says missing, one of 7 but not 3 says error, and the rest say created.
  std::string forty_days;
  for (int day = -39; day <= 0; ++day) {
    const std::string name = "PC-" + std::to_string(-day % 10);
    forty_days += ToolLogLine(TimeOfDay(day), name,
                              day % 3 == 0   ? RunOutcome::Missing
                              : day % 7 == 0 ? RunOutcome::Error
                                             : RunOutcome::Created);
  }
  // A line every fifth day over 728 days, which makes 146 lines. The span is past 120 columns, so
  // the chart goes to weeks: 728 / 7 = 104 columns of 7 days.
  std::string two_years;
  for (int day = -727; day <= 0; day += 5) {
    two_years += ToolLogLine(TimeOfDay(day), "PC-" + std::to_string(-day % 4),
                             day % 2 == 0 ? RunOutcome::Present : RunOutcome::Partial);
  }
  const Case cases[] = {
      {"one day, in the offset of --now",
       // 01:30 on 2026-12-13 at UTC+05:30.
       ToolLogLine("2026-12-12T20:00:00+00:00", "PC-2", RunOutcome::Error) +
           ToolLogLine("2026-12-13T10:00:00+00:00", "PC-1", RunOutcome::Created),
       "2026-12-13T23:59:00+05:30", 1, 1,
       "One column a day, 2026-12-13: the latest-outcome counts at the day's end, on the lines "
       "that had taken effect by then. Days end at 24:00 UTC+05:30."},
      {"forty days", forty_days, "2026-12-13T18:00:00+00:00", 40, 1,
       "One column a day, 2026-11-04 to 2026-12-13:"},
      {"two years, Monday to Sunday", two_years, "2026-12-13T18:00:00-08:00", 104, 7,
       "728 days, more than 120 columns: one column a week (Monday to Sunday), 2024-12-16 to "
       "2026-12-13, each the counts at the end of its last day. Days end at 24:00 UTC-08:00."},
      {"a clock set to 1980",
       ToolLogLine("1980-01-01T10:00:00+00:00", "PC-1", RunOutcome::Present) +
           ToolLogLine(TimeOfDay(0), "PC-1", RunOutcome::Present),
       "2026-12-13T18:00:00+00:00", 27, 366,
       "1 machine's runs took effect before 2000-01-01, a clock set wrong: counted from the "
       "first day shown."},
  };
  const std::string csv = PathOf("history.csv");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fleet);
    // The status is not checked here; the page and the history CSV are.
    Run({"--now", c.now, "--html", "-", "--history", csv, "--shared", Write("fleet.log", c.lines)});
    const std::string& page = streams.out;
    // The page must not depend on a script.
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_NE(page.find(Escaped(c.sentence)), std::string::npos) << c.sentence;
    const std::vector<std::vector<std::string>> rows = CsvRows(csv);
    ASSERT_GE(rows.size(), 2U);
    const std::vector<std::string>& header = rows.front();
    const std::vector<std::string> titles = ChartTitles(page);
    ASSERT_EQ(titles.size(), c.columns);
    EXPECT_EQ(FoldedRows(page), c.columns);
    // Each title is "FIRST to LAST" (or the day alone), then "word: count"
    // for each column of the CSV.
    std::size_t next_row = 1;
    for (const std::string& title : titles) {
      const std::string days = title.substr(0, title.find('\n'));
      // Dates have ten characters, so the first and last ten of the title's first line are the
      // first and last day, the same day for a one-day column.
      const std::string first = days.substr(0, 10);
      const std::string last = days.substr(days.size() - 10);
      ASSERT_LT(next_row, rows.size()) << days;
      EXPECT_EQ(rows[next_row][0], first) << "the columns follow one another";
      std::size_t row = next_row;
      while (row < rows.size() && rows[row][0] != last) ++row;
      ASSERT_LT(row, rows.size()) << last << " is a day of the CSV";
      EXPECT_LE(row - next_row + 1, c.most_days_a_column) << days;
      std::string want = days;
      for (std::size_t cell = 1; cell < header.size(); ++cell) {
        want += "\n" + header[cell] + ": " + rows[row][cell];
      }
      EXPECT_EQ(title, want);
      next_row = row + 1;
    }
    // Every CSV row has to fall within some column, with none left over after the last.
    EXPECT_EQ(next_row, rows.size()) << "the last column ends on the last day";
  }
}

// The x of a mark's line, and the middle of the column it points at.
struct MarkPlace {
  // The two defaults differ by more than the 0.1 tolerance, so a missing mark line or missing
  // column never passes as a match.
  double line_x = -1;
  double column_middle = -2;
};

double NumberAfter(const std::string& page, std::size_t at, const std::string& name) {
  // Reads the number in the first name="..." found at or after `at`.
  const std::size_t value = page.find(name + "=\"", at) + name.size() + 2;
  return std::stod(page.substr(value, page.find('"', value) - value));
}

// The mark of that class, pointing at column `column` (from 0).
MarkPlace MarkAt(const std::string& page, const std::string& mark_class, std::size_t column) {
  // The mark's x comes from its line's x1. The column's middle is x + width / 2 of the column-th
  // clickable rect, counted from 0.
  MarkPlace place;
  const std::size_t line = page.find("<line class=\"" + mark_class + "\"");
  if (line != std::string::npos) place.line_x = NumberAfter(page, line, "x1");
  std::size_t hit = page.find("<rect class=\"hit\"");
  for (std::size_t i = 0; i < column && hit != std::string::npos; ++i) {
    hit = page.find("<rect class=\"hit\"", hit + 1);
  }
  if (hit != std::string::npos) {
    place.column_middle = NumberAfter(page, hit, "x") + NumberAfter(page, hit, "width") / 2;
  }
  return place;
}

// The chart marks the first day with the most repairs due and the last day
// anything needed attention, and says both under it; when the last day shown
// still needs attention, it says that instead.
TEST_F(ReportRun, TheChartMarksTheMostRepairsDueAndTheLastDayNeedingAttention) {
  struct Case {
    const char* fleet;
    std::string lines;
    std::vector<std::string> sentences;
    std::optional<std::size_t> repairs_column;
    std::optional<std::size_t> attention_column;
  };
  // Traced by day: at day -9 one repair is due (PC-1). At day -8 three are due (PC-1, PC-2, PC-3),
  // and day -7 keeps three, so the first day with the most is column 1. Day -6 leaves PC-3 in
  // error through day -5. Its repair on day -4 leaves nothing, so the last day needing attention
  // is column 4.
  const Case cases[] = {
      {"an audit, repairs, an error repaired two days later",
       ToolLogLine(TimeOfDay(-9), "PC-1", RunOutcome::Missing) +
           ToolLogLine(TimeOfDay(-9), "PC-2", RunOutcome::Present) +
           ToolLogLine(TimeOfDay(-8), "PC-2", RunOutcome::Partial) +
           ToolLogLine(TimeOfDay(-8), "PC-3", RunOutcome::Missing) +
           ToolLogLine(TimeOfDay(-7), "PC-3", RunOutcome::Missing) +
           ToolLogLine(TimeOfDay(-6), "PC-1", RunOutcome::Created) +
           ToolLogLine(TimeOfDay(-6), "PC-2", RunOutcome::Completed) +
           ToolLogLine(TimeOfDay(-6), "PC-3", RunOutcome::Error, CreateFileAccessDenied) +
           ToolLogLine(TimeOfDay(-4), "PC-3", RunOutcome::Created),
       {"Most repairs due: 3 machines at the end of 2026-12-05.",
        "Last day anything needed attention: 2026-12-08 (1 machine); nothing since."},
       1,
       4},
      {"an error to the last day",
       ToolLogLine(TimeOfDay(-2), "PC-1", RunOutcome::Error, CreateFileAccessDenied) +
           ToolLogLine(TimeOfDay(-2), "PC-2", RunOutcome::Created),
       {"No audit found a repair due on any day shown.",
        "Still needing attention at the end of 2026-12-13, the last day shown: 1 machine."},
       std::nullopt,
       std::nullopt},
      {"nothing ever needed attention",
       ToolLogLine(TimeOfDay(-2), "PC-1", RunOutcome::Present),
       {"No audit found a repair due on any day shown.",
        "Nothing needed attention at the end of any day shown."},
       std::nullopt,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fleet);
    Run({"--html", "-", "--shared", Write("fleet.log", c.lines)});
    const std::string& page = streams.out;
    for (const std::string& sentence : c.sentences) {
      EXPECT_NE(page.find("<p class=\"chart\">" + Escaped(sentence) + "</p>"), std::string::npos)
          << sentence;
    }
    // A mark with no expected column must not appear at all. Otherwise its line must sit within
    // 0.1 of its column's middle.
    for (const auto& [mark_class, column] :
         {std::pair{std::string("repairs"), c.repairs_column},
          std::pair{std::string("attention"), c.attention_column}}) {
      SCOPED_TRACE(mark_class);
      if (!column) {
        EXPECT_EQ(page.find("class=\"" + mark_class + "\""), std::string::npos);
        continue;
      }
      const MarkPlace place = MarkAt(page, mark_class, *column);
      EXPECT_NEAR(place.line_x, place.column_middle, 0.1);
    }
  }
}

// Without a run that took effect the page says so where the chart would be,
// and the history has its header only.
TEST_F(ReportRun, WithoutARunThePageSaysSoInPlaceOfTheChart) {
  const std::string csv = PathOf("history.csv");
  // A log of junk alone gives status 1, with the sentence in place of the chart and no SVG. The
  // history CSV keeps its header row only.
  EXPECT_EQ(Run({"--html", "-", "--history", csv, "--shared", Write("fleet.log", "junk\n")}), 1);
  EXPECT_NE(streams.out.find("<h2>" + std::string(HistoryHeading) + "</h2>\n<p class=\"chart\">" +
                             std::string(NoHistorySentence) + "</p>\n<h2>"),
            std::string::npos)
      << streams.out;
  EXPECT_EQ(streams.out.find("<svg"), std::string::npos);
  EXPECT_EQ(CsvRows(csv).size(), 1U);
}

struct CommandLineCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* message;
};

// GoogleTest prints a parameter through this, so a failing case shows its name instead of raw
// bytes.
void PrintTo(const CommandLineCase& c, std::ostream* out) {
  *out << c.name;
}

class BadCommandLine : public ::testing::TestWithParam<CommandLineCase> {};

// Each bad command line exits 2 before any report, writing nothing to standard output. The message
// is followed by a hint at --help.
TEST_P(BadCommandLine, IsStatus2WithAMessage) {
  ReportStreams streams;
  EXPECT_EQ(RunCatalogReport(GetParam().arguments, Now, streams), 2);
  EXPECT_EQ(streams.out, "");
  EXPECT_EQ(streams.err.text, std::string("catalog-report: ") + GetParam().message +
                                  "\nTry catalog-report --help.\n");
}

// --stale takes whole days from 0 to 999999. --now needs an offset and nothing after it. --charset
// is limited to a few characters, so markup cannot pass into the page. "-" cannot be a shared log,
// and at most one output can take standard output.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    ::testing::Values(
        CommandLineCase{"no_path", {}, "no PATH given: name log files or folders"},
        CommandLineCase{"unknown_option", {"--frobnicate", "a.log"}, "unknown option --frobnicate"},
        CommandLineCase{"missing_value", {"a.log", "--stale"}, "--stale needs a value"},
        CommandLineCase{"stale_not_a_number",
                        {"--stale", "ten", "a.log"},
                        "--stale takes a whole number of days (0 to 999999), not 'ten'"},
        CommandLineCase{"now_without_offset",
                        {"--now", "2026-12-13T10:00:00", "a.log"},
                        "--now takes a time with its offset, 2026-12-13T18:00:00+01:00, not "
                        "'2026-12-13T10:00:00'"},
        CommandLineCase{"now_with_a_letter_after_its_offset",
                        {"--now", "2026-12-13T18:00:00+01:00Z", "a.log"},
                        "--now takes a time with its offset, 2026-12-13T18:00:00+01:00, not "
                        "'2026-12-13T18:00:00+01:00Z'"},
        CommandLineCase{"charset_with_markup",
                        {"--charset", "x\"><b>", "a.log"},
                        "--charset takes a name such as windows-1252 (letters, digits, - _ . :), "
                        "not 'x\"><b>'"},
        CommandLineCase{"shared_without_a_file", {"logs", "--shared"}, "--shared needs a value"},
        CommandLineCase{"standard_input_as_a_shared_log",
                        {"--shared", "-"},
                        "'-' is not a PATH: name log files or folders"},
        CommandLineCase{
            "both_to_standard_output",
            {"--csv", "-", "--html", "-", "a.log"},
            "only one of --csv -, --html - and --history - can write to standard output"},
        CommandLineCase{
            "history_and_csv_to_standard_output",
            {"--history", "-", "--csv", "-", "a.log"},
            "only one of --csv -, --html - and --history - can write to standard output"}),
    CaseName{});

// --shared takes its FILE as the other options take their values; the paths
// keep the order given, shared or not, as the later of two equal moments wins.
TEST(CommandLine, SharedDeclaresAFileAmongThePathsInTheirOrder) {
  // --shared FILE and --shared=FILE both mark that file shared without moving it among the paths.
  // Past "--", "--shared" is a plain path and the file after it is not shared.
  const struct {
    std::vector<std::string> arguments;
    std::vector<LogPath> paths;
  } cases[] = {
      {{"--shared", "fleet.txt"}, {{"fleet.txt", true}}},
      {{"--shared=fleet.txt"}, {{"fleet.txt", true}}},
      {{"logs", "--shared", "a.txt", "PC-1.log", "--shared=b.log"},
       {{"logs"}, {"a.txt", true}, {"PC-1.log"}, {"b.log", true}}},
      {{"--", "--shared", "a.txt"}, {{"--shared"}, {"a.txt"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    ReportOptions options;
    EXPECT_EQ(ParseReportOptions(c.arguments, options), "");
    EXPECT_EQ(options.paths, c.paths);
  }
}

// Help and version write to standard output and exit 0. The version line joins the
// PROJECT_VERSION_TEXT literal into one string.
TEST(ReportHelp, HelpAndVersionAreStatus0) {
  ReportStreams streams;
  EXPECT_EQ(RunCatalogReport(std::vector<std::string>{"--help"}, Now, streams), 0);
  EXPECT_TRUE(streams.out.starts_with("Usage: catalog-report [options] PATH...\n")) << streams.out;
  streams = {};
  EXPECT_EQ(RunCatalogReport(std::vector<std::string>{"--version"}, Now, streams), 0);
  EXPECT_EQ(streams.out, "catalog-report " PROJECT_VERSION_TEXT "\n");
}

// The loop checks every line of the help. start ends up just past the last line feed, so it equals
// the size only when the help ends with one.
TEST(ReportHelp, LinesAreUnder80Columns) {
  const std::string help = HelpText();
  std::size_t start = 0;
  for (std::size_t end = help.find('\n'); end != std::string::npos;
       start = end + 1, end = help.find('\n', start)) {
    EXPECT_LT(end - start, 80u) << help.substr(start, end - start);
  }
  EXPECT_EQ(start, help.size()) << "the help ends with a line feed";
}

// Letters, digits and '-' make up a word, so "not-target" is one word and "error" inside "errors"
// is not a match.
bool IsWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// Each place where `word` stands alone in the text: the status said right after
// it ("usage with status 1"), or -1 where none is.
std::vector<int> StatusesSaidAfter(const std::string& text, const std::string& word) {
  constexpr std::string_view WithStatus = " with status ";
  std::vector<int> statuses;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at != 0 && IsWordCharacter(text[at - 1])) ||
        (end < text.size() && IsWordCharacter(text[end]))) {
      continue;
    }
    const bool said = text.compare(end, WithStatus.size(), WithStatus) == 0;
    statuses.push_back(said ? text[end + WithStatus.size()] - '0' : -1);
  }
  return statuses;
}

// The help's exit statuses name, of the outcomes, those of which a latest run
// makes the report's status 1, as the report decides it: an outcome added to
// the table, or judged otherwise, cannot be left out or named wrongly.
TEST(ReportHelp, ExitStatusNamesTheOutcomesThatNeedAttention) {
  std::string help = HelpText();
  // Line feeds become spaces, so " with status " still matches where the help wraps between its
  // words.
  std::replace(help.begin(), help.end(), '\n', ' ');
  const std::string rule = help.substr(help.find("Exit status:"));
  for (const log_format::OutcomeEntry& entry : log_format::OutcomeTable) {
    const std::string line =
        WithoutLineEnd(ToolLogLine("2026-12-13T10:00:00", "PC-1", entry.outcome));
    log_format::LogRecord record;
    ASSERT_EQ(log_format::ParseLogLine(line, record), "");
    FleetState fleet;
    ASSERT_TRUE(GatherRun(fleet, "", record, line, DayOf(record.time.seconds, 0)));
    const int status = DecideFleet(fleet, {}, false, std::nullopt, Now, ReadTally{}).exit_status;
    ASSERT_TRUE(status == 0 || status == 1);
    const std::vector<int> said = StatusesSaidAfter(rule, entry.word);
    const bool named =
        std::any_of(said.begin(), said.end(), [&](int s) { return s == -1 || s == entry.status; });
    EXPECT_EQ(named, status == 1) << entry.word << " (status " << entry.status << ") in\n" << rule;
  }
}

}  // namespace
