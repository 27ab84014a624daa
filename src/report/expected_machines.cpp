#include "report/expected_machines.h"

namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 text after its byte-order mark, as UTF-8; a lone surrogate becomes
// U+FFFD, and an odd last byte is dropped.
std::string FromUtf16(std::string_view bytes, bool big_endian) {
  std::string text;
  const auto unit = [&](std::size_t at) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<char32_t>(big_endian ? (first << 8) | second : (second << 8) | first);
  };
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    char32_t c = unit(at);
    if (c >= 0xD800 && c < 0xDC00 && at + 3 < bytes.size() && unit(at + 2) >= 0xDC00 &&
        unit(at + 2) < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
      at += 2;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    AppendUtf8(text, c);
  }
  return text;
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

}  // namespace

std::vector<std::string> ParseExpectedMachines(std::string_view text) {
  std::string decoded;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    text.remove_prefix(3);
  } else if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
    decoded = FromUtf16(text.substr(2), text[0] == '\xFE');
    text = decoded;
  }
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view name = NameOnLine(text.substr(start, end - start));
    start = end + 1;
    if (!name.empty()) names.emplace_back(name);
  }
  return names;
}
