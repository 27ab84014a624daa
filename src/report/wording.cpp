#include "report/wording.h"

std::string_view RowOutcomeWord(const MachineRow& row) {
  return row.seen ? OutcomeWord(row.outcome) : "unseen";
}

std::string Counted(std::size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

std::string CountedPhrase(std::size_t count, std::string_view phrase) {
  const std::size_t noun_end = phrase.find(' ');
  if (count == 1 && noun_end != std::string_view::npos && noun_end > 0 &&
      phrase[noun_end - 1] == 's') {
    return "1 " + std::string(phrase.substr(0, noun_end - 1)) +
           std::string(phrase.substr(noun_end));
  }
  return std::to_string(count) + " " + std::string(phrase);
}

std::string SeenAndReadSentence(const FleetReport& report) {
  const RowCounts counts = CountRows(report.rows);
  std::string facts = Counted(counts.seen, "machine") + " seen in " +
                      Counted(report.tally.lines_understood, "line") + " of " +
                      Counted(report.tally.files, "file");
  if (report.expect_given) facts += ", " + std::to_string(counts.unseen) + " expected but unseen";
  return facts;
}

std::string StaleTitle(const StaleRule& rule) {
  return std::string(TitleOf(Attention::Stale)) + " " +
         Counted(static_cast<std::size_t>(rule.days), "day") + " before " + UtcText(rule.now);
}

static_assert(ClockSkewAllowed % 60 == 0, "the clock-ahead title counts whole minutes");

std::string ClockAheadTitle(std::int64_t now) {
  return std::string(TitleOf(Attention::ClockAhead)) + " " +
         Counted(static_cast<std::size_t>(ClockSkewAllowed / 60), "minute") + " after " +
         UtcText(now);
}

std::string Wrapped(std::string_view text, std::size_t width) {
  std::string out;
  std::size_t line_start = 0;
  std::size_t start = text.find_first_not_of(' ');
  while (start != std::string_view::npos) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    if (out.size() != line_start) {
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
  if (!out.empty()) out += '\n';
  return out;
}
