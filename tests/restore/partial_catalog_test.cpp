// What is at the catalog path decides the run: a residue of an interrupted
// write of the image (its first bytes, then only zeros, no longer than it) is
// completed; anything else is left alone, byte for byte. Each row checks the
// status, the outcome and message that the log gets, what is at the catalog
// path and what is in the Registration folder after the run.

#include <algorithm>
#include <string>
#include <vector>

#include "simulated_run.h"

namespace {

constexpr char CatalogFile[] = "C:\\WINNT\\Registration\\R0000000000cd.clb";
constexpr char LogPath[] = "C:\\logs\\run.log";
constexpr std::size_t ImageSize = DefaultCatalogImageSize;

// A byte other than c, and never zero: a change that no residue can hold.
char Changed(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return static_cast<char>(byte == 0xFF ? 1 : byte + 1);
}

std::string WithByte(std::string bytes, std::size_t at, char value) {
  bytes[at] = value;
  return bytes;
}

std::string WithChangedByte(std::string bytes, std::size_t at) {
  return WithByte(bytes, at, Changed(bytes[at]));
}

// The first byte of the image at or after `from` that is not zero: set to
// zero, it makes an edit in place, with image bytes after it.
std::size_t NonZeroImageByte(std::size_t from) {
  while (DefaultCatalogImage[from] == 0) ++from;
  return from;
}

enum class Kind { File, Directory, HeldElsewhere, AccessDenied };

// A row names what it expects to differ from a file left alone without a
// word in the log.
struct CatalogCase {
  const char* name;
  Kind kind = Kind::File;
  std::string content{};            // of the file put at the catalog path
  const char* outcome = "present";  // or "completed"
  const char* message = "";         // what the log line says
};
void PrintTo(const CatalogCase& c, std::ostream* out) {
  *out << c.name;
}

const std::string Image = ImagePrefix(ImageSize);

const CatalogCase CatalogCases[] = {
    // Residues: completed.
    {.name = "empty",
     .content = "",
     .outcome = "completed",
     .message = "partial catalog of 0 bytes completed"},
    {.name = "first_byte",
     .content = ImagePrefix(1),
     .outcome = "completed",
     .message = "partial catalog of 1 bytes completed"},
    {.name = "prefix_512",
     .content = ImagePrefix(512),
     .outcome = "completed",
     .message = "partial catalog of 512 bytes completed"},
    {.name = "prefix_8192",
     .content = ImagePrefix(8192),
     .outcome = "completed",
     .message = "partial catalog of 8192 bytes completed"},
    {.name = "all_but_the_last_byte",
     .content = ImagePrefix(ImageSize - 1),
     .outcome = "completed",
     .message = "partial catalog of 15299 bytes completed"},
    {.name = "zeros_of_the_image_length",
     .content = std::string(ImageSize, '\0'),
     .outcome = "completed",
     .message = "partial catalog of 15300 bytes completed"},
    {.name = "prefix_then_zeros",
     .content = ImagePrefix(4096, 12000),
     .outcome = "completed",
     .message = "partial catalog of 12000 bytes completed"},
    {.name = "prefix_then_zeros_to_the_image_length",
     .content = ImagePrefix(8192, ImageSize),
     .outcome = "completed",
     .message = "partial catalog of 15300 bytes completed"},
    // Anything else: left alone.
    {.name = "prefix_changed_at_its_start", .content = WithChangedByte(ImagePrefix(8192), 0)},
    {.name = "prefix_changed_in_its_middle", .content = WithChangedByte(ImagePrefix(8192), 4096)},
    {.name = "prefix_changed_at_its_end", .content = WithChangedByte(ImagePrefix(8192), 8191)},
    {.name = "whole_image", .content = Image},
    {.name = "whole_image_with_a_byte_set_to_zero",
     .content = WithByte(Image, NonZeroImageByte(ImageSize / 2), '\0')},
    {.name = "zeros_then_image_bytes", .content = std::string(4096, '\0') + Image.substr(4096)},
    {.name = "image_plus_one_byte", .content = Image + '\0'},
    // A residue's shape up to the image's length, then more: longer than any
    // residue, whatever follows (the file is read to its end, not to the
    // image's length).
    {.name = "prefix_then_zeros_one_byte_past_the_image_length",
     .content = ImagePrefix(8192, ImageSize + 1)},
    {.name = "prefix_then_zeros_past_the_image_length",
     .content = ImagePrefix(8192, 2 * ImageSize)},
    {.name = "prefix_then_zeros_then_other_data_past_the_image_length",
     .content = ImagePrefix(8192, ImageSize) + "another program's data"},
    {.name = "foreign_file", .content = "COM+ catalog kept by hand"},
    {.name = "directory", .kind = Kind::Directory},
    {.name = "held_without_read_sharing", .kind = Kind::HeldElsewhere, .content = ImagePrefix(512)},
    {.name = "access_denied", .kind = Kind::AccessDenied, .content = ImagePrefix(512)},
};

class CatalogTest : public SimulatedRun, public ::testing::WithParamInterface<CatalogCase> {};

TEST_P(CatalogTest, AResidueIsCompletedAndAnythingElseIsLeftAlone) {
  const CatalogCase& c = GetParam();
  std::filesystem::create_directories(sim::HostPath("C:\\logs"));
  if (c.kind == Kind::Directory) {
    std::filesystem::create_directory(CatalogPath());
  } else {
    WriteHostFile(CatalogPath(), c.content);
  }
  if (c.kind == Kind::HeldElsewhere) sim::HoldOpenElsewhere(CatalogFile);
  if (c.kind == Kind::AccessDenied) sim::FailCall(sim::Call::CreateFileA, 1, ERROR_ACCESS_DENIED);
  const bool completed = std::string(c.outcome) == "completed";

  char command_line[] = "/log:C:\\logs\\run.log";
  EXPECT_EQ(WinMain(nullptr, nullptr, command_line, 10), 0);
  EXPECT_TRUE(sim::MessageBoxes().empty());
  const std::vector<std::string> fields = LogFields(LogPath);
  ASSERT_EQ(fields.size(), 8u);
  EXPECT_EQ(fields[5], c.outcome);
  EXPECT_EQ(fields[6], "0");
  EXPECT_EQ(fields[7], c.message);

  if (c.kind == Kind::Directory) {
    EXPECT_TRUE(std::filesystem::is_directory(CatalogPath()));
  } else {
    EXPECT_EQ(AsText(ReadHostFile(CatalogPath())), completed ? Image : c.content);
  }
  EXPECT_EQ(RegistrationListing(), std::vector<std::string>{"R0000000000cd.clb"});
  // Left alone means not written to: no work file was even made.
  EXPECT_EQ(sim::WriteFileCounts().size(), completed ? 2u : 1u) << "the image and the log line";
}

INSTANTIATE_TEST_SUITE_P(Shapes, CatalogTest, ::testing::ValuesIn(CatalogCases), CaseName());

using CompletionTest = SimulatedRun;

// The residue is held with no sharing from its check until the image is on
// the disk, and closed only to be replaced: the rename follows at once.
TEST_F(CompletionTest, TheResidueIsHeldFromItsCheckToTheRenameThatReplacesIt) {
  WriteHostFile(CatalogPath(), ImagePrefix(8192));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ReadHostFile(CatalogPath()), DefaultImage());

