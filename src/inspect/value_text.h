#pragma once

// Text forms of the values a catalog cell can hold: GUIDs in registry form,
// security identifiers as S-1-..., self-relative security descriptors as
// their control word, owner, group and access-control entries. Every decoder
// checks each offset and size against the bytes it is given; bytes that do not
// form the structure are shown in hexadecimal instead.

#include <cstdint>
#include <string>
#include <string_view>

#include "inspect/file_view.h"

// {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} from 16 bytes in the in-memory layout
// (32-bit, 16-bit, 16-bit fields little-endian, then 8 single bytes).
std::string GuidText(ByteSpan guid);

// "01 02 0A" for up to `limit` bytes, with " ..." when there are more.
std::string HexBytes(ByteSpan bytes, std::size_t limit = 64);

// "S-1-5-32-544" when `sid` is exactly one security identifier, else "".
std::string SidText(ByteSpan sid);

// The blob as a person reads it: a security identifier, a security descriptor
// ("security descriptor control 0x8404 (...) owner ... group ... DACL ...") or,
// when it is neither, its length and bytes.
std::string BlobText(ByteSpan blob);

// A text read from a file is shown with at most this many characters, then
// its length, so that no text of a damaged file can swell a report: the
// longest text a catalog column allows is 1,024 characters.
inline constexpr std::size_t ShownCharacters = 256;

// The text in double quotes, bytes outside printable ASCII written as \xNN, so
// that a damaged text cannot garble a listing. Quotes and backslashes stay as
// they are: catalog texts such as paths read as stored. A longer text is cut:
// "abc..." (5000 characters).
std::string QuotedText(std::string_view text);

// The text with bytes outside printable ASCII written as \xNN: for lines that
// carry names and texts read from a file. Beyond `limit` characters it is cut
// and ends in "... (N characters)".
std::string PrintableText(std::string_view text, std::size_t limit = std::string_view::npos);

// The number in decimal digits.
inline std::string Decimal(std::uint64_t value) {
  return std::to_string(value);
}

// "1 row", "2 rows".
inline std::string Plural(std::uint64_t count, const std::string& one, const std::string& many) {
  return Decimal(count) + " " + (count == 1 ? one : many);
}

// "0x1F" style hexadecimal, upper-case digits.
std::string Hex(std::uint32_t value);
