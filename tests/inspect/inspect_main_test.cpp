// catalog-inspect from its command line: exit statuses, where output goes, the
// comparison with the default image and the JSON form.

#include "inspect/inspect_main.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "image/default_catalog_image.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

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
  void TearDown() override { fs::remove(path_); }

  std::string Write(const std::vector<unsigned char>& bytes) {
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path_.string();
  }

  std::vector<unsigned char> Default() {
    return {DefaultCatalogImage.begin(), DefaultCatalogImage.end()};
  }

  fs::path path_ = fs::path(testing::TempDir()) /
                   ("catalog-inspect-" +
                    std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
};

// 3_6 row 1 column 2 holds "Reader" (string offset 1561); 1779 is "Administrator".
constexpr std::size_t kCell3_6Row1Column2 = 2556 + 8 + 8 + 2;

TEST_F(InspectFile, TheDefaultImageIsValidAndEqual) {
  const Outcome run = Inspect({"--diff-default", Write(Default())});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("valid: no finding; equal to the default image"), std::string::npos)
      << run.out;
  EXPECT_EQ(run.err, "");
}

TEST_F(InspectFile, ADiffNamesTheChangedCellWithBothValues) {
  std::vector<unsigned char> image = Default();
  image[kCell3_6Row1Column2] = 0xF3;
  image[kCell3_6Row1Column2 + 1] = 0x06;
  const Outcome run = Inspect({"--diff-default", Write(image)});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("differences from the default image (default -> file): 1\n"
                         "  3_6 row 1 column 2 (string): \"Reader\" -> \"Administrator\"\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("valid: no finding; 1 difference from the default image"),
            std::string::npos);
}

TEST_F(InspectFile, ADamagedFileExitsWithOneAndListsItsFindingsAsJson) {
  std::vector<unsigned char> image = Default();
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
  EXPECT_NE(run.out.find("3_6: 4 rows\n  row 0\n"
                         "    column 1  GUID   {02D4B3F1-FD88-11D1-960D-00805FC79235} [176]\n"
                         "    column 2  string \"Administrator\"\n"
                         "    column 3  string \"BUILTIN/Administrators\"\n"
                         "    column 4  blob   0x3: SID S-1-5-32-544\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("3_8:"), std::string::npos);
}

TEST_F(InspectFile, AFileOverTheCapIsRefused) {
  Write({});
  fs::resize_file(path_, kMaxCatalogFileSize + 1);
  const Outcome run = Inspect({path_.string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("is larger than 64 MiB"), std::string::npos) << run.err;
}

struct Usage {
  std::vector<std::string> arguments;
  int status;
  std::string err;  // a part of standard error, "" for none
};

TEST(InspectCommandLine, UsageErrorsAndInformation) {
  const Usage cases[] = {
      {{}, 2, "catalog-inspect: no catalog file named\nTry 'catalog-inspect --help'.\n"},
      {{"--frobnicate", "x"}, 2, "unknown option '--frobnicate'"},
      {{"a", "b"}, 2, "more than one file named ('a', 'b')"},
      {{"--rows=8", "x"}, 2, "'8' is not a table name such as 3_8"},
      {{"/nonexistent/catalog.clb"}, 2, "cannot open '/nonexistent/catalog.clb'"},
      {{"--help"}, 0, ""},
      {{"--version"}, 0, ""},
  };
  for (const Usage& c : cases) {
    const Outcome run = Inspect(c.arguments);
    const std::string line = c.arguments.empty() ? "(none)" : c.arguments.front();
    EXPECT_EQ(run.status, c.status) << line;
    if (c.err.empty()) {
      EXPECT_EQ(run.err, "") << line;
      EXPECT_NE(run.out, "") << line;
    } else {
      EXPECT_NE(run.err.find(c.err), std::string::npos) << line << ": " << run.err;
      EXPECT_EQ(run.out, "") << line;
    }
  }
}

}  // namespace
