#pragma once

// What the report says on standard error as it reads: each message goes out
// as soon as it is found (the program), or is kept (the tests). Nothing read
// from a log or from a file name reaches a terminal raw: control characters
// (C0, C1, bidi and zero-width) are shown escaped.

#include <cstdio>
#include <string>
#include <string_view>

struct Warnings {
  std::string text;           // the messages, when no file is set
  std::FILE* file = nullptr;  // standard error, in the program
};

void Warn(Warnings& warnings, std::string_view message);

// "catalog-report: cannot VERB PATH: REASON", or "... VERB PATH to its end:
// REASON" when the work stopped part way; the path shown printable.
void WarnCannot(Warnings& warnings, std::string_view verb, std::string_view path,
                std::string_view reason, bool part_way = false);

// "catalog-report: PATH: MESSAGE", the path and the message shown printable.
void WarnAbout(Warnings& warnings, std::string_view path, std::string_view message);

// "catalog-report: PATH is not a regular file; skipped", or "... is KIND, not
// a regular file; skipped" when the kind is known ("a pipe").
void WarnNotAFile(Warnings& warnings, std::string_view path, std::string_view kind = {});

// The text with every control character (log_format/control_characters.h)
// escaped: a byte as \xHH, a UTF-8 sequence as \uHHHH (PC-\u202e2400).
void AppendPrintable(std::string& out, std::string_view text);
std::string Printable(std::string_view text);
