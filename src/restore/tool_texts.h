#pragma once

// Every text the tool shows in a box or writes into its log line, one row
// each: the boxes' captions, the names of the calls whose failures it
// reports, its own sentences and the formats that it fills in. A text the
// user meets begins with one of them, but for the caption of an audit's box,
// which is the catalog path. A failed call reads "Name: system text", or
// "Name: error N" when the system has no text for the code (api_failure.cpp).
//
// Plain constant data for the tool, which has no C runtime: the code takes a
// row's text by its enumerator (TextOf), which the compiler turns into the
// text itself, so the executable carries only the texts the code uses and no
// table. Host programs read the whole table (tests/tools/tool_texts.cpp prints
// it for the documentation).

// What a row's text is.
enum class TextKind {
  Caption,  // a box's caption
  ApiName,  // a call whose failure is reported as "Name: ..."
  Text,     // shown as it stands; it holds no %, so it may also go through wsprintfA
  Format,   // a wsprintfA format: fixed up to its first %
};

enum class ToolText {
  ErrorCaption,
  OsVersionCaption,
  UsageCaption,
  LogCaption,
  GetVersionExFailed,
  GetWindowsDirectoryFailed,
  GetFileAttributesFailed,
  CreateFileFailed,
  WriteFileFailed,
  FlushFileBuffersFailed,
  MoveFileExFailed,
  LockFileFailed,
  SetFilePointerFailed,
  GetComputerNameFailed,
  DamagedImage,
  OsVersion,
  Usage,
  NotUnderstood,
  NoFileName,
  NameTooLong,
  SecondLog,
  NothingChanged,
  LogNotWritten,
  LogPartLeft,
  CatalogFilePresent,
  CatalogFileMissing,
  PartialCatalog,
  PartialCatalogCompleted,
  Count
};

struct ToolTextEntry {
  ToolText id;
  TextKind kind;
  const char* text;
};

// The usage box's text: every option with its short forms, and the exit
// statuses (the run log's table of outcomes).
inline constexpr char UsageText[] =
    "catalog-restore [/verify] [/quiet] [/log:FILE]\r\n"
    "/verify\tonly look, change nothing\r\n"
    "/quiet, /q\tshow no box\r\n"
    "/log:FILE, /log FILE\tappend a line for this run to FILE\r\n"
    "/log:FOLDER\\\tappend it to FOLDER\\<computer name>.log\r\n"
    "/?, /help, /h\tshow this, change nothing\r\n"
    "Options start with / or -, in any letter case.\r\n"
    "Exit status:\r\n"
    "0\tdone or nothing to do, or the usage asked for\r\n"
    "1\tnot Windows 2000 SP1, an error, or a command line not understood\r\n"
    "2\tonly with /verify: a repair is due";

