#include "restore/api_failure.h"

#include <algorithm>
#include <string>

#include "simulated_run.h"

namespace {

using ReportTest = SimulatedRun;

// Reports the failure; the run's outcome is an error, and the log gets the
// text the box shows.
void Report(LPCSTR api_name, DWORD error_code) {
  Message message;
  EXPECT_EQ(ReportApiFailure(api_name, error_code, message), RunOutcome::Error);
  if (!sim::MessageBoxes().empty()) {
    EXPECT_EQ(message, sim::MessageBoxes().back().text);
  }
}

std::ptrdiff_t FirstIndex(sim::Call call) {
  const auto& calls = sim::Calls();
  return std::find(calls.begin(), calls.end(), call) - calls.begin();
}

TEST_F(ReportTest, ShowsTheNameAndTheSystemTextAsDeliveredThenReleasesIt) {
  Report("CreateFile", ERROR_FILE_EXISTS);

  const sim::MessageBoxShown box = OnlyBox();
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_EQ(box.caption, "Error");
  EXPECT_EQ(box.text, "CreateFile: The file exists.\r\n");
  EXPECT_EQ(box.type, 0x10u);

  ASSERT_EQ(sim::FormatMessageCalls().size(), 1u);
  const sim::FormatMessageArguments& lookup = sim::FormatMessageCalls().front();
  EXPECT_EQ(lookup.flags, 0x1300u);  // from the system, allocated, inserts left as they stand
  EXPECT_FALSE(lookup.source);
  EXPECT_EQ(lookup.message_id, ERROR_FILE_EXISTS);
  EXPECT_EQ(lookup.language_id, 0x400u);
  EXPECT_EQ(lookup.size, 0u);
  EXPECT_FALSE(lookup.arguments);

  // Released once, after the box was dismissed.
  EXPECT_EQ(sim::CallCount(sim::Call::LocalFree), 1);
  EXPECT_GT(FirstIndex(sim::Call::LocalFree), FirstIndex(sim::Call::MessageBoxA));
}

TEST_F(ReportTest, CodeZeroIsLookedUpLikeAnyOther) {
  Report("WriteFile", 0);
  EXPECT_EQ(OnlyBox().text, "WriteFile: The operation completed successfully.\r\n");
}

// System texts with insert sequences: shown with their %1, %2 as they stand,
// never filled from arguments that were not passed.
struct InsertCase {
  const char* name;
  const char* api_name;
  DWORD code;
  std::string system_text;  // empty: the built-in text
  std::string text;
};
void PrintTo(const InsertCase& c, std::ostream* out) {
  *out << c.name;
}

const InsertCase InsertCases[] = {
    {.name = "wrong_disk",
     .api_name = "WriteFile",
     .code = ERROR_WRONG_DISK,
     .system_text = "",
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
  if (!c.system_text.empty()) sim::SetMessageText(c.code, c.system_text);
  Report(c.api_name, c.code);
  EXPECT_EQ(OnlyBox().caption, "Error");
  EXPECT_EQ(OnlyBox().text, c.text);
  EXPECT_EQ(sim::MissingArgumentReads(), 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, InsertTextTest, ::testing::ValuesIn(InsertCases), CaseName());

struct NoTextCase {
  const char* name;
  DWORD code;
  bool lookup_fails;
  const char* text;
};
void PrintTo(const NoTextCase& c, std::ostream* out) {
  *out << c.name;
}

class NoSystemTextTest : public SimulatedRun, public ::testing::WithParamInterface<NoTextCase> {};

TEST_P(NoSystemTextTest, NamesTheCodeAndReleasesNothing) {
  if (GetParam().lookup_fails) sim::FailCall(sim::Call::FormatMessageA, 1, ERROR_NOT_ENOUGH_MEMORY);
  Report("CreateFile", GetParam().code);
  EXPECT_EQ(OnlyBox().text, GetParam().text);
  EXPECT_EQ(OnlyBox().caption, "Error");
  EXPECT_EQ(sim::CallCount(sim::Call::LocalFree), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoSystemTextTest,
                         ::testing::Values(NoTextCase{.name = "unknown_code",
                                                      .code = 1234,
                                                      .lookup_fails = false,
                                                      .text = "CreateFile: error 1234"},
                                           NoTextCase{.name = "high_code",
                                                      .code = 0xC0000005,
                                                      .lookup_fails = false,
                                                      .text = "CreateFile: error 3221225477"},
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
  for (const std::size_t length : {room, room + 1, std::size_t{1000}}) {
    sim::Reset(root);
    sim::SetMessageText(ERROR_ACCESS_DENIED, std::string(length, 'a'));
    Report(GetParam().name, ERROR_ACCESS_DENIED);
    EXPECT_EQ(OnlyBox().text, prefix + std::string(room, 'a'))
        << "system text of " << length << " characters";
    EXPECT_EQ(sim::LiveAllocations(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Names, LongSystemTextTest,
                         ::testing::Values(LongTextCase{.name = "GetVersionEx", .room = 245},
                                           LongTextCase{.name = "CreateFile", .room = 247},
                                           LongTextCase{.name = "WriteFile", .room = 248}),
                         CaseName());

}  // namespace
