// One table of runs and the lines they compose: eight tab-separated fields
// and a line end, texts blanked and cut at their limits as the line's home
// states, the time zero-padded ISO 8601.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "log_format/log_line.h"
#include "test_case_name.h"

namespace log_format {
namespace {

// Checks the log line ComposeLogLine writes for a run: eight tab-separated fields and a line end.
// Compose puts the time and computer into a copy of the facts, fills the buffer with 'Z' and
// returns the line up to its terminator. It also checks that the returned length is that line's
// length. The table test builds the facts from each LineCase, composes at one fixed time and
// compares the whole line. It also counts the tabs and checks that the only line end is the last
// one. Two single tests cover the padding and offset of the time field and the longest line the
// field limits allow.
char service_pack_1[LongestServicePack] = "Service Pack 1";

// A local time one hour east of UTC.
LogTime Time(int year, int month, int day, int hour, int minute, int second) {
  // The 60 is the offset east of UTC in minutes, printed as "+01:00"; -150 prints "-02:30". With
  // false, the offset is left out entirely.
  return LogTime{year, month, day, hour, minute, second, true, 60};
}

std::string Compose(RunFacts facts, const LogTime& time, const char* computer) {
  facts.time = time;
  facts.computer = computer;
  char line[LogLineCapacity];
  // Bytes ComposeLogLine does not write stay 'Z', not zero. strlen then agrees with the returned
  // length only if the function puts its terminator exactly where the length says.
  std::memset(line, 'Z', sizeof line);
  const int length = ComposeLogLine(facts, line);
  EXPECT_EQ(length, static_cast<int>(std::strlen(line))) << "the length returned is the line's";
  return line;
}

// A run of control characters inside a field becomes one blank, and a run at the end leaves none.
// So this text composes as "Service Pack 2".
char service_pack_with_controls[LongestServicePack] = "Service\tPack\r\n2\r\n";
// Leading and trailing blanks are ordinary characters and stay as they are; only control
// characters are blanked.
char service_pack_win98[LongestServicePack] = " A ";
// 127 letters, then a run of control characters that the field's limit cuts
// and a letter after it; no NUL.
constexpr auto ServicePackRunAtLimit = [] {
  // LongestServicePack + 2 characters and no NUL: "s" up to index LongestServicePack - 2, then
  // "\r\n", then "s". The limit keeps the first LongestServicePack characters, so the run is cut
  // after its "\r" and the field ends in the 127th "s".
  std::array<char, LongestServicePack + 2> text{};
  text.fill('s');
  text[LongestServicePack - 1] = '\r';
  text[LongestServicePack] = '\n';
  return text;
}();

// A message whose run of control characters begins at the limit's last
// character or just before it, with a character after the limit.
const std::string MessageRunAtLimit = std::string(LongestLogMessage - 1, 'm') + "\r\n!";
// LongestLogMessage is 259, as the longest-line test shows. Here "\r" is the 258th character and
// "!" the 259th, both inside the limit, so the run becomes a blank before "!". In
// MessageRunAtLimit, "\r" is the 259th character, so the cut leaves no blank.
const std::string MessageRunBeforeLimit = std::string(LongestLogMessage - 2, 'm') + "\r!";
const std::string MessageOfControls = "\r\n\t\r\n";

// A run's facts and the line they make after its time: Windows 2000 SP1 on
// PC01 unless a row says otherwise.
struct LineCase {
  const char* name;
  RunOutcome outcome;
  std::string line;  // after the time and its tab
  const char* message = "";
  const char* computer = "PC01";
  // When false, the platform, version and service pack fields stay empty whatever the other
  // numbers hold; platform_not_learnt sets them to 7 to show this.
  bool platform_known = true;
  std::uint32_t platform_id = 2;
  std::uint32_t major = 5;
  std::uint32_t minor = 0;
  const char* service_pack = service_pack_1;
};
void PrintTo(const LineCase& c, std::ostream* out) {
  *out << c.name;
}

class ComposeTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(ComposeTable, EightTabSeparatedFieldsAndALineEnd) {
  const LineCase& c = GetParam();
  // Designated initializers in member order; time and computer are left to Compose.
  const RunFacts facts{.platform_known = c.platform_known,
                       .platform_id = c.platform_id,
                       .major_version = c.major,
                       .minor_version = c.minor,
                       .service_pack = c.service_pack,
                       .outcome = c.outcome,
                       .message = c.message};
  const std::string line = Compose(facts, Time(2026, 12, 3, 7, 5, 9), c.computer);
  EXPECT_EQ(line, "2026-12-03T07:05:09+01:00\t" + c.line);
  // Seven tabs mean eight fields, which holds only if every tab inside a text was blanked.
  EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 7) << line;
  // The first CR or LF is the final "\r", so no line break from a text survived.
  EXPECT_EQ(line.find_first_of("\r\n"), line.size() - 2) << "one line end, at the end";
}

const LineCase LineCases[] = {
    {.name = "created",
     .outcome = RunOutcome::Created,
     .line = "PC01\t2\t5.0\tService Pack 1\tcreated\t0\t\r\n"},
    {.name = "present",
     .outcome = RunOutcome::Present,
     .line = "PC01\t2\t5.0\tService Pack 1\tpresent\t0\t\r\n"},
    {.name = "completed",
     .outcome = RunOutcome::Completed,
     .line = "PC01\t2\t5.0\tService Pack 1\tcompleted\t0\tpartial catalog of 8192 "
             "bytes completed\r\n",
     .message = "partial catalog of 8192 bytes completed"},
    {.name = "audit_missing",
     .outcome = RunOutcome::Missing,
     .line = "PC01\t2\t5.0\tService Pack 1\tmissing\t2\tcatalog file missing\r\n",
     .message = "catalog file missing"},
    {.name = "usage_asked",
     .outcome = RunOutcome::UsageAsked,
     .line = "PC03\t\t\t\tusage\t0\t\r\n",
     .computer = "PC03",
     .platform_known = false},
    {.name = "error_text_line_breaks_as_blanks",
     .outcome = RunOutcome::Error,
     .line = "PC02\t2\t5.0\tService Pack 1\terror\t1\tCreateFile: The system cannot "
             "find the path specified.\r\n",
     .message = "CreateFile: The system cannot find\r\nthe path specified.\r\n",
     .computer = "PC02"},
    {.name = "not_target_keeps_blanks_of_the_text",
     .outcome = RunOutcome::NotTarget,
     .line = "W98\t1\t4.10\t A \tnot-target\t1\tPlatformId = 1 Version = 4.10 "
             "szCSDVersion =  A \r\n",
     .message = "PlatformId = 1\r\nVersion = 4.10\r\nszCSDVersion =  A ",
     .computer = "W98",
     .platform_id = 1,
     .major = 4,
     .minor = 10,
     .service_pack = service_pack_win98},
    {.name = "controls_inside_a_field",
     .outcome = RunOutcome::NotTarget,
     .line = "A B\t2\t5.0\tService Pack 2\tnot-target\t1\t\r\n",
     .computer = "A\tB",
     .service_pack = service_pack_with_controls},
    // DEL is blanked as the control characters below 0x20 are.
    {.name = "a_del_inside_a_field_is_a_blank",
     .outcome = RunOutcome::Error,
     .line = "PC 01\t2\t5.0\tService Pack 1\terror\t1\tAccess is denied\r\n",
     .message = "Access\x7Fis denied\x7F",
     .computer = "PC\x7F"
                 "01"},
    {.name = "a_text_of_controls_only_is_empty",
     .outcome = RunOutcome::Error,
     .line = "PC01\t2\t5.0\tService Pack 1\terror\t1\t\r\n",
     .message = MessageOfControls.c_str()},
    // A run cut off by the limit, or ending the text, leaves no blank: the
    // field ends in the character before it.
    {.name = "a_run_at_the_message_limit_leaves_no_blank",
     .outcome = RunOutcome::Error,
     .line = "PC01\t2\t5.0\tService Pack 1\terror\t1\t" + std::string(LongestLogMessage - 1, 'm') +
             "\r\n",
     .message = MessageRunAtLimit.c_str()},
    {.name = "a_run_before_the_message_limit_is_a_blank",
     .outcome = RunOutcome::Error,
     .line = "PC01\t2\t5.0\tService Pack 1\terror\t1\t" + std::string(LongestLogMessage - 2, 'm') +
             " !\r\n",
     .message = MessageRunBeforeLimit.c_str()},
    {.name = "a_run_at_the_computer_name_limit_leaves_no_blank",
     .outcome = RunOutcome::Present,
     .line = "ABCDEFGHIJKLMN\t2\t5.0\tService Pack 1\tpresent\t0\t\r\n",
     .computer = "ABCDEFGHIJKLMN\t\tO"},
    {.name = "a_run_at_the_service_pack_limit_leaves_no_blank",
     .outcome = RunOutcome::Present,
     .line = "PC01\t2\t5.0\t" + std::string(LongestServicePack - 1, 's') + "\tpresent\t0\t\r\n",
     .service_pack = ServicePackRunAtLimit.data()},
    {.name = "platform_not_learnt",
     .outcome = RunOutcome::UsageError,
     .line = "PC03\t\t\t\tusage\t1\tNot understood: /x\r\n",
     .message = "Not understood: /x",
     .computer = "PC03",
     .platform_known = false,
     .platform_id = 7,
     .major = 7,
     .minor = 7},
    {.name = "no_computer_name_no_message",
     .outcome = RunOutcome::Error,
     .line = "\t4294967295\t4294967295.0\tService Pack 1\terror\t1\t\r\n",
     .message = nullptr,
     .computer = "",
     .platform_id = 0xFFFFFFFF,
     .major = 0xFFFFFFFF},
};

INSTANTIATE_TEST_SUITE_P(Table, ComposeTable, ::testing::ValuesIn(LineCases), CaseName());

TEST(ComposeLogLine, TimeIsZeroPaddedIso8601) {
  const RunFacts present{.outcome = RunOutcome::Present};
  // The year is padded to four digits: 987 becomes "0987". The prefix is 25 characters and a tab;
  // without an offset it is 19 characters and a tab.
  EXPECT_EQ(Compose(present, Time(987, 1, 2, 0, 0, 0), "X").substr(0, 26),
            "0987-01-02T00:00:00+01:00\t");
  EXPECT_EQ(Compose(present, Time(2099, 12, 31, 23, 59, 59), "X").substr(0, 26),
            "2099-12-31T23:59:59+01:00\t");
  EXPECT_EQ(Compose(present, LogTime{2026, 12, 13, 18, 20, 48, true, -150}, "X").substr(0, 26),
            "2026-12-13T18:20:48-02:30\t");
  EXPECT_EQ(Compose(present, LogTime{2026, 12, 13, 18, 20, 48, false, 60}, "X").substr(0, 20),
            "2026-12-13T18:20:48\t");
}

TEST(ComposeLogLine, LongestFieldsFitAndAreCut) {
  // The full array with no NUL, so the service pack field is bounded by its limit alone.
  char service_pack_full[LongestServicePack];  // no NUL
  std::fill(std::begin(service_pack_full), std::end(service_pack_full), 's');
  const std::string message(400, 'm');
  const std::string computer(100, 'c');
  const std::string line = Compose(RunFacts{.platform_known = true,
                                            .platform_id = 0xFFFFFFFF,
                                            .major_version = 0xFFFFFFFF,
                                            .minor_version = 0xFFFFFFFF,
                                            .service_pack = service_pack_full,
                                            .outcome = RunOutcome::NotTarget,
                                            .message = message.c_str()},
                                   Time(2026, 1, 1, 1, 1, 1), computer.c_str());
  EXPECT_EQ(line, "2026-01-01T01:01:01+01:00\t" + std::string(15, 'c') +
                      "\t4294967295\t4294967295.4294967295\t" + std::string(128, 's') +
                      "\tnot-target\t1\t" + std::string(259, 'm') + "\r\n");
  // Every field at its widest: 15 computer characters, 10-digit numbers, 128 service pack and 259
  // message characters. This length is LongestLogLine.
  EXPECT_EQ(line.size(), static_cast<std::size_t>(LongestLogLine)) << "the longest line";
}

}  // namespace
}  // namespace log_format
