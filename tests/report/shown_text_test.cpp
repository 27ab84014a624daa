// A text from a log as each output shows it: the terminal's (the summary and
// standard error), the page's, and the CSV's cell. Control characters of
// every kind are escaped, whichever way they are encoded; what merely looks
// unusual is left as it is; and no part of a CSV cell reaches a spreadsheet
// as a formula.

#include <gtest/gtest.h>

#include <string>

#include "report/csv_report.h"
#include "report/html_report.h"
#include "report/warnings.h"
#include "test_case_name.h"

namespace {

// A text and how an output shows it: the terminal or the CSV cell (`shown`),
// and the page.
struct TextCase {
  const char* name;
  std::string text;
  std::string shown;
  std::string page = {};
};
void PrintTo(const TextCase& c, std::ostream* out) {
  *out << c.name;
}

class ShownText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ShownText, OnTheTerminalAndThePage) {
  const TextCase& c = GetParam();
  EXPECT_EQ(Printable(c.text), c.shown);
  std::string page;
  AppendHtmlText(page, c.text);
  EXPECT_EQ(page, c.page);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, ShownText,
    ::testing::Values(
        TextCase{"escape", "a\x1b[2Jb", "a\\x1b[2Jb", "a&#xFFFD;[2Jb"},
        TextCase{"del", "a\x7F", "a\\x7f", "a&#xFFFD;"},
        // A byte 0x80-0x9F outside UTF-8: a C1 control to a terminal, and a
        // character of the code page that the page declares.
        TextCase{"lone_csi_byte", "\x9b[2J", "\\x9b[2J", "\x9b[2J"},
        TextCase{"c1_in_utf8", "\u009B[2J", "\\u009b[2J", "&#xFFFD;[2J"},
        TextCase{"right_to_left_override", "PC-\u202E2400", "PC-\\u202e2400", "PC-&#xFFFD;2400"},
        TextCase{"left_to_right_mark", "\u200E", "\\u200e", "&#xFFFD;"},
        TextCase{"first_strong_isolate", "\u2068", "\\u2068", "&#xFFFD;"},
        TextCase{"arabic_letter_mark", "\u061C", "\\u061c", "&#xFFFD;"},
        TextCase{"zero_width_space", "a\u200Bb", "a\\u200bb", "a&#xFFFD;b"},
        TextCase{"word_joiner", "\u2060", "\\u2060", "&#xFFFD;"},
        TextCase{"byte_order_mark", "\uFEFFa", "\\ufeffa", "&#xFFFD;a"},
        // Characters that are no controls, though their bytes are in the
        // ranges above.
        TextCase{"euro_sign_in_utf8", "\u20AC", "\u20AC", "\u20AC"},
        TextCase{"right_single_quote_in_utf8", "\u2019", "\u2019", "\u2019"},
        TextCase{"no_break_space", "\u00A0\xA0", "\u00A0\xA0", "\u00A0\xA0"},
        TextCase{"e_acute_in_code_page_1252", "caf\xE9", "caf\xE9", "caf\xE9"},
        // A sequence cut short is bytes: E2 alone is no control, 80 alone is.
        TextCase{"cut_sequence", "\xE2\x80", "\xE2\\x80", "\xE2\x80"},
        TextCase{"overlong_c1", "\xC1\x9B", "\xC1\\x9b", "\xC1\x9B"},
        TextCase{"surrogate_is_no_utf8", "\xED\xA0\x80", "\xED\xA0\\x80", "\xED\xA0\x80"}),
    CaseName());

class CsvCell : public ::testing::TestWithParam<TextCase> {};

TEST_P(CsvCell, RunsNoFormula) {
  std::string cell;
  AppendCsvField(cell, GetParam().text);
  EXPECT_EQ(cell, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, CsvCell,
    ::testing::Values(TextCase{"plain", "Access is denied.", "Access is denied."},
                      TextCase{"comma_quoted", "a, b", "\"a, b\""},
                      TextCase{"equals", "=1+1", "'=1+1"}, TextCase{"plus", "+1", "'+1"},
                      TextCase{"minus", "-1", "'-1"}, TextCase{"at", "@SUM(1)", "'@SUM(1)"},
                      TextCase{"formula_after_a_semicolon", "x;=cmd|' /C calc'!A0",
                               "\"x;'=cmd|' /C calc'!A0\""},
                      TextCase{"each_part", "=a;b;+c", "\"'=a;b;'+c\""},
                      TextCase{"semicolon_alone_quoted", "a;b", "\"a;b\""},
                      TextCase{"semicolon_last", "a;", "\"a;\""},
                      TextCase{"blank_before", "  =1", "'  =1"},
                      TextCase{"blank_after_a_semicolon", "a; -1", "\"a;' -1\""},
                      TextCase{"quote_before", "a;\"=1", "\"a;'\"\"=1\""},
                      TextCase{"no_break_space_before", "\u00A0=1", "'\u00A0=1"},
                      TextCase{"no_break_space_of_a_code_page_before", "\xA0=1", "'\xA0=1"},
                      TextCase{"ideographic_space_before", "\u3000=1", "'\u3000=1"},
                      TextCase{"full_width_equals", "\uFF1D1", "'\uFF1D1"},
                      TextCase{"full_width_plus", "\uFF0B1", "'\uFF0B1"},
                      TextCase{"full_width_minus", "\uFF0D1", "'\uFF0D1"},
                      TextCase{"full_width_at", "\uFF201", "'\uFF201"},
                      TextCase{"formula_character_inside", "a=1 b-2", "a=1 b-2"},
                      // An escaped control character before it: the cell starts with \.
                      TextCase{"control_before", "\t=1", "\\x09=1"},
                      TextCase{"zero_width_before", "\u200B=1", "\\u200b=1"}),
    CaseName());

}  // namespace
