#include "report/wording.h"

namespace {

// At least `width` digits, zeros in front.
void AppendDigits(std::string& text, std::int64_t value, int width) {
  if (value < 0) {
    text += '-';
    value = -value;
  }
  const std::string digits = std::to_string(value);
  for (int i = static_cast<int>(digits.size()); i < width; ++i) text += '0';
  text += digits;
}

}  // namespace

std::string UtcText(std::int64_t moment) {
  std::int64_t days = moment / 86400;
  std::int64_t seconds = moment % 86400;
  if (seconds < 0) {
    seconds += 86400;
    --days;
  }
  // Civil date from days since 1970-01-01.
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t month_index = (5 * day_of_year + 2) / 153;
  const std::int64_t day = day_of_year - (153 * month_index + 2) / 5 + 1;
  const std::int64_t month = month_index < 10 ? month_index + 3 : month_index - 9;
  const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  std::string text;
  AppendDigits(text, year, 4);
  text += '-';
  AppendDigits(text, month, 2);
  text += '-';
  AppendDigits(text, day, 2);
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
  return row.seen ? log_format::OutcomeWord(row.outcome) : "unseen";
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
