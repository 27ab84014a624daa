/*
 * Builds the English phrases that the report's outputs share: counts with their plurals, UTC
 * times, offset names, chart sentences and axis labels, attention titles with their thresholds,
 * and the help and exit-status texts. Counted, CountedPhrase, AppendDigits and Wrapped do the
 * formatting that most of the others rely on. The help and the exit-status rule splice in the
 * program's constants and the outcome table, so their numbers and outcome words change when those
 * do.
 */
#include "report/wording.h"

#include <vector>

#include "report/command_line.h"
#include "report/history_csv.h"
#include "report/html_report.h"
#include "report/warnings.h"

namespace {

// The skew allowed, in the whole minutes that the help and the titles count.
static_assert(ClockSkewAllowed % 60 == 0, "the clock-ahead words count whole minutes");
// The static_assert keeps this division exact, so the help and the titles never drop part of a
// minute.
constexpr std::size_t ClockSkewMinutes = ClockSkewAllowed / 60;

// Why a line in the wrong file is no machine's run.
constexpr std::string_view WrongFileNote =
    "naming another computer than the log's own: no machine's run";

// The outcome's word, and its status where another outcome has the same word.
std::string OutcomeName(const log_format::OutcomeEntry& entry) {
  // The address comparison skips the entry itself. An entry whose word another entry also uses
  // gets " with status N", so two outcomes sharing a word stay apart in a list of alternatives.
  std::string name = entry.word;
  for (const log_format::OutcomeEntry& other : log_format::OutcomeTable) {
    if (&other != &entry && std::string_view(other.word) == entry.word) {
      return name + " with status " + std::to_string(entry.status);
    }
  }
  return name;
}

// "a", "a or b", "a, b or c"
std::string Alternatives(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A separator goes before each name after the first: " or " before the last, ", " before the
    // others. For a, b, c, i=1 adds ", " and i=2 adds " or ". An empty list gives "".
    if (i != 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text;
}

// At least `width` digits, zeros in front.
void AppendDigits(std::string& text, std::int64_t value, int width) {
  // The sign is written first and the padding counts only digits: -5 at width 2 gives "-05".
  if (value < 0) {
    text += '-';
    value = -value;
  }
  const std::string digits = std::to_string(value);
  for (int i = static_cast<int>(digits.size()); i < width; ++i) text += '0';
  text += digits;
}

}  // namespace

std::string_view DoubtTitle(NameDoubt doubt) {
  switch (doubt) {
    case NameDoubt::OneFileManyOwners:
      return TitleOf(Attention::OneFileManyOwners);
    case NameDoubt::OneMachineManyFiles:
      return TitleOf(Attention::OneMachineManyFiles);
    // Every NameDoubt other than the two named ones takes the NotTheFileListed title.
    default:
      return TitleOf(Attention::NotTheFileListed);
  }
}

std::string UtcText(std::int64_t moment) {
  const std::int64_t day = DayOf(moment, 0);
  // Subtracting the day's start leaves the seconds into that day. 3725 seconds prints as 01:02:05
  // in the form YYYY-MM-DDTHH:MM:SSZ.
  const std::int64_t seconds = moment - DayStart(day, 0);
  const CalendarDate date = DateOfDay(day);
  std::string text;
  AppendDigits(text, date.year, 4);
  text += '-';
  AppendDigits(text, date.month, 2);
  text += '-';
  AppendDigits(text, date.day, 2);
  text += 'T';
  AppendDigits(text, seconds / 3600, 2);
  text += ':';
  AppendDigits(text, seconds / 60 % 60, 2);
  text += ':';
  AppendDigits(text, seconds % 60, 2);
  text += 'Z';
  return text;
}

std::string_view RowOutcomeWord(const MachineRow& row) {
  // An unseen row has no outcome to name, so it shows UnseenWord.
  return row.seen ? log_format::OutcomeWord(row.outcome) : UnseenWord;
}

std::string Counted(std::size_t count, std::string_view noun) {
  // The plural is a plain appended "s", and zero takes it too: "0 machines", "1 machine", "2
  // machines".
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

std::string AndMore(std::size_t count) {
  return " and " + std::to_string(count) + " more";
}

std::string MoreGroupsLine(std::size_t groups, std::size_t machines) {
  // For 3 groups and 1 machine this gives "... and 3 more groups of 1 machine: see the CSV or the
  // page".
  return "... and " + Counted(groups, "more group") + " of " + Counted(machines, "machine") +
         ": see the CSV or the page";
}

std::string NothingNeedsAttentionSentence(const FleetDecision& decision) {
  if (decision.counts.seen == 0) {
    std::string sentence(TitleOf(Attention::NoMachineSeen));
    // This capitalizes a leading lowercase ASCII letter by shifting it from the 'a' range to the
    // 'A' range.
    sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
    return sentence + ".";
  }
  // Only with --expect does "every expected machine" have a list to refer to.
  return decision.expect_given ? "Every expected machine reported, and none needs attention."
                               : "No machine seen needs attention.";
}

std::string NoExpectedMachineMessage(std::string_view shown_path) {
  // The path is used as given and the message ends in a newline, ready for Warn.
  return "catalog-report: " + std::string(shown_path) +
         " names no machine (an empty list, or the listing of a group without members): give "
         "--expect the machines that should report\n";
}

std::string UnreadLatestPlace(const UnreadLatestLine& unread) {
  // The path and the reason may come from logs, so both are escaped. The line number is not.
  return Printable(unread.path) + ":" + std::to_string(unread.line) + ": " + Printable(unread.why);
}

std::string CountedPhrase(std::size_t count, std::string_view phrase) {
  const std::size_t noun_end = phrase.find(' ');
  // Only the first word is made singular, and only when the count is 1 and that word ends in 's'.
  // (1, "lines in the wrong file") gives "1 line in the wrong file". A phrase without a space is
  // kept whole. Checking noun_end > 0 keeps phrase[noun_end - 1] in range when the phrase starts
  // with a space.
  if (count == 1 && noun_end != std::string_view::npos && noun_end > 0 &&
      phrase[noun_end - 1] == 's') {
    return "1 " + std::string(phrase.substr(0, noun_end - 1)) +
           std::string(phrase.substr(noun_end));
  }
  return std::to_string(count) + " " + std::string(phrase);
}

std::string SeenAndReadSentence(const FleetDecision& decision) {
  const RowCounts& counts = decision.counts;
  std::string facts = Counted(counts.seen, "machine") + " seen in " +
                      Counted(decision.tally.lines_understood, "line") + " of " +
                      Counted(decision.tally.files, "file");
  // The unseen count is stated only when a list was given, since without one no machine is
  // expected.
  if (decision.expect_given) {
    facts += ", " + std::to_string(counts.unseen) + " expected but " + std::string(UnseenWord);
  }
  return facts;
}

std::string MachinesNotListed(std::size_t count) {
  return Counted(count, "machine") + " not listed here: the CSV (--csv FILE) lists every machine.";
}

std::string MessagesNotListed(std::size_t messages, std::size_t machines) {
  return Counted(messages, "message") + " of " + Counted(machines, "machine") +
         " not listed here: the CSV (--csv FILE) lists every machine with its message.";
}

std::string OffsetName(int offset_minutes) {
  // The sign comes from the offset and the digits from its size: -330 gives "UTC-05:30", and 60
  // gives "UTC+01:00".
  if (offset_minutes == 0) return "UTC";
  const int minutes = offset_minutes < 0 ? -offset_minutes : offset_minutes;
  std::string name = offset_minutes < 0 ? "UTC-" : "UTC+";
  AppendDigits(name, minutes / 60, 2);
  name += ':';
  AppendDigits(name, minutes % 60, 2);
  return name;
}

namespace {

// "a day", "a week (Monday to Sunday)", "a month", "a year", "for every 70 years"
std::string ColumnSpan(const ChartLayout& layout) {
  switch (layout.grouping) {
    case ChartGrouping::Day:
      return "a day";
    case ChartGrouping::Week:
      return "a week (Monday to Sunday)";
    case ChartGrouping::Month:
      return "a month";
    case ChartGrouping::Years:
      break;
  }
  // Years leaves the switch and lands here, as does any value the switch does not list. A width of
  // 1 gives "a year", and 5 gives "for every 5 years".
  return layout.years_per_column == 1
             ? "a year"
             : "for every " + std::to_string(layout.years_per_column) + " years";
}

}  // namespace

std::string ChartColumnsSentence(const ChartLayout& layout, const FleetHistory& history) {
  // A history of one day names that single date instead of a range.
  const std::string days = history.first_day == history.last_day
                               ? DayText(history.last_day)
                               : DayText(history.first_day) + " to " + DayText(history.last_day);
  const std::string day_end =
      " Days end at 24:00 " + OffsetName(history.clock.offset_minutes) + ".";
  if (layout.grouping == ChartGrouping::Day) {
    return "One column a day, " + days +
           ": the latest-outcome counts at the day's end, on the lines that had taken effect by "
           "then." +
           day_end;
  }
  // Grouping happens only when the days would need more than MostChartColumns columns, so this
  // sentence says how many days forced it.
  return Counted(static_cast<std::size_t>(DaysShown(history)), "day") + ", more than " +
         std::to_string(MostChartColumns) + " columns: one column " + ColumnSpan(layout) + ", " +
         days + ", each the counts at the end of its last day." + day_end;
}

std::string ColumnDays(const ChartLayout& layout, const ChartColumn& column) {
  if (layout.grouping == ChartGrouping::Day) return DayText(column.last_day);
  return DayText(column.first_day) + " to " + DayText(column.last_day);
}

std::string AxisLabel(const ChartLayout& layout, const ChartColumn& column) {
  const CalendarDate first = DateOfDay(column.first_day);
  std::string label;
  // Day and week columns are labelled by their last day. A month column is labelled by its first
  // day's year and month ("2024-03").
  switch (layout.grouping) {
    case ChartGrouping::Day:
    case ChartGrouping::Week:
      return DayText(column.last_day);
    case ChartGrouping::Month:
      AppendDigits(label, first.year, 4);
      label += '-';
      AppendDigits(label, first.month, 2);
      return label;
    case ChartGrouping::Years:
      break;
  }
  AppendDigits(label, first.year, 4);
  // A multi-year column shows its span: a first year of 2000 with 10 years a column gives
  // "2000-2009".
  if (layout.years_per_column > 1) {
    label += '-';
    AppendDigits(label, first.year + layout.years_per_column - 1, 4);
  }
  return label;
}

std::string MostRepairsDueSentence(const HistoryMarks& marks) {
  // An empty most_repairs_day means no day shown had a repair due.
  if (!marks.most_repairs_day) return "No audit found a repair due on any day shown.";
  return "Most repairs due: " + Counted(marks.most_repairs, "machine") + " at the end of " +
         DayText(*marks.most_repairs_day) + ".";
}

std::string LastAttentionSentence(const HistoryMarks& marks, std::int64_t last_day) {
  if (!marks.last_attention_day) return "Nothing needed attention at the end of any day shown.";
  const std::string machines = Counted(marks.last_attention, "machine");
  // When the last day needing attention is the last day shown, the problem is still open, so the
  // sentence says "still" instead of "nothing since".
  if (*marks.last_attention_day == last_day) {
    return "Still needing attention at the end of " + DayText(last_day) +
           ", the last day shown: " + machines + ".";
  }
  return "Last day anything needed attention: " + DayText(*marks.last_attention_day) + " (" +
         machines + "); nothing since.";
}

std::string MostRepairsMark(const HistoryMarks& marks) {
  // Without a recorded day, value_or hands DayText day 0.
  return "most repairs due: " + std::to_string(marks.most_repairs) + " on " +
         DayText(marks.most_repairs_day.value_or(0));
}

std::string LastAttentionMark(const HistoryMarks& marks) {
  return "last day needing attention: " + DayText(marks.last_attention_day.value_or(0));
}

std::string BeforeFirstDaySentence(std::size_t machines) {
  // The possessive follows the count: "1 machine's", "2 machines'".
  return std::to_string(machines) + (machines == 1 ? " machine's" : " machines'") +
         " runs took effect before " + DayText(FirstDayShown) +
         ", a clock set wrong: counted from the first day shown.";
}

std::string HistoryTableSummary(const ChartLayout& layout) {
  // A years column may span several years, so its noun is "column".
  const std::string noun = layout.grouping == ChartGrouping::Day     ? "day"
                           : layout.grouping == ChartGrouping::Week  ? "week"
                           : layout.grouping == ChartGrouping::Month ? "month"
                                                                     : "column";
  return "The counts of each " + noun + " (" + Counted(layout.columns.size(), noun) + ")";
}

std::string StaleTitle(const StaleRule& rule) {
  // Counted takes a size_t, so the rule's day count is cast. The title reads as the title, then "N
  // days before" and the UTC time of the rule's now.
  return std::string(TitleOf(Attention::Stale)) + " " +
         Counted(static_cast<std::size_t>(rule.days), "day") + " before " + UtcText(rule.now);
}

std::string ClockAheadTitle(std::int64_t now) {
  // The margin is printed in whole minutes from ClockSkewMinutes, measured after the UTC time
  // given.
  return std::string(TitleOf(Attention::ClockAhead)) + " " + Counted(ClockSkewMinutes, "minute") +
         " after " + UtcText(now);
}

std::string WrongFileLine(std::size_t count) {
  // This puts the count after the title. WrongFilePhrase puts it in front through CountedPhrase,
  // so the title turns singular for a count of 1.
  return std::string(TitleOf(Attention::LinesInWrongFile)) + ": " + std::to_string(count) +
         " (lines " + std::string(WrongFileNote) + ")";
}

std::string WrongFilePhrase(std::size_t count) {
  return CountedPhrase(count, TitleOf(Attention::LinesInWrongFile)) + " (" +
         std::string(WrongFileNote) + ")";
}

std::string LastDaysHeading(std::size_t shown, const FleetHistory& history) {
  const auto days = static_cast<std::size_t>(DaysShown(history));
  return std::string(LatestOutcomeHeading) + " by day, " +
         (shown == days ? Counted(days, "day")
                        : "the last " + std::to_string(shown) + " of " + std::to_string(days)) +
         " (days end at 24:00 " + OffsetName(history.clock.offset_minutes) + ")";
}

std::string OwnerNotCheckedLine(std::size_t files) {
  return std::string(TitleOf(Attention::OwnerNotChecked)) + ": " + Counted(files, "file") +
         " (owned by neither a machine's account nor an administrator)";
}

std::string HelpText() {
  // The fixed lines are wrapped by hand. The paragraph holding GroupsShown and the exit-status
  // rule go through Wrapped at HelpWidth, because the numbers spliced into them change their
  // length.
  return "Usage: catalog-report [options] PATH...\n"
         "Reports the fleet's state from the logs that catalog-restore wrote: each\n"
         "machine's latest run, the counts of each outcome, the machines in error\n"
         "grouped by message, the machines that never reported or stopped reporting.\n"
         "\n"
         "  PATH            a log folder: every *.log file directly in it, NAME.log the\n"
         "                  log of computer NAME; or one such NAME.log file\n"
         "  --shared FILE   a shared log file, whose lines speak for the computers they\n"
         "                  name (any name; one --shared for each file)\n"
         "  --expect FILE   the machines that should report, those never seen listed as\n"
         "                  unseen: one computer name a line (# starts a comment;\n"
         "                  \"NAME\" and DNS names as NAME), or the members that\n"
         "                  net group \"Domain Computers\" /domain > FILE saved (NAME$\n"
         "                  as NAME); UTF-8 or UTF-16\n"
         "  --stale DAYS    machines whose latest run is more than DAYS days before\n"
         "                  --now are stale\n"
         "  --now TIME      the moment for --stale, clocks ahead and the history's last\n"
         "                  day, ISO 8601 with offset (2026-12-13T18:00:00+01:00;\n"
         "                  default: the current time, its days in the local offset)\n"
         "  --csv FILE      one row per machine to FILE (- = standard output; the\n"
         "                  summary then goes to standard error)\n"
         "  --html FILE     one self-contained page to FILE (- = standard output; the\n"
         "                  summary then goes to standard error); each table lists at\n"
         "                  most " +
         std::to_string(PageRowsPerTable) +
         " rows, and says how many it leaves to the CSV\n"
         "  --history FILE  the latest-outcome counts at the end of each day, from the\n"
         "                  first day a run took effect (not before 2000-01-01), one CSV\n"
         "                  row a day, days in the offset of --now, to FILE (- =\n"
         "                  standard output; the summary then goes to standard error);\n"
         "                  the page draws them\n"
         "  --charset NAME  the code page the machines wrote their texts in, declared\n"
         "                  by the page (default " +
         std::string(DefaultCharset) +
         ")\n"
         "  -h, --help      print this help and exit\n"
         "  --version       print the version and exit\n"
         "An option's value follows it or an equals sign (--stale 30, --stale=30);\n"
         "after -- every argument is a PATH. Only one output can be - at a time.\n"
         "\n"
         "Every log is written by a machine, and believed only for that machine: a line\n"
         "in NAME.log that names another computer is no machine's run (a line in the\n"
         "wrong file: find out who wrote it), however NAME.log is given; a file that is\n"
         "no NAME.log is read only with --shared. One file under the names of two logs\n"
         "(a link under another machine's name, a machine's log also given --shared) is\n"
         "not read; two logs of one machine (PC-1.log, pc-1.LOG) are both read; each such\n"
         "name is named, as is a log replaced while the report runs (not read). Within a\n"
         "file the last line is the latest run, whatever its clock; across files the\n"
         "later time wins. A latest run dated more than " +
         Counted(ClockSkewMinutes, "minute") +
         " after --now is a clock\n"
         "ahead. Lines not understood, and lines in the wrong file, are skipped and\n"
         "named on standard error as PATH:LINE: why (the first " +
         std::to_string(NamedLinesPerFile) + " of a file, then\ncounted).\n" +
         Wrapped(
             "The report vouches only for what it knows. A machine whose NAME.log ends in "
             "a line not understood (empty lines aside; a line cut short, or still being "
             "written, too) has an unknown latest run; one whose only runs asked for the "
             "usage (/?) has an unknown state; with --expect, a machine seen but not in "
             "the list is not expected: each needs attention. A line of the --expect FILE "
             "that gives no name is named as FILE:LINE: why. The summary shows the " +
                 std::to_string(GroupsShown) +
                 " largest groups of each message kind, those holding expected machines "
                 "first, and counts the rest. Texts show control, bidi and zero-width "
                 "characters escaped (\\xHH, \\uHHHH; the page: U+FFFD); a CSV cell, or "
                 "a part of it after a ;, that would start a formula gets a leading '.",
             HelpWidth) +
         "Where the file system names a file's owner: NAME.log owned by another\n"
         "machine's account (a name ending in $) was made by that machine, not by NAME;\n"
         "it is named, and none of its lines is a run. Owned by NAME$ (DOMAIN\\NAME$)\n"
         "or by an administrator (root; the Administrators group or SYSTEM on Windows),\n"
         "it is read. Owned by anyone else, it is read and counted as ownership not\n"
         "checked. A shared log is not judged by its owner.\n" +
         ExitStatusRule(HelpWidth);
}

// In step with DecideFleet, and with the status that RunCatalogReport returns
// when it could not read or write all it was given.
std::string ExitStatusRule(std::size_t width) {
  // Outcomes are gathered in table order, only those marked needs_attention, each named by
  // OutcomeName so that shared words carry their status.
  std::vector<std::string> outcomes;
  for (const log_format::OutcomeEntry& entry : log_format::OutcomeTable) {
    if (entry.needs_attention) outcomes.push_back(OutcomeName(entry));
  }
  // The three statuses come from the same constants the program returns, so the text names the
  // same values.
  return Wrapped(
      "Exit status: " + std::to_string(FleetInOrder) +
          " when some machine is seen and none needs attention; " +
          std::to_string(FleetNeedsAttention) +
          " when no machine is seen, a line is in the wrong file, a file is owned by another "
          "machine, a log's name is in doubt (one file under two logs' names, two logs of one "
          "machine, a log replaced while read), or a machine is expected but unseen, not "
          "expected, stale, has its clock ahead, its latest line not understood, only asked "
          "for the usage, or its latest outcome is " +
          Alternatives(outcomes) + "; " + std::to_string(NotAllReadOrWritten) +
          " when the command line is bad, a PATH or the --expect FILE cannot be read, a PATH "
          "is a file neither NAME.log nor given with --shared, --shared names a folder, a line "
          "of the --expect FILE gives no name or it names none, a *.log is not a "
          "regular file (the rest is still reported), or an output (standard output "
          "included) could not be written whole.",
      width);
}

std::string Wrapped(std::string_view text, std::size_t width) {
  std::string out;
  std::size_t line_start = 0;
  // Greedy wrapping: runs of spaces collapse to one, and only spaces split words. Leading spaces
  // are skipped.
  std::size_t start = text.find_first_not_of(' ');
  while (start != std::string_view::npos) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    if (out.size() != line_start) {
      // The +1 counts the joining space. At width 10, "aaa bbbb ccc" gives 3+1+4=8, so "aaa bbbb"
      // fits; then 8+1+3=12, so "ccc" starts a new line. A word wider than the width still sits
      // alone on its line.
      if (out.size() - line_start + 1 + (end - start) > width) {
        out += '\n';
        line_start = out.size();
      } else {
        out += ' ';
      }
    }
    out += text.substr(start, end - start);
    start = text.find_first_not_of(' ', end);
  }
  // Empty or all-space text gives "" with no newline.
  if (!out.empty()) out += '\n';
  return out;
}
