#include "report/expected_machines.h"

#include <algorithm>
#include <span>

#include "log_format/log_line_parser.h"
#include "report/utf16_text.h"

namespace {

// UTF-16 text after its byte-order mark, as UTF-8; a lone surrogate becomes
// U+FFFD, and an odd last byte is dropped.
std::string FromUtf16(std::string_view bytes, bool big_endian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    units += static_cast<char16_t>(big_endian ? (first << 8) | second : (second << 8) | first);
  }
  return Utf8FromUtf16(units);
}

constexpr std::string_view Blanks = " \t\r";

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(Blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(Blanks) + 1 - first);
}

// What a line of the one-name-a-line form gives: a name, a problem, or
// neither (an empty line, a comment).
struct LineName {
  std::string_view name;
  std::string problem;
};

// The computer name a line gives. A name in quotes is taken whole; a quote
// that is never closed quotes nothing, and the rest of the line is read as an
// unquoted one, up to its comment.
LineName NameOnLine(std::string_view line) {
  line = Trimmed(line);
  const std::size_t closing = line.starts_with('"') ? line.find('"', 1) : std::string_view::npos;
  if (closing != std::string_view::npos) {
    const std::string_view after = Trimmed(line.substr(closing + 1));
    line = Trimmed(line.substr(1, closing - 1));
    if (line.empty()) {
      return {{}, "an empty name between quotes: write the computer's name between them"};
    }
    if (!after.empty() && !after.starts_with('#')) {
      return {{}, "more after the quoted name: write one computer name a line"};
    }
  } else {
    if (line.starts_with('"')) line.remove_prefix(1);
    line = Trimmed(line.substr(0, line.find('#')));
  }
  if (line.empty()) return {};
  const std::string_view name = Trimmed(line.substr(0, line.find('.')));
  if (name.empty()) {
    return {{},
            "no name before the first '.': write the computer's name, or its DNS name "
            "(pc-0021.corp.example)"};
  }
  return {name, {}};
}

// A line of dashes only, blanks around them aside: what stands between a
// group listing's header and its members.
bool IsDashedLine(std::string_view line) {
  line = Trimmed(line);
  return !line.empty() && line.find_first_not_of('-') == std::string_view::npos;
}

// The words of a line, between blanks.
std::vector<std::string_view> WordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t start = line.find_first_not_of(Blanks);
  while (start != std::string_view::npos) {
    const std::size_t end = std::min(line.find_first_of(Blanks, start), line.size());
    words.push_back(line.substr(start, end - start));
    start = line.find_first_not_of(Blanks, end);
  }
  return words;
}

// NAME$, a machine account's name: "" for any other word.
std::string_view AccountName(std::string_view word) {
  return word.size() > 1 && word.ends_with('$') ? word.substr(0, word.size() - 1)
                                                : std::string_view();
}

// A line of members: words, each a machine account's name.
bool IsMemberLine(std::string_view line) {
  const std::vector<std::string_view> words = WordsOf(line);
  return !words.empty() && std::all_of(words.begin(), words.end(), [](std::string_view word) {
    return !AccountName(word).empty();
  });
}

std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A group listing's closing line when it has no member: more than one word,
// none a machine account's name, and no line after it.
bool IsClosingLineOfEmptyListing(std::span<const std::string_view> lines, std::size_t at) {
  const std::vector<std::string_view> words = WordsOf(lines[at]);
  if (words.size() < 2 || std::any_of(words.begin(), words.end(), [](std::string_view word) {
        return !AccountName(word).empty();
      })) {
    return false;
  }
  return std::all_of(lines.begin() + static_cast<std::ptrdiff_t>(at) + 1, lines.end(),
                     [](std::string_view line) { return Trimmed(line).empty(); });
}

// Where a group listing's members begin: the line after its dashed line, the
// first dashed line followed (blank lines aside) by a line of members, or by
// the closing line of a listing without members; the number of lines when
// the text is no group listing.
std::size_t MembersStart(std::span<const std::string_view> lines) {
  for (std::size_t dashed = 0; dashed < lines.size(); ++dashed) {
    if (!IsDashedLine(lines[dashed])) continue;
    std::size_t next = dashed + 1;
    while (next < lines.size() && Trimmed(lines[next]).empty()) ++next;
    if (next < lines.size() &&
        (IsMemberLine(lines[next]) || IsClosingLineOfEmptyListing(lines, next))) {
      return dashed + 1;
    }
  }
  return lines.size();
}

// The name, when a computer can have it; else the line named with why not.
void AddName(ExpectedMachines& expected, std::string_view name, std::size_t line) {
  const std::string problem = log_format::ComputerNameProblem(name);
  if (problem.empty()) {
    expected.names.emplace_back(name);
  } else {
    expected.problems.push_back(
        {line, problem + ": no machine reports under it; write the name the computer has"});
  }
}

void AddNamesOneALine(ExpectedMachines& expected, std::span<const std::string_view> lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    LineName line = NameOnLine(lines[i]);
    if (!line.problem.empty()) expected.problems.push_back({i + 1, std::move(line.problem)});
    if (!line.name.empty()) AddName(expected, line.name, i + 1);
  }
}

// Each NAME$ as NAME, from line `first` on; every other word is no name.
void AddMachineAccountNames(ExpectedMachines& expected, std::span<const std::string_view> lines,
                            std::size_t first) {
  for (std::size_t i = first; i < lines.size(); ++i) {
    for (const std::string_view word : WordsOf(lines[i])) {
      const std::string_view name = AccountName(word);
      if (!name.empty()) AddName(expected, name, i + 1);
    }
  }
}

}  // namespace

ExpectedMachines ParseExpectedMachines(std::string_view text) {
  std::string decoded;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    text.remove_prefix(3);
  } else if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
    decoded = FromUtf16(text.substr(2), text[0] == '\xFE');
    text = decoded;
  }
  const std::vector<std::string_view> lines = LinesOf(text);
  const std::size_t members = MembersStart(lines);
  ExpectedMachines expected;
  if (members == lines.size()) {
    AddNamesOneALine(expected, lines);
  } else {
    AddMachineAccountNames(expected, lines, members);
  }
  return expected;
}
