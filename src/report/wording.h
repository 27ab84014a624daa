#pragma once

// The report's English words for what the decision holds (fleet_decision.h),
// built from the constants they speak of: the titles and sentences of the
// text summary, the CSV and the page, and the help. The renderers lay them
// out; they make no sentence of their own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "log_format/log_line.h"
#include "report/fleet_decision.h"
#include "report/history_columns.h"
#include "report/log_reading.h"

// What needs attention, as the summary and the page title it.
enum class Attention {
  ErrorMessages,
  UsageMessages,
  RepairDue,
  Unseen,
  Stale,
  ClockAhead,
  NotExpected,
  StateUnknown,
  LatestLineNotUnderstood,
  LinesNotUnderstood,
  LinesInWrongFile,
  FilesOfOtherMachines,
  OwnerNotChecked,
  OneFileManyOwners,
  OneMachineManyFiles,
  NotTheFileListed,
  NoMachineSeen,
  PageAttention,
  PageMessageGroups
};

struct AttentionTitleEntry {
  Attention about;
  std::string_view text;  // the title, or its fixed part where facts follow it
};

// Each title once, in the order of Attention.
inline constexpr AttentionTitleEntry AttentionTitles[] = {
    // the summary's machines whose latest run is an error, grouped by message
    {Attention::ErrorMessages, "error, by message"},
    // the same of a command line not understood
    {Attention::UsageMessages, "usage errors, by message"},
    // the machines whose latest run is an audit that found a repair due
    {Attention::RepairDue, "a repair is due: an audit found the catalog missing or partial"},
    // the machines --expect names that no log speaks for
    {Attention::Unseen, "unseen: expected, never reported"},
    // then the days and the report's moment (StaleTitle)
    {Attention::Stale, "stale: latest run more than"},
    // then the skew allowed and the report's moment (ClockAheadTitle)
    {Attention::ClockAhead, "clock ahead: latest run dated more than"},
    // the machines seen that --expect does not name
    {Attention::NotExpected, "not expected: seen, but not in the --expect list"},
    // the machines whose only runs showed the usage: nothing is known of them
    {Attention::StateUnknown, "only asked for the usage (/?): state unknown"},
    // the machines whose own file ends in a line not understood
    {Attention::LatestLineNotUnderstood, "latest line not understood: latest run unknown"},
    // the lines skipped, as the reading names them; the page puts their count
    // first (CountedPhrase)
    {Attention::LinesNotUnderstood, NotUnderstoodKind},
    // the lines naming another computer than their file's (WrongFileNote)
    {Attention::LinesInWrongFile, InWrongFileKind},
    // the folder's files that another machine's account owns, each named
    {Attention::FilesOfOtherMachines, "files owned by another machine: no machine's run"},
    // a note, not attention: the files whose owner could not vouch for them
    // (OwnerNotCheckedLine)
    {Attention::OwnerNotChecked, "ownership not checked"},
    // the names of the logs in doubt (log_owners.h), by why: one file under
    // two owners' names, the files of one machine, a file replaced since it
    // was listed
    {Attention::OneFileManyOwners, "one file under several names: not read, no machine's run"},
    {Attention::OneMachineManyFiles, "several log files for one machine: all read as its logs"},
    {Attention::NotTheFileListed, "log files replaced since they were listed: not read"},
    // no log spoke for any machine
    {Attention::NoMachineSeen, "no machine seen: nothing to vouch for"},
    // the page's heading over every machine that needs attention
    {Attention::PageAttention, "Needs attention"},
    // the page's heading over the errors and usage errors, by message
    {Attention::PageMessageGroups, "Errors by message"},
};

constexpr std::string_view TitleOf(Attention about) {
  return AttentionTitles[static_cast<int>(about)].text;
}

// The title's words before its colon: what the page marks a machine with
// ("stale", "not expected").
constexpr std::string_view ShortTitleOf(Attention about) {
  const std::string_view title = TitleOf(about);
  return title.substr(0, title.find(':'));
}

constexpr bool AttentionTitlesInOrder() {
  int i = 0;
  for (const AttentionTitleEntry& entry : AttentionTitles) {
    if (entry.about != static_cast<Attention>(i++)) return false;
  }
  return i == static_cast<int>(Attention::PageMessageGroups) + 1;
}
static_assert(AttentionTitlesInOrder(), "AttentionTitles lists each title at its own value");
static_assert(TitleOf(Attention::RepairDue).starts_with(log_format::RepairDueText),
              "the repair-due title begins with the words the outcome counts show");
static_assert(TitleOf(Attention::LinesNotUnderstood).starts_with("lines ") &&
                  TitleOf(Attention::LinesInWrongFile).starts_with("lines "),
              "CountedPhrase counts the lines by the first word");

// The word of a machine that --expect names and no log speaks for.
inline constexpr std::string_view UnseenWord = "unseen";

// The words that the summary and the page set around the facts.
inline constexpr std::string_view ReportTitle = "Catalog fleet report";  // the page's
inline constexpr std::string_view LatestOutcomeHeading = "latest outcome";
inline constexpr std::string_view AllMachinesHeading = "All machines";
inline constexpr std::string_view NoMessage = "(no message)";  // a group without a message
inline constexpr std::string_view LastRun = "last run";        // before a listed run's time

// " and 3 more": the names of a group past those it lists.
std::string AndMore(std::size_t count);