  ASSERT_EQ(sim::CreateFileCalls().size(), 2u);
  const sim::CreateFileArguments& check = sim::CreateFileCalls()[0];
  EXPECT_EQ(check.file_name, CatalogFile);
  EXPECT_EQ(check.desired_access, GENERIC_READ);
  EXPECT_EQ(check.share_mode, 0u);
  EXPECT_EQ(check.creation_disposition, OPEN_EXISTING);

  using C = sim::Call;
  std::vector<C> calls;
  for (const C call : sim::Calls()) {
    if (call != C::GetLastError && call != C::lstrlenA && call != C::lstrcatA &&
        call != C::wsprintfA) {
      calls.push_back(call);
    }
  }
  const std::vector<C> expected = {
      C::GetVersionExA,      C::GetWindowsDirectoryA,
      C::GetFileAttributesA,
      C::CreateFileA,  // the residue, held
      C::ReadFile,           C::ReadFile,
      C::ReadFile,           C::ReadFile,
      C::ReadFile,  // four pieces, then its end
      C::CreateFileA,        C::WriteFile,
      C::FlushFileBuffers,
      C::CloseHandle,  // the work file
      C::CloseHandle,  // the residue
      C::MoveFileExA,
  };
  EXPECT_EQ(calls, expected);
  ASSERT_EQ(sim::MoveFileCalls().size(), 1u);
  EXPECT_EQ(sim::MoveFileCalls()[0].flags, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// Another process puts a catalog of its own at the path at the moment the
// residue is opened: that file is what the check reads, and it stays.
TEST_F(CompletionTest, AFileThatReplacedTheResidueBeforeItsCheckIsLeftAlone) {
  WriteHostFile(CatalogPath(), ImagePrefix(512));
  sim::BeforeCreate([] {
    if (sim::CreateFileCalls().size() == 1) WriteHostFile(CatalogPath(), "someone's catalog");
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(AsText(ReadHostFile(CatalogPath())), "someone's catalog");
  EXPECT_EQ(sim::CallCount(sim::Call::MoveFileExA), 0);
  EXPECT_EQ(RegistrationListing(), std::vector<std::string>{"R0000000000cd.clb"});
}

// A residue that cannot be replaced (the rename is refused) stays as it was,
// the work file goes, and the failure is reported.
TEST_F(CompletionTest, AResidueThatCannotBeReplacedStaysAndTheRunSaysSo) {
  WriteHostFile(CatalogPath(), ImagePrefix(512));
  sim::FailCall(sim::Call::MoveFileExA, 1, ERROR_ACCESS_DENIED);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(OnlyBox().text, "MoveFileEx: Access is denied.\r\n");
  EXPECT_EQ(AsText(ReadHostFile(CatalogPath())), ImagePrefix(512));
  EXPECT_EQ(RegistrationListing(), std::vector<std::string>{"R0000000000cd.clb"});
}

}  // namespace
