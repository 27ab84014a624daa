// The lines that tests write through tool_log_line.h are the tool's own: the
// whole tool run on the simulated Windows, quiet and logging, writes for each
// outcome the line that ToolLogLine writes from the outcome and the message
// named there, or from its defaults.

#include "log_format/tool_log_line.h"

#include <gtest/gtest.h>

#include <string>

#include "image/image_checksum.h"
#include "simulated_run.h"
#include "test_case_name.h"

namespace log_format {
namespace {

// One whole-tool run: prepare sets up the simulated machine, options come before the fixed /quiet
// and /log options, and outcome gives both the expected exit status and the line's outcome word.
struct ToolCase {
  const char* name;
  void (*prepare)(const std::filesystem::path& catalog);
  const char* options;
  RunOutcome outcome;
  std::optional<std::string> message;  // none: the helper's default for the outcome
};
void PrintTo(const ToolCase& c, std::ostream* out) {
  *out << c.name;
}

void Nothing(const std::filesystem::path&) {}
// Writes the first PartialCatalogBytes bytes of the image; the default Completed and Partial
// messages name that same count, so the two must stay equal.
void Part(const std::filesystem::path& catalog) {
  std::ofstream(catalog, std::ios::binary) << ImagePrefix(PartialCatalogBytes);
}
// A file that is no prefix of the image, which the run reports as present.
void ForeignFile(const std::filesystem::path& catalog) {
  std::ofstream(catalog) << "kept by hand";
}
// Removes the catalog's folder, so opening the catalog fails with the path-not-found text that
// case names.
void NoRegistration(const std::filesystem::path& catalog) {
  std::filesystem::remove(catalog.parent_path());
}
// The helper's default platform for NotTarget is also Service Pack 2, so the not-target message
// matches without the case naming it.
void ServicePack2(const std::filesystem::path&) {
  sim::SetVersion(VER_PLATFORM_WIN32_NT, 5, 0, "Service Pack 2");
}
void AccessDenied(const std::filesystem::path&) {
  sim::FailCall(sim::Call::CreateFileA, 1, ERROR_ACCESS_DENIED);
}
void InvalidName(const std::filesystem::path&) {
  sim::FailCall(sim::Call::CreateFileA, 1, ERROR_INVALID_NAME);
}
void DiskFull(const std::filesystem::path&) {
  sim::LimitWrite(4096, ERROR_DISK_FULL);
}
void SharingViolation(const std::filesystem::path&) {
  sim::FailCall(sim::Call::MoveFileExA, 1, ERROR_SHARING_VIOLATION);
}
// Flips one bit of the image but hands over the unchanged image's checksum, so the two disagree
// and the run ends in the damaged-image error.
void DamagedImageByte(const std::filesystem::path&) {
  CatalogImage image = DefaultCatalogImage;
  image[0] ^= 0x01;
  sim::SetBuiltInImage(image, DefaultCatalogImageChecksum);
}

// Rows with {} take the helper's default message; audit_present names its message because the
// helper's default for Present is the empty one the repair run writes, and every error row but
// access_denied names its own call's or image's text.
const ToolCase ToolCases[] = {
    {"created", Nothing, "", RunOutcome::Created, {}},
    {"completed", Part, "", RunOutcome::Completed, {}},
    {"present", ForeignFile, "", RunOutcome::Present, {}},
    {"audit_missing", Nothing, "/verify", RunOutcome::Missing, {}},
    {"audit_partial", Part, "/verify", RunOutcome::Partial, {}},
    {"audit_present", ForeignFile, "/verify", RunOutcome::Present, CatalogFilePresent},
    {"not_target", ServicePack2, "", RunOutcome::NotTarget, {}},
    {"access_denied", AccessDenied, "", RunOutcome::Error, {}},
    {"no_registration_folder", NoRegistration, "", RunOutcome::Error, CreateFilePathNotFound},
    {"invalid_name", InvalidName, "", RunOutcome::Error, CreateFileInvalidName},
    {"disk_full", DiskFull, "", RunOutcome::Error, WriteFileDiskFull},
    {"sharing_violation", SharingViolation, "", RunOutcome::Error, MoveFileExSharingViolation},
    {"damaged_image", DamagedImageByte, "", RunOutcome::Error, DamagedImage},
    {"not_understood", Nothing, "/x", RunOutcome::UsageError, {}},
    {"usage_asked", Nothing, "/?", RunOutcome::UsageAsked, {}},
};

class ToolLine : public SimulatedRun, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(ToolLine, IsTheLineTheToolWrites) {
  const ToolCase& c = GetParam();
  std::filesystem::create_directories(sim::HostPath("C:\\logs"));
  c.prepare(CatalogPath());
  // Built as a std::string so that data() gives the writable char buffer WinMain takes.
  std::string command_line = std::string(c.options) + " /quiet /log:C:\\logs\\catalog.log";
  EXPECT_EQ(WinMain(nullptr, nullptr, command_line.data(), 10), ExitStatusOf(c.outcome));
  // The simulated Windows' clock, zone and computer name.
  EXPECT_EQ(AsText(ReadHostFile(sim::HostPath("C:\\logs\\catalog.log"))),
            ToolLogLine("2026-12-03T07:05:09+00:00", "SIMULATED", c.outcome, c.message));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ToolLine, ::testing::ValuesIn(ToolCases), CaseName());

// A time the tool cannot write is refused, not written as another.
TEST(ToolLogLineTime, IsWrittenAsGivenOrRefused) {
  EXPECT_TRUE(ToolLogLine("2026-12-13T22:50:48+05:30", "PC-1", RunOutcome::Created)
                  .starts_with("2026-12-13T22:50:48+05:30\tPC-1\t"));
  EXPECT_TRUE(ToolLogLine("2026-12-13T17:20:48", "PC-1", RunOutcome::Created)
                  .starts_with("2026-12-13T17:20:48\tPC-1\t"));
  // Each is refused because ParseLogTime rejects it or ComposeLogTime would write it back as a
  // different text.
  for (const char* time : {"2026-02-30T10:00:00", "2026-12-13T17:20:48Z",
                           "2026-12-13T17:20:48-00:00", "2026-12-13 17:20:48", ""}) {
    EXPECT_THROW(ToolLogLine(time, "PC-1", RunOutcome::Created), std::invalid_argument) << time;
  }
}

TEST(ToolLogLineField, ReplacesOneFieldAndKeepsTheLineEnd) {
  const std::string line = ToolLogLine("2026-12-13T17:20:48", "PC-1", RunOutcome::Created);
  EXPECT_EQ(WithField(line, StatusField, "1"),
            "2026-12-13T17:20:48\tPC-1\t2\t5.0\tService Pack 1\tcreated\t1\t\r\n");
  // The time is field 0, so WithField's search loop does not run and the replacement starts at the
  // first byte; with no line end going in, none comes out.
  EXPECT_EQ(WithField(WithoutLineEnd(line), TimeField, "x"),
            "x\tPC-1\t2\t5.0\tService Pack 1\tcreated\t0\t");
  // The message is the last field: no tab follows it, so its end is the text's size, and the line
  // end is appended after the new text.
  EXPECT_EQ(WithField(line, MessageField, "m"),
            "2026-12-13T17:20:48\tPC-1\t2\t5.0\tService Pack 1\tcreated\t0\tm\r\n");
}

}  // namespace
}  // namespace log_format