// The groups of each outcome that the summary shows, by message: the rest
// are counted in one line (MoreGroupsLine), and are in the CSV and the page.
inline constexpr std::size_t GroupsShown = 10;

// "... and 490 more groups of 980 machines: see the CSV or the page"
std::string MoreGroupsLine(std::size_t groups, std::size_t machines);

// What the page says where no machine needs attention: that none is seen,
// or that those seen (every expected one, with --expect) are in order.
std::string NothingNeedsAttentionSentence(const FleetDecision& decision);

// "catalog-report: FILE names no machine ...": an --expect file whose lines
// give no name.
std::string NoExpectedMachineMessage(std::string_view shown_path);

// "PC-0001.log:3: outcome is not a known word": where a machine's latest
// line is, and why it is not understood.
std::string UnreadLatestPlace(const UnreadLatestLine& unread);

// unseen, or the outcome's word
std::string_view RowOutcomeWord(const MachineRow& row);

// "1 machine", "2 machines"
std::string Counted(std::size_t count, std::string_view noun);

// The count before a phrase whose first word is a plural noun: "1 line not
// understood", "2 lines not understood".
std::string CountedPhrase(std::size_t count, std::string_view phrase);

// "40 machines seen in 139 lines of 40 files, 3 expected but unseen"
std::string SeenAndReadSentence(const FleetDecision& decision);

// Below a table of the page that stops at its bound: "245000 machines not
// listed here: the CSV (--csv FILE) lists every machine."
std::string MachinesNotListed(std::size_t count);

// "12 messages of 20 machines not listed here: the CSV (--csv FILE) lists
// every machine with its message."
std::string MessagesNotListed(std::size_t messages, std::size_t machines);

// The page's chart of the fleet over time (history_chart.h): its heading,
// and what it says when no run took effect.
inline constexpr std::string_view HistoryHeading = "Latest outcomes over time";
inline constexpr std::string_view NoHistorySentence = "No run took effect: no day to show.";

// The labels of the chart's marks: "most repairs due: 46 on 2026-11-27",
// "last day needing attention: 2026-12-11".
std::string MostRepairsMark(const HistoryMarks& marks);
std::string LastAttentionMark(const HistoryMarks& marks);

// The offset whose days the history counts: "UTC+01:00", "UTC-05:30", "UTC".
std::string OffsetName(int offset_minutes);

// What a column of the chart is: "One column a day, 2026-11-23 to 2026-12-14:
// ... Days end at 24:00 UTC+01:00." With the grouping, and why, when a column
// is more than a day.
std::string ChartColumnsSentence(const ChartLayout& layout, const FleetHistory& history);

// The days of a column, as its tooltip and its row of the table name them:
// "2026-12-08", "2026-12-07 to 2026-12-13".
std::string ColumnDays(const ChartLayout& layout, const ChartColumn& column);

// A date under the chart's axis: "2026-12-08", "2026-12", "2026", "2020-2029".
std::string AxisLabel(const ChartLayout& layout, const ChartColumn& column);

// "Most repairs due: 46 machines at the end of 2026-11-27."
std::string MostRepairsDueSentence(const HistoryMarks& marks);

// "Last day anything needed attention: 2026-12-11 (3 machines); nothing
// since.", or that the last day shown still needs it.
std::string LastAttentionSentence(const HistoryMarks& marks, std::int64_t last_day);

// "3 machines' runs took effect before 2000-01-01, ...": a clock set wrong.
std::string BeforeFirstDaySentence(std::size_t machines);

// The summary of the table folded under the chart: "The counts of each day
// (22 days)".
std::string HistoryTableSummary(const ChartLayout& layout);

// "stale: latest run more than 30 days before 2026-12-13T17:00:00Z"
std::string StaleTitle(const StaleRule& rule);

// "clock ahead: latest run dated more than 5 minutes after 2026-12-13T17:00:00Z"
std::string ClockAheadTitle(std::int64_t now);

// The summary's line of the lines in the wrong file: "lines in the wrong
// file: 2 (lines naming another computer than the log's own: no machine's
// run)".
std::string WrongFileLine(std::size_t count);

// The page's phrase of them: "2 lines in the wrong file (naming another
// computer than the log's own: no machine's run)".
std::string WrongFilePhrase(std::size_t count);

// "ownership not checked: 3 files (owned by neither a machine's account nor an
// administrator)"
std::string OwnerNotCheckedLine(std::size_t files);
// The title of the names in doubt for that reason.
std::string_view DoubtTitle(NameDoubt doubt);

// The moment as UTC text, 2026-12-13T17:20:48Z.
std::string UtcText(std::int64_t moment);

// The summary's heading of its last days: "latest outcome by day, the last 7
// of 34 (days end at 24:00 UTC+01:00)".
std::string LastDaysHeading(std::size_t shown, const FleetHistory& history);

// The days the summary shows of the history, at most.
inline constexpr std::size_t SummaryDays = 7;

// The help's lines are under 80 columns.
inline constexpr std::size_t HelpWidth = 79;

// What --help prints.
std::string HelpText();

// The exit statuses in words, as --help gives them: 1's list of outcomes is
// the outcome table's, those whose runs need attention. In lines of at most
// `width` columns.
std::string ExitStatusRule(std::size_t width);

// The text in lines of at most `width` columns, broken at blanks (a word
// longer than that on a line of its own), each ended by a line feed.
std::string Wrapped(std::string_view text, std::size_t width);