// clang-format off
inline constexpr ToolTextEntry ToolTexts[] = {
    // a failed call or a damaged image
    {ToolText::ErrorCaption,              TextKind::Caption, "Error"},
    // the platform is not the one whose catalog the tool restores
    {ToolText::OsVersionCaption,          TextKind::Caption, "OS Version"},
    // the usage, asked for or after a command line not understood
    {ToolText::UsageCaption,              TextKind::Caption, "Usage"},
    // the log line could not be written
    {ToolText::LogCaption,                TextKind::Caption, "Log"},
    // the system would not tell its version
    {ToolText::GetVersionExFailed,        TextKind::ApiName, "GetVersionEx"},
    // no Windows directory, or one too long for the catalog path
    {ToolText::GetWindowsDirectoryFailed, TextKind::ApiName, "GetWindowsDirectory"},
    // an audit could not look at the catalog path
    {ToolText::GetFileAttributesFailed,   TextKind::ApiName, "GetFileAttributes"},
    // the work file or the log could not be opened
    {ToolText::CreateFileFailed,          TextKind::ApiName, "CreateFile"},
    // the image or the log line could not be written whole
    {ToolText::WriteFileFailed,           TextKind::ApiName, "WriteFile"},
    // the image could not be put on the disk
    {ToolText::FlushFileBuffersFailed,    TextKind::ApiName, "FlushFileBuffers"},
    // the work file could not take the catalog's name
    {ToolText::MoveFileExFailed,          TextKind::ApiName, "MoveFileEx"},
    // the log stayed locked by other writers
    {ToolText::LockFileFailed,            TextKind::ApiName, "LockFile"},
    // the log's end could not be found
    {ToolText::SetFilePointerFailed,      TextKind::ApiName, "SetFilePointer"},
    // a log folder's file could not be named
    {ToolText::GetComputerNameFailed,     TextKind::ApiName, "GetComputerName"},
    // the image does not match the checksum it was built with
    {ToolText::DamagedImage,              TextKind::Text,
     "Image: the built-in catalog image is damaged; use a fresh copy of catalog-restore.exe"},
    // the platform as the system reported it: id, major.minor, service-pack text
    {ToolText::OsVersion,                 TextKind::Format,
     "PlatformId = %lu\r\nVersion = %lu.%lu\r\nszCSDVersion = %s"},
    // the usage box's text
    {ToolText::Usage,                     TextKind::Text,    UsageText},
    // a word that is no option of the tool
    {ToolText::NotUnderstood,             TextKind::Format,  "Not understood: \"%s\""},
    // /log without a name
    {ToolText::NoFileName,                TextKind::Format,  "No file name: %s"},
    // a log name over 259 characters
    {ToolText::NameTooLong,               TextKind::Format,  "Name too long: %s"},
    // a second /log
    {ToolText::SecondLog,                 TextKind::Format,  "Second log: %s"},
    // a usage problem's box, between the problem and the usage
    {ToolText::NothingChanged,            TextKind::Text,    "Nothing changed."},
    // the "Log" box, with the log's name and the failure
    {ToolText::LogNotWritten,             TextKind::Format,
     "Log not written; the exit status stands.\r\n%s\r\n%s"},
    // the "Log" box when a part of the line could not be cut off again
    {ToolText::LogPartLeft,               TextKind::Format,
     "Log not written, but a part of the line may be left at its end; the exit status "
     "stands.\r\n%s\r\n%s"},
    // an audit found a file at the catalog path
    {ToolText::CatalogFilePresent,        TextKind::Text,    "catalog file present"},
    // an audit found nothing at the catalog path
    {ToolText::CatalogFileMissing,        TextKind::Text,    "catalog file missing"},
    // an audit found a part of the image, of this size
    {ToolText::PartialCatalog,            TextKind::Format,  "partial catalog of %lu bytes"},
    // a repair completed a part of the image of this size
    {ToolText::PartialCatalogCompleted,   TextKind::Format,
     "partial catalog of %lu bytes completed"},
};
// clang-format on

inline constexpr int ToolTextCount = sizeof ToolTexts / sizeof ToolTexts[0];

constexpr bool RowsFollowTheEnum() {
  for (int i = 0; i < ToolTextCount; ++i) {
    if (static_cast<int>(ToolTexts[i].id) != i) return false;
  }
  return ToolTextCount == static_cast<int>(ToolText::Count);
}
static_assert(RowsFollowTheEnum(), "one row for each ToolText, in the enum's order");

constexpr bool TextsHoldNoPercent() {
  for (const ToolTextEntry& entry : ToolTexts) {
    if (entry.kind != TextKind::Text) continue;
    for (const char* c = entry.text; *c != '\0'; ++c) {
      if (*c == '%') return false;
    }
  }
  return true;
}
static_assert(TextsHoldNoPercent(), "a text shown as it stands gives wsprintfA nothing to fill");

// A row's text, taken when the program is compiled: the tool holds no
// table, only the texts it uses.
consteval const char* TextOf(ToolText text) {
  return ToolTexts[static_cast<int>(text)].text;
}
