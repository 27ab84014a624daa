/*
 * Builds the page in output.pending in a fixed order: head with the declared charset and inline
 * Style, the facts line, the outcome bar, the history chart, then the tables. The long tables take
 * the ReportOutput and Drain after each row. The short sections take only the string. Text from
 * logs reaches the page through AppendCell and AppendHtmlText. The report's own words, class names
 * and numbers are appended as they are. The attention table, the message groups and the full table
 * stop at PageRowsPerTable and then add a "not listed" line.
 */
#include "report/html_report.h"

#include <algorithm>
#include <span>
#include <vector>

#include "log_format/control_characters.h"
#include "report/history_chart.h"
#include "report/outcome_colors.h"
#include "report/wording.h"

namespace {

// One piece of the bar and one item of its legend; note is set only for outcomes with a repair
// due.
struct Segment {
  std::string_view word;
  std::size_t count;
  std::string_view color;
  std::string_view note = {};  // said beside the count: why it matters
};

constexpr std::string_view Style = R"(
body { font: 14px/1.4 Tahoma, Verdana, sans-serif; margin: 24px; color: #222; background: #fff; }
h1 { font-size: 22px; margin: 0 0 4px; }
h2 { font-size: 17px; margin: 28px 0 8px; border-bottom: 1px solid #ccc; padding-bottom: 3px; }
p.facts { margin: 0 0 16px; color: #555; }
.bar { display: flex; height: 34px; border: 1px solid #999; border-radius: 3px; overflow: hidden; }
.bar span { display: block; height: 100%; min-width: 3px; }
ul.legend { list-style: none; padding: 0; margin: 8px 0 0; }
ul.legend li { display: inline-block; margin: 0 18px 4px 0; }
ul.legend i { display: inline-block; width: 12px; height: 12px; margin-right: 6px;
  vertical-align: -1px; border: 1px solid #666; }
table { border-collapse: collapse; width: 100%; }
th, td { text-align: left; padding: 4px 8px; border-bottom: 1px solid #e2e2e2; vertical-align: top;
  white-space: nowrap; }
table.groups { width: auto; min-width: 60%; }
th { background: #f0f0f0; border-bottom: 2px solid #bbb; }
td.n { text-align: right; }
td.o { white-space: nowrap; font-weight: bold; }
.o-created { color: #1b7f2a; } .o-completed { color: #11707a; } .o-present { color: #4d6b2f; }
.o-not-target { color: #5a6270; } .o-error { color: #b3261e; } .o-usage { color: #b35c00; }
.o-missing { color: #8a6500; } .o-partial { color: #7a5a00; } .o-unseen { color: #6a3fa0; }
.stale { background: #fff3cd; color: #7a5a00; font-weight: normal; padding: 0 4px; margin-left: 4px; }
td.m { white-space: normal; font-family: Consolas, "Courier New", monospace; font-size: 13px; word-break: break-word; }
p.none { color: #1b7f2a; }
p.more { color: #555; font-style: italic; }
svg.history { display: block; max-width: 100%; height: auto; margin: 4px 0 0; }
svg.history text { font: 11px Tahoma, Verdana, sans-serif; fill: #555;
  paint-order: stroke; stroke: #fff; stroke-width: 3px; }
svg.history line.grid { stroke: #e6e6e6; }
svg.history line.axis { stroke: #888; }
svg.history rect.hit { fill: #000; fill-opacity: 0; }
svg.history .repairs { stroke: #8a6500; fill: #8a6500; }
svg.history .attention { stroke: #b3261e; fill: #b3261e; }
svg.history text.repairs, svg.history text.attention { font-weight: bold; stroke: #fff; }
p.chart { margin: 2px 0; color: #444; }
details { margin: 8px 0 0; }
summary { color: #555; cursor: pointer; }
table.history { width: auto; }
)";

// The o-<word> class picks the colour from Style's .o-* rules. Each set flag adds its short title
// as a tag, in the fixed order of the array, so one cell can carry several.
void AppendRowOutcome(std::string& out, const MachineRow& row) {
  const std::string_view word = RowOutcomeWord(row);
  out += "<td class=\"o o-";
  out += word;
  out += "\">";
  out += word;
  const std::pair<bool, Attention> marks[] = {
      {row.stale, Attention::Stale},
      {row.clock_ahead, Attention::ClockAhead},
      {row.not_expected, Attention::NotExpected},
      {row.state_unknown, Attention::StateUnknown},
      {row.latest_unread, Attention::LatestLineNotUnderstood}};
  for (const auto& [marked, about] : marks) {
    if (!marked) continue;
    out += "<span class=\"stale\">";
    out += ShortTitleOf(about);
    out += "</span>";
  }
  out += "</td>";
}

void AppendCell(std::string& out, std::string_view text, std::string_view cell_class = {}) {
  // cell_class is written unescaped, so callers pass only the report's own class names; the text
  // itself is escaped.
  out += cell_class.empty() ? "<td>" : "<td class=\"" + std::string(cell_class) + "\">";
  AppendHtmlText(out, text);
  out += "</td>";
}

// Segments follow CountedOutcomes, then unseen when expect_given. Widths are shares of all rows.
void AppendBar(std::string& out, const FleetDecision& decision) {
  const RowCounts& counts = decision.counts;
  std::vector<Segment> segments;
  for (const log_format::RunOutcome outcome : CountedOutcomes) {
    segments.push_back({log_format::OutcomeWord(outcome),
                        counts.outcomes[static_cast<std::size_t>(outcome)], ColorOf(outcome),
                        log_format::IsRepairDue(outcome) ? log_format::RepairDueText : ""});
  }
  if (decision.expect_given) segments.push_back({UnseenWord, counts.unseen, UnseenColor});
  const std::size_t total = decision.rows.size();
  out += "<div class=\"bar\">";
  for (const Segment& segment : segments) {
    // A zero count draws no piece in the bar, yet its legend item still lists it.
    if (segment.count == 0) continue;
    // Widths in hundredths of a percent, whole numbers only.
    const std::size_t width = segment.count * 10000 / total;
    out += "<span style=\"width:" + std::to_string(width / 100) + "." +
           (width % 100 < 10 ? "0" : "") + std::to_string(width % 100) + "%;background:";
    out += segment.color;
    out += "\" title=\"";
    out += segment.word;
    out += ": " + std::to_string(segment.count);
    if (!segment.note.empty()) out += std::string(", ") + std::string(segment.note);
    out += "\"></span>";
  }
  out += "</div>\n<ul class=\"legend\">";
  for (const Segment& segment : segments) {
    out += "<li><i style=\"background:";
    out += segment.color;
    out += "\"></i>";
    out += segment.word;
    out += " <b>" + std::to_string(segment.count) + "</b>";
    if (!segment.note.empty()) out += std::string(" (") + std::string(segment.note) + ")";
    out += "</li>";
  }
  out += "</ul>\n";
}

// Below a table that stopped at its bound.
void AppendNotListed(std::string& out, std::string_view sentence) {
  out += "<p class=\"more\">";
  out += sentence;
  out += "</p>\n";
}

// The heading count comes from decision.counts, not from the rows listed. Rows are taken in their
// given order and kept only when needs_attention is set.
void AppendAttention(ReportOutput& output, const FleetDecision& decision) {
  std::string& out = output.pending;
  const std::size_t count = decision.counts.needing_attention;
  out += "<h2>";
  out += TitleOf(Attention::PageAttention);
  out += " (" + std::to_string(count) + ")</h2>\n";
  if (count == 0) {
    out += "<p class=\"none\">";
    out += NothingNeedsAttentionSentence(decision);
    out += "</p>\n";
    return;
  }
  out += "<table>\n<tr><th>computer</th><th>outcome</th><th>time</th><th>message</th></tr>\n";
  std::size_t listed = 0;
  for (const MachineRow& row : decision.rows) {
    // Tested before the skip, so the walk stops once the bound is reached instead of scanning the
    // rest.
    if (listed == PageRowsPerTable) break;
    if (!row.needs_attention) continue;
    ++listed;
    out += "<tr>";
    AppendCell(out, row.name);
    AppendRowOutcome(out, row);
    AppendCell(out, FieldOf(row, log_format::TimeField));
    AppendCell(out, FieldOf(row, log_format::MessageField), "m");
    out += "</tr>\n";
    Drain(output);
  }
  out += "</table>\n";
  // The count includes machines past the bound; the difference is what the sentence reports.
  if (listed < count) AppendNotListed(out, MachinesNotListed(count - listed));
}

// Lists every unread latest line with no bound and no drain between rows.
void AppendUnreadLatest(std::string& out, const FleetDecision& decision) {
  const std::vector<UnreadLatestLine>& unread = decision.tally.unread_latest;
  if (unread.empty()) return;
  out += "<h2>";
  out += TitleOf(Attention::LatestLineNotUnderstood);
  out += " (" + std::to_string(unread.size()) +
         ")</h2>\n<table>\n<tr><th>computer</th><th>line</th></tr>\n";
  for (const UnreadLatestLine& file : unread) {
    out += "<tr>";
    AppendCell(out, file.machine);
    AppendCell(out, UnreadLatestPlace(file), "m");
    out += "</tr>\n";
  }
  out += "</table>\n";
}

// Lists every file with no bound. The line count is a number and is written directly.
void AppendFilesOfOtherMachines(std::string& out, const std::vector<FileOfAnotherMachine>& files) {
  if (files.empty()) return;
  out += "<h2>";
  out += TitleOf(Attention::FilesOfOtherMachines);
  out += " (" + std::to_string(files.size()) +
         ")</h2>\n<table>\n<tr><th>file</th><th>owner</th><th>computer</th><th>lines</th></tr>\n";
  for (const FileOfAnotherMachine& file : files) {
    out += "<tr>";
    AppendCell(out, file.path, "m");
    AppendCell(out, file.owner);
    AppendCell(out, file.machine);
    out += "<td class=\"n\">" + std::to_string(file.lines) + "</td></tr>\n";
  }
  out += "</table>\n";
}

// Groups are shown in their given order. The heading carries no count.
void AppendErrorGroups(ReportOutput& output, const FleetDecision& decision) {
  if (decision.message_groups.empty()) return;
  std::string& out = output.pending;
  out += "<h2>";
  out += TitleOf(Attention::PageMessageGroups);
  out +=
      "</h2>\n<table class=\"groups\">\n"
      "<tr><th>machines</th><th>outcome</th><th>message</th></tr>\n";
  const std::span<const MessageGroup> groups = decision.message_groups;
  const std::span<const MessageGroup> listed =
      groups.first(std::min(groups.size(), PageRowsPerTable));
  for (const MessageGroup& group : listed) {
    out += "<tr><td class=\"n\">" + std::to_string(group.names.size()) + "</td><td class=\"o o-";
    out += log_format::OutcomeWord(group.outcome);
    out += "\">";
    out += log_format::OutcomeWord(group.outcome);
    out += "</td>";
    AppendCell(out, group.message, "m");
    out += "</tr>\n";
    Drain(output);
  }
  out += "</table>\n";
  if (listed.size() < groups.size()) {
    std::size_t machines = 0;
    // Sums the machines of the groups past the bound, so the sentence tells both how many messages
    // and how many machines are not listed.
    for (const MessageGroup& group : groups.subspan(listed.size())) machines += group.names.size();
    AppendNotListed(out, MessagesNotListed(groups.size() - listed.size(), machines));
  }
}

// Every machine, in the rows' given order, up to the bound. The heading counts all rows, including
// those not listed.
void AppendFullTable(ReportOutput& output, const FleetDecision& decision) {
  std::string& out = output.pending;
  out += "<h2>";
  out += AllMachinesHeading;
  out += " (" + std::to_string(decision.rows.size()) +
         ")</h2>\n<table>\n"
         "<tr><th>computer</th><th>outcome</th><th>status</th><th>time</th><th>platform</th>"
         "<th>version</th><th>service pack</th><th>message</th><th>runs</th></tr>\n";
  const std::span<const MachineRow> rows = decision.rows;
  const std::span<const MachineRow> listed = rows.first(std::min(rows.size(), PageRowsPerTable));
  for (const MachineRow& row : listed) {
    out += "<tr>";
    AppendCell(out, row.name);
    AppendRowOutcome(out, row);
    AppendCell(out, FieldOf(row, log_format::StatusField), "n");
    AppendCell(out, FieldOf(row, log_format::TimeField));
    AppendCell(out, FieldOf(row, log_format::PlatformField), "n");
    AppendCell(out, FieldOf(row, log_format::VersionField));
    AppendCell(out, FieldOf(row, log_format::ServicePackField));
    AppendCell(out, FieldOf(row, log_format::MessageField), "m");
    out += "<td class=\"n\">" + std::to_string(row.runs) + "</td></tr>\n";
    Drain(output);
  }
  out += "</table>\n";
  if (listed.size() < rows.size())
    AppendNotListed(out, MachinesNotListed(rows.size() - listed.size()));
}

}  // namespace

// The five markup characters become references. Any other character is measured by CharacterAt, so
// a multi-byte UTF-8 character is copied or replaced whole.
void AppendHtmlText(std::string& out, std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default: {
        const log_format::TextCharacter character = log_format::CharacterAt(text, at);
        // A lone byte 0x80-0x9F is the declared code page's to show: a letter
        // in windows-1250 (an s with caron), the euro sign in windows-1252.
        if (character.control && (character.utf8 || character.code < 0x80)) {
          out += "&#xFFFD;";
        } else {
          out.append(text, at, character.length);
        }
        at += character.length;
        // Skips the ++at below, since `at` has already moved past the whole character.
        continue;
      }
    }
    ++at;
  }
}

// charset goes into the meta tag as the caller gives it.
void WriteHtmlReport(const FleetDecision& decision, std::string_view charset,
                     ReportOutput& output) {
  std::string& out = output.pending;
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"";
  out += charset;
  out += "\">\n<title>";
  out += ReportTitle;
  out += "</title>\n<style>";
  out += Style;
  out += "</style>\n</head>\n<body>\n<h1>";
  out += ReportTitle;
  out += "</h1>\n<p class=\"facts\">";
  const RowCounts& counts = decision.counts;
  const ReadTally& tally = decision.tally;
  // The facts join phrases with "; " and end with a full stop. The optional ones appear only when
  // their count is not zero, or when a stale rule is set.
  out += SeenAndReadSentence(decision) + "; " +
         CountedPhrase(tally.lines_not_understood, TitleOf(Attention::LinesNotUnderstood));
  if (tally.lines_in_wrong_file != 0) out += "; " + WrongFilePhrase(tally.lines_in_wrong_file);
  if (tally.owner_not_checked != 0) out += "; " + OwnerNotCheckedLine(tally.owner_not_checked);
  for (const NameDoubt doubt : NameDoubts) {
    const std::size_t names = NamesInDoubt(tally, doubt);
    if (names != 0)
      out += "; " + std::string(DoubtTitle(doubt)) + " (" + Counted(names, "name") + ")";
  }
  if (counts.clock_ahead != 0) {
    out +=
        "; " + ClockAheadTitle(decision.now) + " (" + Counted(counts.clock_ahead, "machine") + ")";
  }
  if (decision.stale_rule) {
    out += "; " + StaleTitle(*decision.stale_rule) + " (" + Counted(counts.stale, "machine") + ")";
  }
  out += ".</p>\n";
  AppendBar(out, decision);
  AppendHistoryChart(out, decision.history);
  // Sends the head, facts, bar and chart before the tables, which drain row by row.
  Drain(output);
  AppendAttention(output, decision);
  AppendUnreadLatest(out, decision);
  AppendFilesOfOtherMachines(out, tally.files_of_other_machines);
  AppendErrorGroups(output, decision);
  AppendFullTable(output, decision);
  out += "</body>\n</html>\n";
}
