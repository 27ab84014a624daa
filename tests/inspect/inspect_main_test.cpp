// catalog-inspect from its command line: exit statuses, where output goes, the
// comparison with the default image and the JSON form.

#include "inspect/inspect_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "image/default_catalog_image.h"
#include "test_case_name.h"

namespace {

namespace fs = std::filesystem;

// What one run returns: the exit status, plus the text sent to standard output and to standard
// error.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Runs the tool in this process; standard output collects in Output's pending text and standard
// error in run.err.
Outcome Inspect(std::vector<std::string> arguments) {
  Outcome run{};
  Output out;
  run.status = RunCatalogInspect(arguments, out, run.err);
  run.out = out.pending;
  return run;
}

// A file in the test's temporary folder, removed at the end of the test.
class InspectFile : public testing::Test {
 protected:
  // Removes this test's file after each test, whether or not it was written.
  void TearDown() override { fs::remove(file_path); }

  std::string Write(const std::vector<unsigned char>& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the tool opens the path. Each call replaces what an earlier call wrote.
    std::ofstream(file_path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return file_path.string();
  }

  // Returns a copy, so a test can change bytes without touching the built image.
  std::vector<unsigned char> Default() {
    return {DefaultCatalogImage.begin(), DefaultCatalogImage.end()};
  }

  // Named after the test; a parameterised test's name holds a '/'.
  static fs::path TestFilePath() {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return fs::path(testing::TempDir()) / ("catalog-inspect-" + name);
  }

  // Set when the fixture is built for each test, so every test, and every parameter of a
  // parameterised one, has its own file.
  fs::path file_path = TestFilePath();
};

// Status 0 with --diff-default means the file is both valid and equal, and nothing goes to
// standard error.
TEST_F(InspectFile, TheDefaultImageIsValidAndEqual) {
  const Outcome run = Inspect({"--diff-default", Write(Default())});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("valid: no finding; equal to the default image"), std::string::npos)
      << run.out;
  EXPECT_EQ(run.err, "");
}

struct Change {
  const char* name;
  std::size_t at;  // image offset of a 16- or 32-bit field
  // Number of bytes written, 2 or 4, matching the field's width.
  unsigned width;
  std::uint32_t value;
  std::string difference;  // the line that names it
};

// Lets GoogleTest name a failing parameter by its case name instead of printing its bytes.
void PrintTo(const Change& c, std::ostream* os) {
  *os << c.name;
}

class Comparison : public InspectFile, public testing::WithParamInterface<Change> {};

// One changed field, one difference that names it with both values.
TEST_P(Comparison, NamesTheChangeWithBothValues) {
  const Change& c = GetParam();
  std::vector<unsigned char> image = Default();
  // The value is written low byte first, one byte per pass.
  for (unsigned b = 0; b < c.width; ++b)
    image[c.at + b] = static_cast<unsigned char>(c.value >> (8 * b));
  const Outcome run = Inspect({"--diff-default", Write(image)});
  // Exit status 1 marks a difference, and the listing must hold exactly one, showing both values
  // in default-to-file order.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("differences from the default image (default -> file): 1\n  " +
                         c.difference + "\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("; 1 difference from the default image\n"), std::string::npos) << run.out;
}

// The guid_entry case swaps entry 127 for 125, and the comparison reports the changed entry number
// even though both entries hold the same GUID bytes.
INSTANTIATE_TEST_SUITE_P(
    Cells, Comparison,
    testing::Values(
        Change{"number", 536, 4, 8257, "3_0 row 2 column 26 (number): 8256 -> 8257"},
        Change{"string", 2574, 2, 1779,
               "3_6 row 1 column 2 (string): \"Reader\" -> \"Administrator\""},
        Change{"guid_entry", 5606, 2, 125,
               "3_12 row 3 column 2 (GUID): {51372AF3-CAE7-11CF-BE81-00AA00A2FA25} [127] -> "
               "{51372AF3-CAE7-11CF-BE81-00AA00A2FA25} [125]"},
        Change{"blob", 2570, 2, 159,
               "3_6 row 0 column 4 (blob): 0x3: SID S-1-5-32-544 -> 0x9F: SID S-1-1-0"},
        Change{"row_count", 5584, 4, 3, "3_12 head row count: 4 -> 3"}),
    CaseName());

TEST_F(InspectFile, ADamagedFileExitsWithOneAndListsItsFindingsAsJson) {
  std::vector<unsigned char> image = Default();
  // The cut file still reads, so it counts as invalid with exit 1, not as an I/O error. The #GUID
  // finding lies at offset 272, inside the directory that ends at 288, so its table, row, column
  // and index are JSON null.
  image.resize(15000);
  const Outcome run = Inspect({"--json", Write(image)});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("\"valid\": false"), std::string::npos) << run.out;
  EXPECT_NE(
      run.out.find("{\"stream\": \"#GUID\", \"offset\": 272, \"table\": null, \"row\": null, "
                   "\"column\": null, \"index\": null, \"rule\": \"stream \\\"#GUID\\\" at 11716"),
      std::string::npos)
      << run.out;
}

