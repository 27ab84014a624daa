/*
 * Builds the parse table: each ParseCase pairs a log line, as a reader hands it over without its
 * line end, with either an empty reason and the moment, outcome, computer and message the parser
 * must give, or the exact reason it must refuse the line with. Understood lines are composed by
 * the tool's own writer through ToolLogLine, and most refused lines are such a line with one field
 * replaced through WithField. Three small tables of computer-name characters are expanded into
 * further cases by loops at the end. Each call builds a fresh vector, which the parse table test
 * instantiates through ValuesIn.
 */
#pragma once

// One table of log lines as the report's parser gets them (without their
// line ends): understood, with what each contributes, or why not. The lines
// it understands are the tool's own (tool_log_line.h); the others are such a
// line with one field changed. The parse table test checks each; the report's
// fuzz run starts from them.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "log_format/log_line.h"
#include "log_format/tool_log_line.h"

// One row of the table; the fields after why are compared only when why is empty, so refused rows
// leave them at their defaults.
struct ParseCase {
  const char* name;
  std::string line;
  const char* why;          // "" when understood
  std::int64_t moment = 0;  // when understood: seconds since 1970 UTC
  log_format::RunOutcome outcome = log_format::RunOutcome::Created;
  const char* computer = "";
  // A std::string, unlike computer, because expected messages such as CompletedCatalog(8192) are
  // built at run time.
  std::string message = "";
};
// gtest prints a parameter through this; printing only the name keeps the line's tabs, NUL bytes
// and control characters out of the output.
inline void PrintTo(const ParseCase& c, std::ostream* out) {
  *out << c.name;
}

