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
#include "report/log_reading.h"

// What needs attention, as the summary and the page title it.
enum class Attention {
  ErrorMessages,
  UsageMessages,
  RepairDue,
  Unseen,
  Stale,
  ClockAhead,
  LinesNotUnderstood,
  LinesInWrongFile,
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
    // the lines skipped, as the reading names them; the page puts their count
    // first (CountedPhrase)
    {Attention::LinesNotUnderstood, NotUnderstoodKind},
    // the lines naming another computer than their file's (WrongFileNote)
    {Attention::LinesInWrongFile, InWrongFileKind},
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
inline constexpr std::string_view NothingNeedsAttention =
    "Every machine reported, and none is in error.";
inline constexpr std::string_view NoMessage = "(no message)";  // a group without a message
inline constexpr std::string_view LastRun = "last run";        // before a listed run's time

// " and 3 more": the names of a group past those it lists.
std::string AndMore(std::size_t count);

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

// The moment as UTC text, 2026-12-13T17:20:48Z.
std::string UtcText(std::int64_t moment);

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
