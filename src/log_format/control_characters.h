#pragma once

// The characters of a text that act rather than show: those a terminal takes
// as commands, and those that change how the text around them shows while
// showing nothing themselves. A log's text is bytes in the machines' code
// page, or UTF-8; both are read here as they come:
//
//   C0 controls and DEL   bytes 0x00-0x1F and 0x7F
//   C1 controls           U+0080-U+009F in UTF-8 (C2 80-C2 9F), and a byte
//                         0x80-0x9F that is not part of a valid UTF-8
//                         sequence: some terminals take 0x9B for CSI
//   bidi controls         U+061C, U+200E, U+200F, U+202A-U+202E,
//                         U+2066-U+2069: PC-<U+202E>2400 shows as PC-0042
//   zero-width characters U+200B-U+200D, U+2060, U+FEFF
//
// No computer name holds one (log_line_parser.h refuses such a name), and
// every output of the report shows them escaped. Header-only and constexpr.

#include <cstddef>
#include <string_view>

namespace log_format {

// One character of a text: a whole valid UTF-8 sequence, or a single byte.
struct TextCharacter {
  std::size_t length = 1;  // in bytes
  char32_t code = 0;       // the code point of a UTF-8 sequence, else the byte
  bool utf8 = false;       // a sequence of 2 to 4 bytes
  bool control = false;    // one of the characters above
};

struct CodeRange {
  char32_t first;
  char32_t last;
};

// The code points that act rather than show, of a UTF-8 sequence or of one
// byte alike.
inline constexpr CodeRange ControlCodes[] = {
    {0x0000, 0x001F},  // C0 controls
    {0x007F, 0x009F},  // DEL, C1 controls
    {0x061C, 0x061C},  // arabic letter mark
    {0x200B, 0x200F},  // zero width space, non-joiner, joiner; LRM, RLM
    {0x202A, 0x202E},  // bidi embeddings and overrides
    {0x2060, 0x2060},  // word joiner
    {0x2066, 0x2069},  // bidi isolates
    {0xFEFF, 0xFEFF},  // zero width no-break space (a byte-order mark)
};

constexpr bool IsControlCode(char32_t code) {
  for (const CodeRange& range : ControlCodes) {
    if (code >= range.first && code <= range.last) return true;
  }
  return false;
}

// The valid UTF-8 sequence that starts at `at`: its length and code point,
// or length 0 (overlong forms, surrogates and code points past U+10FFFF are
// not valid).
constexpr TextCharacter Utf8SequenceAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t code = 0;
  unsigned char low = 0x80;  // the second byte's bounds, narrowed for some leads
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  if (length == 0 || text.size() - at < length || byte(1) < low || byte(1) > high) {
    return TextCharacter{0, 0, false, false};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return TextCharacter{0, 0, false, false};
    code = (code << 6) | (byte(i) & 0x3F);
  }
  return TextCharacter{length, code, true, false};
}

// The character that starts at `at` (before the text's end).
constexpr TextCharacter CharacterAt(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) return TextCharacter{1, byte, false, byte < 0x20 || byte == 0x7F};
  TextCharacter character = Utf8SequenceAt(text, at);
  if (character.length == 0) character = TextCharacter{1, byte, false, false};
  character.control = IsControlCode(character.code);
  return character;
}

// True when the text holds none of the characters above.
constexpr bool HasNoControlCharacter(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x20 && byte < 0x7F) {  // most of every text: printable ASCII
      ++at;
      continue;
    }
    const TextCharacter character = CharacterAt(text, at);
    if (character.control) return false;
    at += character.length;
  }
  return true;
}

static_assert(IsControlCode(0x1F) && IsControlCode(0x7F) && !IsControlCode(0x20) &&
                  !IsControlCode(0x7E),
              "CharacterAt's ASCII controls are the table's");
static_assert(CharacterAt("\xE2\x80\xAE", 0).control && CharacterAt("\xE2\x80\xAE", 0).length == 3);
static_assert(CharacterAt("\x9B", 0).control && !CharacterAt("\xE2\x82\xAC", 0).control,
              "a lone 0x9B is a C1 control; the 0x82 inside the euro sign's UTF-8 is not");
static_assert(!CharacterAt("\xC2\xA0", 0).control && !CharacterAt("\xA0", 0).control);
static_assert(CharacterAt("\xC2\x9B", 0).control && CharacterAt("\xC2\x9B", 0).length == 2);

}  // namespace log_format
