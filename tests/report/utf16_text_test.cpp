// UTF-16 (Windows' wide names and command line) to UTF-8 and back: every
// character both ways, and a surrogate without its pair found and never
// taken for another character.

#include "report/utf16_text.h"

#include <gtest/gtest.h>

#include <string>

#include "test_case_name.h"

namespace {

struct Utf16Case {
  std::string name;
  std::u16string utf16;
  std::string utf8;   // its UTF-8 form, U+FFFD for each unpaired surrogate
  char16_t unpaired;  // the first surrogate without its pair, 0 when none
};

void PrintTo(const Utf16Case& c, std::ostream* out) {
  *out << c.name;
}

const Utf16Case Utf16Cases[] = {
    {"ascii", u"PC-0001.log", "PC-0001.log", 0},
    {"two_bytes_in_utf8", u"PC-\u00C9\u07FF", "PC-\xC3\x89\xDF\xBF", 0},
    {"outside_the_ansi_code_page", u"PC-\u03A9.log", "PC-\xCE\xA9.log", 0},
    {"three_bytes_in_utf8", u"\u0800\uFFFF", "\xE0\xA0\x80\xEF\xBF\xBF", 0},
    {"a_pair", u"a\xD83D\xDE00z", "a\xF0\x9F\x98\x80z", 0},
    {"the_last_pair", u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF", 0},
    {"high_surrogate_at_the_end", u"PC-\xD800", "PC-\xEF\xBF\xBD", 0xD800},
    {"high_surrogate_before_a_character", u"\xD800x.log", "\xEF\xBF\xBDx.log", 0xD800},
    {"low_surrogate_alone", u"x\xDC00", "x\xEF\xBF\xBD", 0xDC00},
    {"pair_reversed", u"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD", 0xDC00},
    {"high_surrogate_before_a_pair", u"\xD800\xD800\xDC00", "\xEF\xBF\xBD\xF0\x90\x80\x80", 0xD800},
};

class Utf16Text : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16Text, ToUtf8AndBack) {
  const Utf16Case& c = GetParam();
  EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8);
  EXPECT_EQ(static_cast<unsigned>(UnpairedSurrogate(c.utf16)), static_cast<unsigned>(c.unpaired));
  std::u16string back;
  ASSERT_TRUE(Utf16FromUtf8(c.utf8, back));
  // A text with an unpaired surrogate comes back with U+FFFD in its place:
  // another name, which is why such a name is refused, never read.
  EXPECT_EQ(back == c.utf16, c.unpaired == 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf16Text, ::testing::ValuesIn(Utf16Cases), CaseName());

struct NotUtf8Case {
  std::string name;
  std::string bytes;
};

void PrintTo(const NotUtf8Case& c, std::ostream* out) {
  *out << c.name;
}

const NotUtf8Case NotUtf8Cases[] = {
    {"continuation_byte_first", "PC-\x80"},
    {"sequence_cut_short", "PC-\xCE"},
    {"continuation_missing", "\xE2\x28\xA1"},
    {"overlong_slash", "\xC0\xAF"},
    {"overlong_three_bytes", "\xE0\x80\xAF"},
    {"overlong_four_bytes", "\xF0\x8F\xBF\xBF"},
    {"surrogate", "\xED\xA0\x80"},
    {"above_the_last_character", "\xF4\x90\x80\x80"},
    {"five_byte_form", "\xF8\x88\x80\x80\x80"},
};

class NotUtf8 : public ::testing::TestWithParam<NotUtf8Case> {};

TEST_P(NotUtf8, HasNoUtf16Form) {
  std::u16string wide;
  EXPECT_FALSE(Utf16FromUtf8(GetParam().bytes, wide));
}

INSTANTIATE_TEST_SUITE_P(Texts, NotUtf8, ::testing::ValuesIn(NotUtf8Cases), CaseName());

TEST(UnpairedSurrogateName, NamesTheUnit) {
  EXPECT_EQ(UnpairedSurrogateName(0xDC0A).substr(0, 8), "U+DC0A, ");
}

}  // namespace
