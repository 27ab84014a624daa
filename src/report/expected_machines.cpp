#include "report/expected_machines.h"

#include <algorithm>
#include <span>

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

// The computer name a line gives, or "". A name in quotes is taken whole; a
// quote that is never closed quotes nothing, and the rest of the line is read
// as an unquoted one, up to its comment.
std::string_view NameOnLine(std::string_view line) {
  line = Trimmed(line);
  const std::size_t closing = line.starts_with('"') ? line.find('"', 1) : std::string_view::npos;
  if (closing != std::string_view::npos) {
    line = line.substr(1, closing - 1);
  } else {
    if (line.starts_with('"')) line.remove_prefix(1);
    line = line.substr(0, line.find('#'));
  }
  line = Trimmed(line);
  return Trimmed(line.substr(0, line.find('.')));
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

// Where a group listing's members begin: the line after its dashed line, the
// first dashed line followed (blank lines aside) by a line of members; the
// number of lines when the text is no group listing.
std::size_t MembersStart(std::span<const std::string_view> lines) {
  for (std::size_t dashed = 0; dashed < lines.size(); ++dashed) {
    if (!IsDashedLine(lines[dashed])) continue;
    std::size_t next = dashed + 1;
    while (next < lines.size() && Trimmed(lines[next]).empty()) ++next;
    if (next < lines.size() && IsMemberLine(lines[next])) return dashed + 1;
  }
  return lines.size();
}

std::vector<std::string> NamesOneALine(std::span<const std::string_view> lines) {
  std::vector<std::string> names;
  for (const std::string_view line : lines) {
    const std::string_view name = NameOnLine(line);
    if (!name.empty()) names.emplace_back(name);
  }
  return names;
}

// Each NAME$ as NAME; every other word is no name.
std::vector<std::string> MachineAccountNames(std::span<const std::string_view> lines) {
  std::vector<std::string> names;
  for (const std::string_view line : lines) {
    for (const std::string_view word : WordsOf(line)) {
      const std::string_view name = AccountName(word);
      if (!name.empty()) names.emplace_back(name);
    }
  }
  return names;
}

}  // namespace

std::vector<std::string> ParseExpectedMachines(std::string_view text) {
  std::string decoded;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    text.remove_prefix(3);
  } else if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
    decoded = FromUtf16(text.substr(2), text[0] == '\xFE');
    text = decoded;
  }
  const std::vector<std::string_view> lines = LinesOf(text);
  const std::size_t members = MembersStart(lines);
  return members == lines.size() ? NamesOneALine(lines)
                                 : MachineAccountNames(std::span(lines).subspan(members));
}