inline std::vector<ParseCase> ParseCases() {
  using log_format::RunOutcome;
  // 2026-12-13T17:20:48Z
  constexpr std::int64_t Moment = 1797182448;
  // Reasons are taken from log_format where it names them, so the table follows the parser's own
  // texts; the others are written out here and must match character for character.
  constexpr const char* NotATime = log_format::NotALogTime;
  constexpr const char* NotReal = log_format::TimeNotReal;
  constexpr const char* NotItsStatus = "status is not the one that goes with the outcome";
  // ToolLogLine throws std::invalid_argument for a time the tool cannot write, so a mistyped
  // understood time fails the whole table instead of quietly becoming a refused line.
  const auto written = [](const ToolRun& run) { return WithoutLineEnd(ToolLogLine(run)); };
  // The bases that refused lines change: created carries status 0 and an empty message, while
  // error carries a status other than 0 and the helper's default CreateFile message.
  const std::string created = written({"2026-12-13T17:20:48", "PC-1", RunOutcome::Created});
  const std::string error = written({"2026-12-13T17:20:48", "PC-1", RunOutcome::Error});
  // A platform other than the target, whose service-pack text has blanks on both sides; the
  // not-target message must carry them through unchanged.
  const ToolPlatform windows98{true, 1, 4, 10, " A "};
  // The target's version with an empty service-pack text, so an empty field in the middle of the
  // line must still parse.
  const ToolPlatform no_service_pack{true, 2, 5, 0, ""};
  // Markup inside the tool's not-understood text; the message field must come back byte for byte,
  // not escaped.
  const std::string markup = NotUnderstood("<script>alert(1)</script>");
  // Understood rows come first. Offsets shift the date too: 2026-12-14T17:19:48+23:59 less 23
  // hours 59 minutes is 2026-12-13T17:20:48, the same Moment. seven_fields cuts at the last tab
  // and so drops the message; nine_fields and a tab inside the message each add a field; the empty
  // line counts as one field. Status must be the outcome's own number: created with 1, error and
  // missing with 0 and present with 2 are refused, and -0 or a trailing blank is not a number at
  // all.
  std::vector<ParseCase> cases = {
      {"created_with_offset",
       written({"2026-12-13T18:20:48+01:00", "PC-0042", RunOutcome::Created}), "", Moment,
       RunOutcome::Created, "PC-0042", ""},
      {"west_of_greenwich",
       written({"2026-12-13T12:20:48-05:00", "PC-0133", RunOutcome::Error, CreateFilePathNotFound}),
       "", Moment, RunOutcome::Error, "PC-0133", CreateFilePathNotFound},
      {"half_hour_zone",
       written(
           {"2026-12-13T22:50:48+05:30", "PC-0201", RunOutcome::Completed, CompletedCatalog(8192)}),
       "", Moment, RunOutcome::Completed, "PC-0201", CompletedCatalog(8192)},
      {"old_line_without_offset_is_utc", created, "", Moment, RunOutcome::Created, "PC-1", ""},
      {"usage_error_has_empty_platform_fields",
       written({"2026-12-13T17:20:48", "PC-1", RunOutcome::UsageError, NotUnderstood("/x")}), "",
       Moment, RunOutcome::UsageError, "PC-1", NotUnderstood("/x")},
      {"usage_asked_is_status_0", written({"2026-12-13T17:20:48", "PC-1", RunOutcome::UsageAsked}),
       "", Moment, RunOutcome::UsageAsked, "PC-1", ""},
      {"not_target",
       written({"2026-12-13T17:20:48", "PC-1", RunOutcome::NotTarget, NotTargetMessage(windows98),
                windows98}),
       "", Moment, RunOutcome::NotTarget, "PC-1", NotTargetMessage(windows98)},
      {"present_without_a_service_pack",
       written({"2026-12-13T17:20:48", "PC-1", RunOutcome::Present, "", no_service_pack}), "",
       Moment, RunOutcome::Present, "PC-1", ""},
      {"audit_missing",
       written({"2026-12-13T17:20:48", "PC-1", RunOutcome::Missing, CatalogFileMissing}), "",
       Moment, RunOutcome::Missing, "PC-1", CatalogFileMissing},
      {"audit_partial",
       written({"2026-12-13T17:20:48", "PC-1", RunOutcome::Partial, PartialCatalog(0)}), "", Moment,
       RunOutcome::Partial, "PC-1", PartialCatalog(0)},
      {"missing_with_status_0",
       WithField(written({"2026-12-13T17:20:48", "PC-1", RunOutcome::Missing}),
                 log_format::StatusField, "0"),
       NotItsStatus},
      {"present_with_status_2",
       WithField(written({"2026-12-13T17:20:48", "PC-1", RunOutcome::Present}),
                 log_format::StatusField, "2"),
       NotItsStatus},
      {"leap_day", written({"2024-02-29T00:00:00", "PC-1", RunOutcome::Created}), "", 1709164800,
       RunOutcome::Created, "PC-1", ""},
      // Every fourth year is a leap year, but not a century's, unless it is a
      // fourth century's.
      {"leap_day_of_a_fourth_century",
       written({"2000-02-29T00:00:00", "PC-1", RunOutcome::Created}), "", 951782400,
       RunOutcome::Created, "PC-1", ""},
      {"no_leap_day_in_a_century", WithField(created, log_format::TimeField, "2100-02-29T10:00:00"),
       NotReal},
      {"no_leap_day_in_1900", WithField(created, log_format::TimeField, "1900-02-29T10:00:00"),
       NotReal},
      // The offset reaches a minute short of a day either way.
      {"offset_a_minute_short_of_a_day",
       written({"2026-12-14T17:19:48+23:59", "PC-1", RunOutcome::Created}), "", Moment,
       RunOutcome::Created, "PC-1", ""},
      {"offset_a_minute_short_of_a_day_west",
       written({"2026-12-12T17:21:48-23:59", "PC-1", RunOutcome::Created}), "", Moment,
       RunOutcome::Created, "PC-1", ""},
      // A word on the command line reaches the message as it was typed.
      {"markup_in_message_is_text",
       written({"2026-12-13T17:20:48", "PC-1", RunOutcome::UsageError, markup}), "", Moment,
       RunOutcome::UsageError, "PC-1", markup},
      {"seven_fields", created.substr(0, created.rfind(log_format::LogFieldSeparator)),
       "7 fields (tab-separated), not 8"},
      {"nine_fields", created + "\textra", "9 fields (tab-separated), not 8"},
      {"a_tab_in_the_message", WithField(created, log_format::MessageField, "x\ty"),
       "9 fields (tab-separated), not 8"},
      {"empty_line", "", "1 field (tab-separated), not 8"},
      {"nul_byte", created + std::string(1, '\0'), "a NUL byte in the line"},
      {"nul_byte_in_the_name",
       WithField(created, log_format::ComputerField, std::string("PC\0-1", 5)),
       "a NUL byte in the line"},
      {"date_only", WithField(created, log_format::TimeField, "2026-12-13"), NotATime},
      {"space_for_T", WithField(created, log_format::TimeField, "2026-12-13 17:20:48"), NotATime},
      {"z_suffix", WithField(created, log_format::TimeField, "2026-12-13T17:20:48Z"), NotATime},
      {"offset_without_colon",
       WithField(created, log_format::TimeField, "2026-12-13T17:20:48+0100"), NotATime},
      {"fraction_of_second", WithField(created, log_format::TimeField, "2026-12-13T17:20:48.5"),
       NotATime},
      {"blank_before_time", WithField(created, log_format::TimeField, " 2026-12-13T17:20:48"),
       NotATime},
      {"february_30", WithField(created, log_format::TimeField, "2026-02-30T10:00:00"), NotReal},
      {"february_29_not_leap", WithField(created, log_format::TimeField, "2026-02-29T10:00:00"),
       NotReal},
      {"month_13", WithField(created, log_format::TimeField, "2026-13-01T10:00:00"), NotReal},
      {"hour_24", WithField(created, log_format::TimeField, "2026-12-13T24:00:00"), NotReal},
      {"second_60", WithField(created, log_format::TimeField, "2026-12-13T23:59:60"), NotReal},
      {"offset_minutes_60", WithField(created, log_format::TimeField, "2026-12-13T17:20:48+01:60"),
       log_format::OffsetNotReal},
      {"offset_of_a_day", WithField(created, log_format::TimeField, "2026-12-13T17:20:48+24:00"),
       log_format::OffsetNotReal},
      {"empty_computer", WithField(created, log_format::ComputerField, ""), "empty computer name"},
      {"computer_name_too_long",
       WithField(created, log_format::ComputerField, std::string(16, 'P')),
       "computer name longer than 15 characters"},
      {"unknown_outcome", WithField(error, log_format::OutcomeField, "failed"),
       "outcome is not a known word"},
      {"outcome_in_capitals", WithField(error, log_format::OutcomeField, "ERROR"),
       "outcome is not a known word"},
      {"status_not_the_outcomes", WithField(created, log_format::StatusField, "1"), NotItsStatus},
      {"error_with_status_0", WithField(error, log_format::StatusField, "0"), NotItsStatus},
      {"status_word", WithField(error, log_format::StatusField, "one"), "status is not a number"},
      {"status_empty", WithField(error, log_format::StatusField, ""), "status is not a number"},
      {"status_with_a_sign", WithField(created, log_format::StatusField, "-0"),
       "status is not a number"},
      {"status_blank_after", WithField(error, log_format::StatusField, "1 "),
       "status is not a number"},
  };
  // Each character that no computer name can hold, inside a name.
  constexpr struct {
    const char* name;
    // Placed between PC and 1, so each name is three bytes, well inside the 15-character limit,
    // and only the character itself can cause the refusal.
    char character;
  } NotInNames[] = {
      {"computer_name_with_a_backslash", '\\'},    {"computer_name_with_a_slash", '/'},
      {"computer_name_with_a_colon", ':'},         {"computer_name_with_an_asterisk", '*'},
      {"computer_name_with_a_question_mark", '?'}, {"computer_name_with_a_quote", '"'},
      {"computer_name_with_a_less_than", '<'},     {"computer_name_with_a_greater_than", '>'},
      {"computer_name_with_a_bar", '|'},           {"computer_name_with_a_del", '\x7F'},
      {"computer_name_with_an_escape", '\x1B'}};
  // Each row becomes a refused case built on the created line; all expect the same reason, and the
  // fields after why keep their defaults.
  for (const auto& [name, character] : NotInNames) {
    cases.push_back(
        {name, WithField(created, log_format::ComputerField, std::string("PC") + character + "1"),
         "computer name holds a character no computer name can hold"});
  }
  // Characters that act or hide, in UTF-8 or as a lone byte: a name holding
  // one could pass for another (PC-<U+202E>2400 shows as PC-0042).
  const struct {
    const char* name;
    // One to three bytes, inserted whole between PC- and 2400, so every name stays within 15 bytes
    // and only these bytes can cause the refusal.
    const char* characters;
  } hidden[] = {{"computer_name_turned_around", "\xE2\x80\xAE"},
                {"computer_name_with_a_right_to_left_mark", "\xE2\x80\x8F"},
                {"computer_name_with_an_isolate", "\xE2\x81\xA6"},
                {"computer_name_with_an_arabic_letter_mark", "\xD8\x9C"},
                {"computer_name_with_a_zero_width_space", "\xE2\x80\x8B"},
                {"computer_name_with_a_zero_width_joiner", "\xE2\x80\x8D"},
                {"computer_name_with_a_word_joiner", "\xE2\x81\xA0"},
                {"computer_name_with_a_byte_order_mark", "\xEF\xBB\xBF"},
                {"computer_name_with_a_c1_control_in_utf8", "\xC2\x85"},
                {"computer_name_with_a_lone_csi_byte", "\x9B"}};
  for (const auto& [name, characters] : hidden) {
    cases.push_back(
        {name,
         WithField(created, log_format::ComputerField, std::string("PC-") + characters + "2400"),
         "computer name holds a character no computer name can hold"});
  }
  // A letter of the machines' code page is no control: e-acute in code page
  // 1252, and a euro sign in UTF-8 whose bytes hold 0x82.
  const struct {
    const char* name;
    // The whole computer field text, high bytes included, and also the computer the parser must
    // report back.
    const char* computer;
  } letters[] = {{"computer_name_in_code_page_1252", "PC-\xC9T\xC9"},
                 {"computer_name_with_a_euro_sign_in_utf8", "PC-\xE2\x82\xAC"}};
  // Unlike the two loops above, these rows are understood: the parser must hand the name back byte
  // for byte, with the created line's Moment, outcome and empty message.
  for (const auto& [name, computer] : letters) {
    cases.push_back({name, WithField(created, log_format::ComputerField, computer), "", Moment,
                     RunOutcome::Created, computer, ""});
  }
  return cases;
}
