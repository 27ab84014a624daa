/*
 * Checks how a failed system call becomes a report. ReportApiFailure looks the error code up with
 * FormatMessageA, builds the message with wsprintfA and frees the looked-up text with LocalFree.
 * The Report helper checks what every report shares before each test checks its message. The cases
 * cover the lookup's arguments and call order, texts with insert sequences, codes without a system
 * text, and texts too long for the message buffer.
 */
#include "restore/api_failure.h"

#include <string>
#include <vector>

#include "simulated_run.h"

namespace {

using ReportTest = SimulatedRun;

// The failure's report: the run's outcome is an error, the "Error" box shows
// the text that the log gets, and nothing is shown yet.
RunReport Report(LPCSTR api_name, DWORD error_code) {
  // These checks are EXPECTs, not ASSERTs, so a failing check is recorded and the report is still
  // returned for the caller's own checks.
  RunReport report;
  EXPECT_EQ(ReportApiFailure({api_name, error_code}, report), RunOutcome::Error);
  EXPECT_STREQ(report.caption, "Error");
  EXPECT_EQ(report.icon, 0x10u);
  // STREQ compares contents, so the box may hold its own copy of the message.
  EXPECT_STREQ(report.box_text, report.message);
  EXPECT_TRUE(sim::MessageBoxes().empty());
  return report;
}

TEST_F(ReportTest, ShowsTheNameAndTheSystemTextAsDeliveredAndReleasesItOnceCopied) {
  EXPECT_STREQ(Report("CreateFile", ERROR_FILE_EXISTS).message, "CreateFile: The file exists.\r\n");

  // Exactly one lookup is made, with no second try for the same code.
  ASSERT_EQ(sim::FormatMessageCalls().size(), 1u);
  const sim::FormatMessageArguments& lookup = sim::FormatMessageCalls().front();
  EXPECT_EQ(lookup.flags, 0x1300u);  // from the system, allocated, inserts left as they stand
  EXPECT_FALSE(lookup.source);
  EXPECT_EQ(lookup.message_id, ERROR_FILE_EXISTS);
  EXPECT_EQ(lookup.language_id, 0x400u);
  EXPECT_EQ(lookup.size, 0u);
  // No argument array is passed, which is why the insert sequences below come out unfilled.
  EXPECT_FALSE(lookup.arguments);

  // Released once, right after it was copied into the message.
  using sim::Call;
  EXPECT_EQ(sim::Calls(),
            (std::vector<Call>{Call::FormatMessageA, Call::wsprintfA, Call::LocalFree}));
}

TEST_F(ReportTest, CodeZeroIsLookedUpLikeAnyOther) {
  EXPECT_STREQ(Report("WriteFile", 0).message,
               "WriteFile: The operation completed successfully.\r\n");
}

// System texts with insert sequences: shown with their %1, %2 as they stand,
// never filled from arguments that were not passed.
struct InsertCase {
  const char* name;
  const char* api_name;
  DWORD code;
  std::string system_text{};  // empty: the built-in text
  std::string text;
};
void PrintTo(const InsertCase& c, std::ostream* out) {
  *out << c.name;
}

// For inserts_beyond_the_room_cut, "MoveFileEx: " (12) plus 243 m's plus " %1 " (4) makes 259
// characters, the same total as the long-text cases below. The cut therefore falls after "%1 " and
// drops "%2".
const InsertCase InsertCases[] = {
    {.name = "wrong_disk",
     .api_name = "WriteFile",
     .code = ERROR_WRONG_DISK,
     .text = "WriteFile: The wrong diskette is in the drive.\r\n"
             "Insert %2 (Volume Serial Number: %3) into drive %1.\r\n"},
    {.name = "insert_first",
     .api_name = "CreateFile",
     .code = 193,
     .system_text = "%1 is not a valid Win32 application.\r\n",
     .text = "CreateFile: %1 is not a valid Win32 application.\r\n"},
    {.name = "inserts_beyond_the_room_cut",
     .api_name = "MoveFileEx",
     .code = ERROR_MR_MID_NOT_FOUND,
     .system_text = std::string(243, 'm') + " %1 %2",
     .text = "MoveFileEx: " + std::string(243, 'm') + " %1 "},
};

class InsertTextTest : public SimulatedRun, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(InsertTextTest, IsShownAsItStands) {
  const InsertCase& c = GetParam();
  // Set before Report, so the simulated FormatMessageA returns this text for the code instead of
  // its built-in one.
  if (!c.system_text.empty()) sim::SetMessageText(c.code, c.system_text);
  EXPECT_EQ(Report(c.api_name, c.code).message, c.text);
  // Zero reads of absent arguments means %1 and %2 stayed literal and were not expanded.
  EXPECT_EQ(sim::MissingArgumentReads(), 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, InsertTextTest, ::testing::ValuesIn(InsertCases), CaseName());

struct NoTextCase {
  const char* name;
  DWORD code;
  bool lookup_fails = false;
  const char* text;
};
void PrintTo(const NoTextCase& c, std::ostream* out) {
  *out << c.name;
}

class NoSystemTextTest : public SimulatedRun, public ::testing::WithParamInterface<NoTextCase> {};

TEST_P(NoSystemTextTest, NamesTheCodeAndReleasesNothing) {
  // Makes FormatMessageA fail with ERROR_NOT_ENOUGH_MEMORY, so even a known code like
  // ERROR_FILE_EXISTS falls back to its decimal number, 80.
  if (GetParam().lookup_fails) sim::FailCall(sim::Call::FormatMessageA, 1, ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_STREQ(Report("CreateFile", GetParam().code).message, GetParam().text);
  EXPECT_EQ(sim::CallCount(sim::Call::LocalFree), 0);
}

// 0xC0000005 is printed as the unsigned decimal 3221225477, not as a negative number.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoSystemTextTest,
    ::testing::Values(
        NoTextCase{.name = "unknown_code", .code = 1234, .text = "CreateFile: error 1234"},
        NoTextCase{.name = "high_code", .code = 0xC0000005, .text = "CreateFile: error 3221225477"},
        NoTextCase{.name = "lookup_fails",
                   .code = ERROR_FILE_EXISTS,
                   .lookup_fails = true,
                   .text = "CreateFile: error 80"}),
    CaseName());

struct LongTextCase {
  const char* name;  // of the failed call
  std::size_t room;  // characters of system text that fit beside the name
};
void PrintTo(const LongTextCase& c, std::ostream* out) {
  *out << c.name;
}

class LongSystemTextTest : public SimulatedRun,
                           public ::testing::WithParamInterface<LongTextCase> {};

TEST_P(LongSystemTextTest, IsCutToFitTheBoxBuffer) {
  const std::string prefix = std::string(GetParam().name) + ": ";
  const std::size_t room = GetParam().room;
  // A text exactly at the room, one over it, and far over it must all give the same cut message.
  for (const std::size_t length : {room, room + 1, std::size_t{1000}}) {
    sim::Reset(root);
    sim::SetMessageText(ERROR_ACCESS_DENIED, std::string(length, 'a'));
    EXPECT_EQ(Report(GetParam().name, ERROR_ACCESS_DENIED).message, prefix + std::string(room, 'a'))
        << "system text of " << length << " characters";
    // The looked-up text is freed even when it was cut.
    EXPECT_EQ(sim::LiveAllocations(), 0);
  }
}

// Each name plus ": " plus its room makes 259 characters (12+2+245, 10+2+247, 9+2+248), so the
// limit applies to the whole message, not to the system text alone.
INSTANTIATE_TEST_SUITE_P(Names, LongSystemTextTest,
                         ::testing::Values(LongTextCase{.name = "GetVersionEx", .room = 245},
                                           LongTextCase{.name = "CreateFile", .room = 247},
                                           LongTextCase{.name = "WriteFile", .room = 248}),
                         CaseName());

}  // namespace
