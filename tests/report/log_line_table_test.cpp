// One table of log lines: understood or why not, and what each contributes.

#include <gtest/gtest.h>

#include <string>

#include "report/log_record.h"
#include "test_case_name.h"

namespace {

struct LineCase {
  const char* name;
  std::string line;
  const char* why;          // "" when understood
  std::int64_t moment = 0;  // when understood: seconds since 1970 UTC
  RunOutcome outcome = RunOutcome::Created;
  const char* computer = "";
  const char* message = "";
};

void PrintTo(const LineCase& c, std::ostream* out) {
  *out << c.name;
}

// 2026-12-13T17:20:48Z
constexpr std::int64_t Moment = 1797182448;

const std::string Tail = "\t2\t5.0\tService Pack 1\tcreated\t0\t";

class LogLineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(LogLineTable, UnderstoodOrWhyNot) {
  const LineCase& c = GetParam();
  LogRecord record;
  const std::string why = ParseLogLine(c.line, record);
  EXPECT_EQ(why, c.why);
  if (why.empty()) {
    EXPECT_EQ(record.time.seconds, c.moment);
    EXPECT_EQ(record.outcome, c.outcome);
    EXPECT_EQ(record.fields[ComputerField], c.computer);
    EXPECT_EQ(record.fields[MessageField], c.message);
  }
}

constexpr const char* NotATime = "time is not YYYY-MM-DDThh:mm:ss[+hh:mm|-hh:mm]";
constexpr const char* NotReal = "time is not a real date and time";

INSTANTIATE_TEST_SUITE_P(
    Lines, LogLineTable,
    ::testing::Values(
        LineCase{"created_with_offset", "2026-12-13T18:20:48+01:00\tPC-0042" + Tail, "", Moment,
                 RunOutcome::Created, "PC-0042", ""},
        LineCase{"west_of_greenwich",
                 "2026-12-13T12:20:48-05:00\tPC-0133\t2\t5.0\tService Pack 1\terror\t1\t"
                 "CreateFile: The system cannot find the path specified.",
                 "", Moment, RunOutcome::Error, "PC-0133",
                 "CreateFile: The system cannot find the path specified."},
        LineCase{"half_hour_zone",
                 "2026-12-13T22:50:48+05:30\tPC-0201\t2\t5.0\tService Pack 1\tcompleted\t0\t"
                 "partial catalog of 8192 bytes completed",
                 "", Moment, RunOutcome::Completed, "PC-0201",
                 "partial catalog of 8192 bytes completed"},
        LineCase{"old_line_without_offset_is_utc", "2026-12-13T17:20:48\tPC-1" + Tail, "", Moment,
                 RunOutcome::Created, "PC-1", ""},
        LineCase{"usage_has_empty_platform_fields",
                 "2026-12-13T17:20:48\tPC-1\t\t\t\tusage\t1\tunknown option /x", "", Moment,
                 RunOutcome::Usage, "PC-1", "unknown option /x"},
        LineCase{"usage_asked_is_status_0", "2026-12-13T17:20:48\tPC-1\t\t\t\tusage\t0\t", "",
                 Moment, RunOutcome::UsageAsked, "PC-1", ""},
        LineCase{"not_target", "2026-12-13T17:20:48\tPC-1\t1\t4.10\t A \tnot-target\t1\tx", "",
                 Moment, RunOutcome::NotTarget, "PC-1", "x"},
        LineCase{"present", "2026-12-13T17:20:48\tPC-1\t2\t5.0\t\tpresent\t0\t", "", Moment,
                 RunOutcome::Present, "PC-1", ""},
        LineCase{"audit_missing",
                 "2026-12-13T17:20:48\tPC-1\t2\t5.0\tSP1\tmissing\t2\tcatalog file missing", "",
                 Moment, RunOutcome::Missing, "PC-1", "catalog file missing"},
        LineCase{"audit_partial",
                 "2026-12-13T17:20:48\tPC-1\t2\t5.0\tSP1\tpartial\t2\tpartial catalog of 0 bytes",
                 "", Moment, RunOutcome::Partial, "PC-1", "partial catalog of 0 bytes"},
        LineCase{"missing_with_status_0", "2026-12-13T17:20:48\tPC-1\t2\t5.0\tSP1\tmissing\t0\t",
                 "status is not the one that goes with the outcome"},
        LineCase{"present_with_status_2", "2026-12-13T17:20:48\tPC-1\t2\t5.0\tSP1\tpresent\t2\t",
                 "status is not the one that goes with the outcome"},
        LineCase{"leap_day", "2024-02-29T00:00:00\tPC-1" + Tail, "", 1709164800,
                 RunOutcome::Created, "PC-1", ""},
        LineCase{"markup_in_message_is_text",
                 "2026-12-13T17:20:48\tPC-1\t2\t5.0\tSP1\terror\t1\t<script>alert(1)</script>", "",
                 Moment, RunOutcome::Error, "PC-1", "<script>alert(1)</script>"},
        LineCase{"seven_fields", "2026-12-13T17:20:48\tPC-1\t2\t5.0\tSP1\tcreated\t0",
                 "7 fields (tab-separated), not 8"},
        LineCase{"nine_fields", "2026-12-13T17:20:48\tPC-1" + Tail + "\textra",
                 "9 fields (tab-separated), not 8"},
        LineCase{"empty_line", "", "1 field (tab-separated), not 8"},
        LineCase{"nul_byte", std::string("2026-12-13T17:20:48\tPC-1") + Tail + std::string(1, '\0'),
                 "a NUL byte in the line"},
        LineCase{"date_only", "2026-12-13\tPC-1" + Tail, NotATime},
        LineCase{"space_for_T", "2026-12-13 17:20:48\tPC-1" + Tail, NotATime},
        LineCase{"z_suffix", "2026-12-13T17:20:48Z\tPC-1" + Tail, NotATime},
        LineCase{"offset_without_colon", "2026-12-13T17:20:48+0100\tPC-1" + Tail, NotATime},
        LineCase{"fraction_of_second", "2026-12-13T17:20:48.5\tPC-1" + Tail, NotATime},
        LineCase{"blank_before_time", " 2026-12-13T17:20:48\tPC-1" + Tail, NotATime},
        LineCase{"february_30", "2026-02-30T10:00:00\tPC-1" + Tail, NotReal},
        LineCase{"february_29_not_leap", "2026-02-29T10:00:00\tPC-1" + Tail, NotReal},
        LineCase{"month_13", "2026-13-01T10:00:00\tPC-1" + Tail, NotReal},
        LineCase{"hour_24", "2026-12-13T24:00:00\tPC-1" + Tail, NotReal},
        LineCase{"second_60", "2026-12-13T23:59:60\tPC-1" + Tail, NotReal},
        LineCase{"offset_minutes_60", "2026-12-13T17:20:48+01:60\tPC-1" + Tail,
                 "time has an offset that is not real"},
        LineCase{"empty_computer", "2026-12-13T17:20:48\t" + Tail, "empty computer name"},
        LineCase{"unknown_outcome", "2026-12-13T17:20:48\tPC-1\t2\t5.0\tSP1\tfailed\t1\t",
                 "outcome is not a known word"},
        LineCase{"outcome_in_capitals", "2026-12-13T17:20:48\tPC-1\t2\t5.0\tSP1\tERROR\t1\t",
                 "outcome is not a known word"},
        LineCase{"status_not_the_outcomes", "2026-12-13T17:20:48\tPC-1\t2\t5.0\tSP1\tcreated\t1\t",
                 "status is not the one that goes with the outcome"},
        LineCase{"error_with_status_0", "2026-12-13T17:20:48\tPC-1\t2\t5.0\tSP1\terror\t0\t",
                 "status is not the one that goes with the outcome"},
        LineCase{"status_word", "2026-12-13T17:20:48\tPC-1\t2\t5.0\tSP1\terror\tone\t",
                 "status is not a number"},
        LineCase{"status_empty", "2026-12-13T17:20:48\tPC-1\t2\t5.0\tSP1\terror\t\t",
                 "status is not a number"},
        LineCase{"status_blank_after", "2026-12-13T17:20:48\tPC-1\t2\t5.0\tSP1\terror\t1 \t",
                 "status is not a number"}),
    CaseName{});

}  // namespace