TEST_F(InspectFile, RowsOfOneTableAreDecoded) {
  const Outcome run = Inspect({"--rows", "3_6", Write(Default())});
  EXPECT_EQ(run.status, 0);
  // Each decoded cell shows its column, its type and its value, with a GUID followed by its entry
  // number in brackets and a blob preceded by its offset in hex.
  EXPECT_NE(run.out.find("3_6: 4 rows\n  row 0\n"
                         "    column 1  GUID   {02D4B3F1-FD88-11D1-960D-00805FC79235} [176]\n"
                         "    column 2  string \"Administrator\"\n"
                         "    column 3  string \"BUILTIN/Administrators\"\n"
                         "    column 4  blob   0x3: SID S-1-5-32-544\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("3_8:"), std::string::npos);
}

TEST_F(InspectFile, RowsOfEveryTableInTableOrder) {
  const Outcome run = Inspect({"--rows", Write(Default())});
  EXPECT_EQ(run.status, 0);
  const std::pair<const char*, int> tables[] = {
      {"3_0", 3}, {"3_1", 1},  {"3_2", 22}, {"3_3", 1},   {"3_4", 10},  {"3_5", 5}, {"3_6", 4},
      {"3_7", 5}, {"3_8", 57}, {"3_9", 5},  {"3_10", 19}, {"3_11", 22}, {"3_12", 4}};
  std::size_t at = 0;
  for (const auto& [name, rows] : tables) {
    // The heading ends at " row", which fits both "1 row" and "22 rows". Each search starts behind
    // the previous match, so the table order is checked too.
    const std::string heading = "\n" + std::string(name) + ": " + std::to_string(rows) + " row";
    const std::size_t found = run.out.find(heading, at);
    ASSERT_NE(found, std::string::npos) << heading << " after offset " << at << ":\n" << run.out;
    at = found + heading.size();
  }
  // The last row of 3_12, behind the last heading.
  EXPECT_NE(run.out.find("  row 3\n"
                         "    column 1  GUID   {7B4E1F3C-A702-11D2-A336-00C04F7978E0} [126]\n"
                         "    column 2  GUID   {51372AF3-CAE7-11CF-BE81-00AA00A2FA25} [127]\n",
                         at),
            std::string::npos);
}

TEST_F(InspectFile, RowsOfATableTheFileLacksAreAUsageError) {
  const struct {
    std::vector<unsigned char> file;
    const char* table;
    std::string tables;  // what the message says the file has
  } cases[] = {
      {Default(), "3_13", "tables 3_0 to 3_12"},
      {{}, "3_0", "the file has no tables"},
  };
  // The same path serves both cases, with Write replacing the file each time.
  for (const auto& c : cases) {
    const std::string written = Write(c.file);
    const Outcome run = Inspect({"--rows", c.table, written});
    // A table the file lacks is a usage error: status 2, nothing on standard output, and a message
    // that says which tables the file has.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "catalog-inspect: '" + written + "' has no table " + c.table + " (" +
                           c.tables + ")\n");
  }
}

// The bytes this process has read so far, by the kernel's count ("rchar" of
// /proc/self/io): every read call on any file adds to it.
std::uint64_t BytesReadByThisProcess() {
  // The file reads as pairs of a key, colon included, and a number. The loop stops at rchar or
  // when a read fails.
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  ADD_FAILURE() << "/proc/self/io has no rchar";
  return 0;
}

TEST_F(InspectFile, AFileOverTheCapIsRefusedFromItsSizeUnread) {
  Write({});
  // Only the size is set, so the tool must refuse the file from that size alone.
  fs::resize_file(file_path, MaxCatalogFileSize + 1);  // sparse: 64 MiB of holes and a byte
  const std::uint64_t before = BytesReadByThisProcess();
  const Outcome run = Inspect({file_path.string()});
  // The count covers every read by the process between the two samples, so any read of the file
  // would show up in it.
  const std::uint64_t read = BytesReadByThisProcess() - before;
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("is larger than 64 MiB"), std::string::npos) << run.err;
  // Reading /proc/self/io itself counts; the file would add 64 MiB.
  EXPECT_LT(read, 64u << 10) << "bytes read while refusing the file";
}

