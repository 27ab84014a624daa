// The table of the tool's texts (restore/tool_texts.h) covers what the tool
// shows and logs: in runs that reach each kind of text, every box's caption is
// a caption of the table (an audit's is the catalog path), and every box's
// text and log message begins with a row of it; a "Log" box's failure, on its
// last line, with a call's name. The fault sweep (fault_sweep_test.cpp) checks
// the same of the "Error" box of each failed call.

#include <string>
#include <vector>

#include "image/image_checksum.h"
#include "log_format/log_line.h"
#include "simulated_run.h"
#include "tool_text_fixed_part.h"

namespace {

struct TextCase {
  const char* name;
  void (*prepare)(const std::filesystem::path& catalog);
  std::string command_line;
  ToolText row;  // a text of the run, shown or logged, begins with it
};
void PrintTo(const TextCase& c, std::ostream* out) {
  *out << c.name;
}

constexpr char CatalogFile[] = "C:\\WINNT\\Registration\\R0000000000cd.clb";
const std::string Logged = " /log:C:\\logs\\catalog.log";

void Nothing(const std::filesystem::path&) {}
void Present(const std::filesystem::path& catalog) {
  std::ofstream{catalog} << "present";
}
void Residue(const std::filesystem::path& catalog) {
  std::ofstream(catalog, std::ios::binary) << ImagePrefix(100, 200);
}
void ServicePack2(const std::filesystem::path&) {
  sim::SetVersion(VER_PLATFORM_WIN32_NT, 5, 0, "Service Pack 2");
}
void DamagedImage(const std::filesystem::path&) {
  sim::SetBuiltInImage(DefaultCatalogImage, DefaultCatalogImageChecksum ^ 1);
}
void NoRegistration(const std::filesystem::path& catalog) {
  std::filesystem::remove(catalog.parent_path());
}
void NoComputerName(const std::filesystem::path&) {
  sim::FailCall(sim::Call::GetComputerNameA, 1, ERROR_ACCESS_DENIED);
}
void LogEndUnknown(const std::filesystem::path& catalog) {
  Present(catalog);
  sim::FailCall(sim::Call::SetFilePointer, 1, ERROR_ACCESS_DENIED);
}
void LogPartLeft(const std::filesystem::path& catalog) {
  Present(catalog);
  sim::LimitWrite(10, ERROR_DISK_FULL);
  sim::FailCall(sim::Call::SetEndOfFile, 1, ERROR_ACCESS_DENIED);
}

const TextCase TextCases[] = {
    {"usage_asked", Nothing, "/?" + Logged, ToolText::Usage},
    {"not_understood", Nothing, "/force" + Logged, ToolText::NotUnderstood},
    {"no_file_name", Nothing, "/log", ToolText::NoFileName},
    {"name_too_long", Nothing, "/log:" + std::string(300, 'n'), ToolText::NameTooLong},
    {"second_log", Nothing, Logged + Logged, ToolText::SecondLog},
    {"os_version", ServicePack2, Logged, ToolText::OsVersion},
    {"damaged_image", DamagedImage, Logged, ToolText::DamagedImage},
    {"no_registration_folder", NoRegistration, Logged, ToolText::CreateFileFailed},
    {"audit_present", Present, "/verify" + Logged, ToolText::CatalogFilePresent},
    {"audit_missing", Nothing, "/verify" + Logged, ToolText::CatalogFileMissing},
    {"audit_partial", Residue, "/verify" + Logged, ToolText::PartialCatalog},
    {"completed", Residue, Logged, ToolText::PartialCatalogCompleted},
    {"log_folder_missing", Present, "/log:C:\\none\\catalog.log", ToolText::LogNotWritten},
    {"log_without_computer_name", NoComputerName, "/log:C:\\logs\\",
     ToolText::GetComputerNameFailed},
    {"log_end_unknown", LogEndUnknown, Logged, ToolText::SetFilePointerFailed},
    {"log_part_left", LogPartLeft, Logged, ToolText::LogPartLeft},
};

class ToolTextsTest : public LoggedRun, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ToolTextsTest, EveryCaptionAndTextComesFromTheTable) {
  const TextCase& c = GetParam();
  c.prepare(CatalogPath());
  RunWith(c.command_line);

  std::vector<std::string> texts;
  bool log_written = std::filesystem::exists(sim::HostPath(LogPath));
  for (const sim::MessageBoxShown& box : sim::MessageBoxes()) {
    EXPECT_TRUE(IsToolCaption(box.caption) || box.caption == CatalogFile) << box.caption;
    texts.push_back(box.text);
    if (box.caption == TextOf(ToolText::LogCaption)) {
      log_written = false;
      // The sentence, the log's name, then the failure.
      const std::size_t name_end = box.text.find("\r\n", box.text.find("\r\n") + 2);
      ASSERT_NE(name_end, std::string::npos) << box.text;
      texts.push_back(box.text.substr(name_end + 2));
    }
  }
  if (log_written) {
    const std::vector<std::string> fields = LogFields(LogPath);
    ASSERT_EQ(fields.size(), std::size_t{log_format::LogFieldCount});
    if (!fields[log_format::MessageField].empty())
      texts.push_back(fields[log_format::MessageField]);
  }

  bool row_seen = false;
  for (const std::string& text : texts) {
    EXPECT_TRUE(BeginsWithAToolText(text)) << "no row of the table begins " << text;
    row_seen = row_seen || BeginsWith(text, ToolTexts[static_cast<int>(c.row)]);
  }
  EXPECT_TRUE(row_seen) << "no text begins with " << FixedPart(ToolTexts[static_cast<int>(c.row)]);
}

INSTANTIATE_TEST_SUITE_P(Runs, ToolTextsTest, ::testing::ValuesIn(TextCases), CaseName());

}  // namespace
