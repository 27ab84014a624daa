/*
 * Writes the plain-text summary of a FleetDecision into output.pending. It starts with the read
 * sentence, the latest-outcome table and the last days. Then comes each attention section, written
 * only when it has something. The sections that list machines call Drain after each entry or
 * group, so long lists leave in pieces. Other sections only append, and what is left goes with the
 * next Drain or with the caller's Flush.
 */
#include "report/text_summary.h"

#include <algorithm>
#include <vector>

#include "report/history_csv.h"
#include "report/warnings.h"
#include "report/wording.h"

namespace {

// Text wider than the width is not cut: "not-target" (10) at width 12 gets two spaces.
void AppendPadded(std::string& out, std::string_view text, std::size_t width) {
  out += text;
  if (text.size() < width) out.append(width - text.size(), ' ');
}

// Right-aligned; count 5 at width 8 gives seven spaces and "5", and longer numbers are not cut.
void AppendCount(std::string& out, std::size_t count, std::size_t width) {
  const std::string digits = std::to_string(count);
  if (digits.size() < width) out.append(width - digits.size(), ' ');
  out += digits;
}

// The outcome's machines grouped by message, in the report's order of groups.
void AppendGroupedByMessage(ReportOutput& output, const FleetDecision& decision,
                            log_format::RunOutcome outcome, std::string_view title) {
  std::string& out = output.pending;
  // A first pass totals the machines so the heading can give the count before the groups. A total
  // of zero leaves the whole section out.
  std::size_t machines = 0;
  for (const MessageGroup& group : decision.message_groups) {
    if (group.outcome == outcome) machines += group.names.size();
  }
  if (machines == 0) return;
  out += '\n';
  out += title;
  out += " (" + Counted(machines, "machine") + "):\n";
  std::size_t groups_shown = 0;
  std::size_t groups_left = 0;
  std::size_t machines_left = 0;
  for (const MessageGroup& group : decision.message_groups) {
    if (group.outcome != outcome) continue;
    // After GroupsShown groups, the rest are only counted and told in one line at the end.
    if (groups_shown == GroupsShown) {
      ++groups_left;
      machines_left += group.names.size();
      continue;
    }
    ++groups_shown;
    const std::string_view message = group.message;
    const std::vector<std::string_view>& names = group.names;
    out += "  ";
    AppendCount(out, names.size(), 6);
    out += "  ";
    AppendPrintable(out, message.empty() ? NoMessage : message);
    out += "\n          ";
    std::size_t shown = 0;
    for (const std::string_view name : names) {
      // At most 20 names a group: with 25 names, 20 are listed, then AndMore(5).
      if (shown == 20) {
        out += AndMore(names.size() - shown);
        break;
      }
      // A comma goes before every name but the first.
      if (shown++ != 0) out += ", ";
      AppendPrintable(out, name);
    }
    out += '\n';
    Drain(output);
  }
  if (groups_left != 0) out += "  " + MoreGroupsLine(groups_left, machines_left) + "\n";
}

// Each machine whose own file ends in a line not understood, and where.
void AppendUnreadLatest(std::string& out, const FleetDecision& decision) {
  const std::vector<UnreadLatestLine>& unread = decision.tally.unread_latest;
  if (unread.empty()) return;
  out += '\n';
  out += TitleOf(Attention::LatestLineNotUnderstood);
  out += " (" + std::to_string(unread.size()) + "):\n";
  for (const UnreadLatestLine& file : unread) {
    out += "  ";
    AppendPrintable(out, file.machine);
    out += "  " + UnreadLatestPlace(file) + "\n";
  }
}

void AppendNameList(ReportOutput& output, const FleetDecision& decision,
                    bool (*selected)(const MachineRow&), std::string_view title) {
  std::string& out = output.pending;
  // Counted first so the heading carries the number before the names.
  const auto count = std::count_if(decision.rows.begin(), decision.rows.end(), selected);
  if (count == 0) return;
  out += '\n';
  out += title;
  out += " (" + std::to_string(count) + "):\n";
  for (const MachineRow& row : decision.rows) {
    if (!selected(row)) continue;
    out += "  ";
    AppendPrintable(out, row.name);
    // An unseen machine has no time or outcome to show, only its name.
    if (row.seen) {
      out += "  ";
      out += LastRun;
      out += ' ';
      AppendPrintable(out, FieldOf(row, log_format::TimeField));
      out += "  ";
      out += log_format::OutcomeWord(row.outcome);
    }
    out += '\n';
    Drain(output);
  }
}

void AppendFilesOfOtherMachines(std::string& out, const std::vector<FileOfAnotherMachine>& files) {
  if (files.empty()) return;
  out += '\n';
  out += TitleOf(Attention::FilesOfOtherMachines);
  out += " (" + std::to_string(files.size()) + "):\n";
  for (const FileOfAnotherMachine& file : files) {
    out += "  ";
    AppendPrintable(out, file.path);
    out += "  " + OwnedByAnotherMachine(file) + ", " + Counted(file.lines, "line") + "\n";
  }
}

// The names of the logs in doubt for that reason, as given.
void AppendNamesInDoubt(std::string& out, const ReadTally& tally, NameDoubt doubt) {
  // Counted first for the heading; the names then follow the order of names_in_doubt.
  const std::size_t count = NamesInDoubt(tally, doubt);
  if (count == 0) return;
  out += '\n';
  out += DoubtTitle(doubt);
  out += " (" + std::to_string(count) + "):\n";
  for (const NameInDoubt& name : tally.names_in_doubt) {
    if (name.doubt != doubt) continue;
    out += "  ";
    AppendPrintable(out, name.path);
    out += '\n';
  }
}

// The last days of the history: the columns that count a machine on one of
// them, under the latest-outcome table that names every outcome.
void AppendLastDays(std::string& out, const FleetHistory& history) {
  if (history.empty) return;
  // Shows at most SummaryDays days ending at last_day. With last_day 100 and 7 shown, first is 94.
  const auto shown = static_cast<std::size_t>(
      std::min<std::int64_t>(DaysShown(history), static_cast<std::int64_t>(SummaryDays)));
  const std::int64_t first = history.last_day - static_cast<std::int64_t>(shown) + 1;
  // Index OutcomeCount, one past the outcomes, selects the unseen count.
  const auto count_of = [](const DayCounts& counts, std::size_t outcome) {
    return outcome < counts.outcomes.size() ? counts.outcomes[outcome] : counts.unseen;
  };
  // Each column as wide as its word or its widest count, a blank apart, so
  // that every outcome fits in 80 columns.
  struct Column {
    std::string_view word;
    std::size_t outcome;  // OutcomeCount: unseen
    std::size_t width;
  };
  std::vector<Column> columns;
  // A column whose count is zero on every shown day is dropped. Its width is the larger of word
  // and widest count, so "error" with a most of 1234 is 5 wide.
  const auto add_column = [&](std::string_view word, std::size_t outcome) {
    std::uint32_t most = 0;
    for (std::int64_t day = first; day <= history.last_day; ++day) {
      most = std::max(most, count_of(CountsAt(history, day), outcome));
    }
    if (most != 0) {
      columns.push_back({word, outcome, std::max(word.size(), std::to_string(most).size())});
    }
  };
  for (const log_format::RunOutcome outcome : CountedOutcomes) {
    add_column(log_format::OutcomeWord(outcome), static_cast<std::size_t>(outcome));
  }
  if (history.expect_given) add_column(UnseenWord, log_format::OutcomeCount);
  out += '\n';
  out += LastDaysHeading(shown, history);
  out += ":\n  date      ";
  for (const Column& column : columns) {
    // One blank and then right alignment to the column width, so the word sits over the counts
    // printed below.
    out.append(1 + column.width - column.word.size(), ' ');
    out += column.word;
  }
  out += '\n';
  for (std::int64_t day = first; day <= history.last_day; ++day) {
    const DayCounts& counts = CountsAt(history, day);
    out += "  " + DayText(day);
    for (const Column& column : columns) {
      out += ' ';
      AppendCount(out, count_of(counts, column.outcome), column.width);
    }
    out += '\n';
  }
}

}  // namespace

