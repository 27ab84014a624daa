#pragma once

// UTF-16, the text of Windows' wide calls (file names, the command line) and
// of UTF-16 files, and UTF-8, the report's text: each into the other.
//
// UTF-16 holds a character above U+FFFF as a pair of surrogates, a high one
// (D800-DBFF) and then a low one (DC00-DFFF). A file name on Windows may hold
// a surrogate without its pair; UTF-8 has no form for it, so such a name has
// no UTF-8 name to be read by.

#include <string>
#include <string_view>

// The first surrogate of the text that lacks its pair, or 0 when there is none.
char16_t UnpairedSurrogate(std::u16string_view text);

// What a surrogate without its pair is, for a message: "U+D800, half of a
// UTF-16 pair without its other half".
std::string UnpairedSurrogateName(char16_t unit);

// The UTF-8 form of the text, a surrogate without its pair as U+FFFD.
std::string Utf8FromUtf16(std::u16string_view text);

// The UTF-16 form of the text put in `wide`; false when the text is not
// UTF-8 (a stray or missing continuation byte, an overlong form, a surrogate,
// a character above U+10FFFF).
bool Utf16FromUtf8(std::string_view text, std::u16string& wide);
