// One table of log lines: understood or why not, and what each contributes.

#include <gtest/gtest.h>

#include <string>

#include "log_format/tool_log_line.h"
#include "report/log_record.h"
#include "test_case_name.h"

namespace {

// One row of the table: a line, the reason the parser should give for refusing it, and, when it is
// understood, the values it should read; refused rows give only name, line and reason and leave
// the rest at these defaults.
struct LineCase {
  const char* name;
  std::string line;
  const char* why;          // "" when understood
  // The moment is the time minus its offset, so "2026-12-13T18:20:48+01:00" and
  // "2026-12-13T12:20:48-05:00" both give 17:20:48Z, which is Moment.
  std::int64_t moment = 0;  // when understood: seconds since 1970 UTC
  RunOutcome outcome = RunOutcome::Created;
  const char* computer = "";
  // Empty when the line carries no message, as a created or present line written without one.
  std::string message = "";
};

// gtest prints the row's name in place of its fields, so a failing row shows by name.
void PrintTo(const LineCase& c, std::ostream* out) {
  *out << c.name;
}

// 2026-12-13T17:20:48Z
constexpr std::int64_t Moment = 1797182448;

// A line as the tool writes it, without the line end: what the parser gets.
std::string Written(const ToolRun& run) {
  // ToolLogLine writes the line end the tool writes; the parser is handed lines with it already
  // taken off, so it is stripped here.
  return WithoutLineEnd(ToolLogLine(run));
}

// The lines that are not understood are these with one field changed.
const std::string Created = Written({"2026-12-13T17:20:48", "PC-1", RunOutcome::Created});
// The base for rows that change the outcome word or the status: an error line's own status is not
// 0, as error_with_status_0 shows by being refused once its status is set to 0.
const std::string Error = Written({"2026-12-13T17:20:48", "PC-1", RunOutcome::Error});

class LogLineTable : public ::testing::TestWithParam<LineCase> {};

// A line is either understood, with an empty reason, or refused with exactly the reason the row
// names.
TEST_P(LogLineTable, UnderstoodOrWhyNot) {
  const LineCase& c = GetParam();
  LogRecord record;
  const std::string why = ParseLogLine(c.line, record);
  EXPECT_EQ(why, c.why);
  // The record is checked only for understood lines; on a refused line nothing is asserted of what
  // the record holds.
  if (why.empty()) {
    // The parsed moment is seconds since 1970 UTC, so lines with different offsets but the same
    // instant compare equal here.
    EXPECT_EQ(record.time.seconds, c.moment);
    EXPECT_EQ(record.outcome, c.outcome);
    // The record keeps every field of the line by index; the computer and message fields are
    // checked as text, untouched, as the markup row shows.
    EXPECT_EQ(record.fields[ComputerField], c.computer);
    EXPECT_EQ(record.fields[MessageField], c.message);
  }
}

// Refused for its shape: a date alone, a space for the T, a Z suffix, an offset without its colon,
// a fraction of a second or a leading blank all give this reason.
constexpr const char* NotATime = "time is not YYYY-MM-DDThh:mm:ss[+hh:mm|-hh:mm]";
// Refused though well formed: February 30, February 29 of 2026, month 13, hour 24 and second 60;
// February 29 of 2024 is understood, as the leap_day row shows with 1709164800.
constexpr const char* NotReal = "time is not a real date and time";
// Each outcome has its own status: a created line with 1, a missing line with 0, a present line
// with 2 and an error line with 0 are all refused with this reason.
constexpr const char* NotItsStatus = "status is not the one that goes with the outcome";

// Platforms that the not_target and present rows are written with; the second has an empty last
// field and its line is still understood.
const ToolPlatform Windows98{true, 1, 4, 10, " A "};
const ToolPlatform NoServicePack{true, 2, 5, 0, ""};

// Understood rows come first, then refused rows, each made from Created or Error with one field
// changed, so each tries one reason; a line short of its last separator has 7 fields, one with a
// tab and a word added has 9, and an empty line counts as 1 field.
INSTANTIATE_TEST_SUITE_P(
    Lines, LogLineTable,
    ::testing::Values(
        LineCase{"created_with_offset",
                 Written({"2026-12-13T18:20:48+01:00", "PC-0042", RunOutcome::Created}), "", Moment,
                 RunOutcome::Created, "PC-0042", ""},
        LineCase{"west_of_greenwich",
                 Written({"2026-12-13T12:20:48-05:00", "PC-0133", RunOutcome::Error,
                          CreateFilePathNotFound}),
                 "", Moment, RunOutcome::Error, "PC-0133", CreateFilePathNotFound},
        LineCase{"half_hour_zone",
                 Written({"2026-12-13T22:50:48+05:30", "PC-0201", RunOutcome::Completed,
                          CompletedCatalog(8192)}),
                 "", Moment, RunOutcome::Completed, "PC-0201", CompletedCatalog(8192)},
        LineCase{"old_line_without_offset_is_utc", Created, "", Moment, RunOutcome::Created, "PC-1",
                 ""},
        LineCase{"usage_has_empty_platform_fields",
                 Written({"2026-12-13T17:20:48", "PC-1", RunOutcome::Usage, NotUnderstood("/x")}),
                 "", Moment, RunOutcome::Usage, "PC-1", NotUnderstood("/x")},
        LineCase{"usage_asked_is_status_0",
                 Written({"2026-12-13T17:20:48", "PC-1", RunOutcome::UsageAsked}), "", Moment,
                 RunOutcome::UsageAsked, "PC-1", ""},
        LineCase{"not_target",
                 Written({"2026-12-13T17:20:48", "PC-1", RunOutcome::NotTarget,
                          NotTargetMessage(Windows98), Windows98}),
                 "", Moment, RunOutcome::NotTarget, "PC-1", NotTargetMessage(Windows98)},
        LineCase{"present_without_a_service_pack",
                 Written({"2026-12-13T17:20:48", "PC-1", RunOutcome::Present, "", NoServicePack}),
                 "", Moment, RunOutcome::Present, "PC-1", ""},
        LineCase{"audit_missing",
                 Written({"2026-12-13T17:20:48", "PC-1", RunOutcome::Missing, CatalogFileMissing}),
                 "", Moment, RunOutcome::Missing, "PC-1", CatalogFileMissing},
        LineCase{"audit_partial",
                 Written({"2026-12-13T17:20:48", "PC-1", RunOutcome::Partial, PartialCatalog(0)}),
                 "", Moment, RunOutcome::Partial, "PC-1", PartialCatalog(0)},
        LineCase{"missing_with_status_0",
                 WithField(Written({"2026-12-13T17:20:48", "PC-1", RunOutcome::Missing}),
                           StatusField, "0"),
                 NotItsStatus},
        LineCase{"present_with_status_2",
                 WithField(Written({"2026-12-13T17:20:48", "PC-1", RunOutcome::Present}),
                           StatusField, "2"),
                 NotItsStatus},
        LineCase{"leap_day", Written({"2024-02-29T00:00:00", "PC-1", RunOutcome::Created}), "",
                 1709164800, RunOutcome::Created, "PC-1", ""},
        // A word on the command line reaches the message as it was typed.
        LineCase{"markup_in_message_is_text",
                 Written({"2026-12-13T17:20:48", "PC-1", RunOutcome::Usage,
                          NotUnderstood("<script>alert(1)</script>")}),
                 "", Moment, RunOutcome::Usage, "PC-1", NotUnderstood("<script>alert(1)</script>")},
        LineCase{"seven_fields", Created.substr(0, Created.rfind(LogFieldSeparator)),
                 "7 fields (tab-separated), not 8"},
        LineCase{"nine_fields", Created + "\textra", "9 fields (tab-separated), not 8"},
        LineCase{"empty_line", "", "1 field (tab-separated), not 8"},
        LineCase{"nul_byte", Created + std::string(1, '\0'), "a NUL byte in the line"},
        LineCase{"date_only", WithField(Created, TimeField, "2026-12-13"), NotATime},
        LineCase{"space_for_T", WithField(Created, TimeField, "2026-12-13 17:20:48"), NotATime},
        LineCase{"z_suffix", WithField(Created, TimeField, "2026-12-13T17:20:48Z"), NotATime},
        LineCase{"offset_without_colon", WithField(Created, TimeField, "2026-12-13T17:20:48+0100"),
                 NotATime},
        LineCase{"fraction_of_second", WithField(Created, TimeField, "2026-12-13T17:20:48.5"),
                 NotATime},
        LineCase{"blank_before_time", WithField(Created, TimeField, " 2026-12-13T17:20:48"),
                 NotATime},
        LineCase{"february_30", WithField(Created, TimeField, "2026-02-30T10:00:00"), NotReal},
        LineCase{"february_29_not_leap", WithField(Created, TimeField, "2026-02-29T10:00:00"),
                 NotReal},
        LineCase{"month_13", WithField(Created, TimeField, "2026-13-01T10:00:00"), NotReal},
        LineCase{"hour_24", WithField(Created, TimeField, "2026-12-13T24:00:00"), NotReal},
        LineCase{"second_60", WithField(Created, TimeField, "2026-12-13T23:59:60"), NotReal},
        LineCase{"offset_minutes_60", WithField(Created, TimeField, "2026-12-13T17:20:48+01:60"),
                 "time has an offset that is not real"},
        LineCase{"empty_computer", WithField(Created, ComputerField, ""), "empty computer name"},
        LineCase{"unknown_outcome", WithField(Error, OutcomeField, "failed"),
                 "outcome is not a known word"},
        LineCase{"outcome_in_capitals", WithField(Error, OutcomeField, "ERROR"),
                 "outcome is not a known word"},
        LineCase{"status_not_the_outcomes", WithField(Created, StatusField, "1"), NotItsStatus},
        LineCase{"error_with_status_0", WithField(Error, StatusField, "0"), NotItsStatus},
        LineCase{"status_word", WithField(Error, StatusField, "one"), "status is not a number"},
        LineCase{"status_empty", WithField(Error, StatusField, ""), "status is not a number"},
        LineCase{"status_blank_after", WithField(Error, StatusField, "1 "),
                 "status is not a number"}),
    CaseName{});

}  // namespace