struct Usage {
  std::vector<std::string> arguments;
  int status;
  std::string err;  // a part of standard error
};

TEST(InspectCommandLine, UsageErrorsAndInformation) {
  // Every usage error exits 2 and writes nothing to standard output; err holds only part of the
  // message.
  const Usage cases[] = {
      {{}, 2, "catalog-inspect: no catalog file named\nTry 'catalog-inspect --help'.\n"},
      {{"--frobnicate", "x"}, 2, "unknown option '--frobnicate'"},
      {{"a", "b"}, 2, "more than one file named ('a', 'b')"},
      {{"--rows=8", "x"}, 2, "'8' is not a table name such as 3_8"},
      {{"/nonexistent/catalog.clb"}, 2, "cannot open '/nonexistent/catalog.clb'"},
  };
  for (const Usage& c : cases) {
    const Outcome run = Inspect(c.arguments);
    // Labels each failure by the first argument, or by "(none)".
    const std::string line = c.arguments.empty() ? "(none)" : c.arguments.front();
    EXPECT_EQ(run.status, c.status) << line;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << line << ": " << run.err;
    EXPECT_EQ(run.out, "") << line;
  }
}

TEST(InspectCommandLine, HelpNamesEveryOptionAndTheExitStatuses) {
  // Both spellings must print the same help on standard output with status 0.
  for (const char* option : {"--help", "-h"}) {
    const Outcome run = Inspect({option});
    EXPECT_EQ(run.status, 0) << option;
    EXPECT_EQ(run.err, "") << option;
    EXPECT_TRUE(run.out.starts_with(
        "Usage: catalog-inspect [--rows [TABLE]] [--diff-default] [--json] FILE\n"))
        << run.out;
    for (const char* line : {"\n  --rows [TABLE]  ", "\n  --diff-default  ", "\n  --json  ",
                             "\n  --help  ", "\n  --version  ",
                             "\nExit status: 0 valid (and equal to the default image with "
                             "--diff-default),\n1 invalid or different, 2 usage or I/O error.\n"}) {
      EXPECT_NE(run.out.find(line), std::string::npos) << option << " lacks: " << line;
    }
  }
}

TEST(InspectCommandLine, VersionIsTheProjectVersion) {
  const Outcome run = Inspect({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // The version text comes from PROJECT_VERSION_TEXT, joined to the name by string literal
  // concatenation.
  EXPECT_EQ(run.out, "catalog-inspect " PROJECT_VERSION_TEXT "\n");
}

}  // namespace