void WriteTextSummary(const FleetDecision& decision, ReportOutput& output) {
  // Sections that take output.pending directly only append; the Drain calls come from the machine
  // lists.
  std::string& out = output.pending;
  const ReadTally& tally = decision.tally;
  const RowCounts& counts = decision.counts;
  out += "catalog-report: " + SeenAndReadSentence(decision);
  out += "\n\n";
  out += LatestOutcomeHeading;
  out += ":\n";
  for (const log_format::OutcomeEntry& entry : log_format::OutcomeTable) {
    // One row for each word: an outcome sharing its word with an earlier one is skipped, and the
    // row shows the first one's count.
    if (log_format::FirstOutcomeWithSameWord(entry.outcome) != entry.outcome) continue;
    out += "  ";
    AppendPadded(out, entry.word, 12);
    AppendCount(out, counts.outcomes[static_cast<std::size_t>(entry.outcome)], 8);
    if (log_format::IsRepairDue(entry.outcome))
      out += std::string("  ") + log_format::RepairDueText;
    out += '\n';
  }
  // The unseen row appears only when a --expect list was given.
  if (decision.expect_given) {
    out += "  ";
    AppendPadded(out, UnseenWord, 12);
    AppendCount(out, counts.unseen, 8);
    out += '\n';
  }
  AppendLastDays(out, decision.history);
  // Error and usage runs are grouped by message rather than listed one by one.
  AppendGroupedByMessage(output, decision, log_format::RunOutcome::Error,
                         TitleOf(Attention::ErrorMessages));
  AppendGroupedByMessage(output, decision, log_format::RunOutcome::UsageError,
                         TitleOf(Attention::UsageMessages));
  AppendNameList(
      output, decision,
      [](const MachineRow& row) { return row.seen && log_format::IsRepairDue(row.outcome); },
      TitleOf(Attention::RepairDue));
  AppendUnreadLatest(out, decision);
  AppendNameList(
      output, decision, [](const MachineRow& row) { return row.state_unknown; },
      TitleOf(Attention::StateUnknown));
  AppendNameList(
      output, decision, [](const MachineRow& row) { return !row.seen; },
      TitleOf(Attention::Unseen));
  // The stale list appears only when a stale rule was given.
  if (decision.stale_rule) {
    AppendNameList(
        output, decision, [](const MachineRow& row) { return row.stale; },
        StaleTitle(*decision.stale_rule));
  }
  AppendNameList(
      output, decision, [](const MachineRow& row) { return row.clock_ahead; },
      ClockAheadTitle(decision.now));
  AppendNameList(
      output, decision, [](const MachineRow& row) { return row.not_expected; },
      TitleOf(Attention::NotExpected));
  AppendFilesOfOtherMachines(out, tally.files_of_other_machines);
  // One section for each kind of doubt, in NameDoubts order.
  for (const NameDoubt doubt : NameDoubts) AppendNamesInDoubt(out, tally, doubt);
  out += "\n";
  // Unlike the sections above, this line is written even when the count is zero.
  out += TitleOf(Attention::LinesNotUnderstood);
  out += ": " + std::to_string(tally.lines_not_understood) + "\n";
  if (tally.lines_in_wrong_file != 0) out += WrongFileLine(tally.lines_in_wrong_file) + "\n";
  if (tally.owner_not_checked != 0) out += OwnerNotCheckedLine(tally.owner_not_checked) + "\n";
  // A closing note when no machine was seen at all.
  if (counts.seen == 0) {
    out += TitleOf(Attention::NoMachineSeen);
    out += '\n';
  }
}
