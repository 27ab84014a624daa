// What a large fleet costs in memory: catalog-report keeps each machine's
// latest line and little beside it, and writes its outputs as it makes them.
// A shared log of 250,000 machines stays within 256 MiB and an --expect list
// of 2,000,000 names within 512 MiB, with the summary, the CSV and the page
// all asked, however long the lines; the page stays a few megabytes.
//
// The peak is the process's own, counted from the report's start (Linux's
// VmHWM, reset through clear_refs); what an earlier test left with the
// allocator counts too, so each runs in a process of its own, as ctest runs
// them. A build with AddressSanitizer, whose shadow memory is no measure of
// the report's, skips them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "log_format/log_line.h"
#include "log_format/tool_log_line.h"
#include "report/report_main.h"

#if defined(__SANITIZE_ADDRESS__)
#define REPORT_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define REPORT_UNDER_SANITIZER 1
#endif
#endif

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t Now = 1797184800;  // 2026-12-13T18:00:00Z

// The characters that the page writes as character references.
constexpr std::string_view Markup = "&<'\">";

// The text of `length` bytes: `start`, then Markup again and again.
std::string FullOfMarkup(std::string start, std::size_t length) {
  while (start.size() < length) start += Markup;
  start.resize(length);
  return start;
}

// The widest line a machine can write: the longest name, platform id,
// version and service pack, and an error with the longest message, its own,
// every text full of Markup.
std::string WidestLine(std::size_t machine) {
  const std::string digits = std::to_string(machine);
  const std::string name =
      "PC-" + std::string(log_format::LongestComputerName - 3 - digits.size(), '0') + digits;
  return ToolLogLine(ToolRun{"2026-12-01T06:00:00+05:30", name, log_format::RunOutcome::Error,
                             FullOfMarkup(digits + " ", log_format::LongestLogMessage),
                             ToolPlatform{true, 4294967295u, 4294967295u, 4294967295u,
                                          FullOfMarkup("", log_format::LongestServicePack)}});
}

// The process's peak resident memory in KiB since it was last reset.
long PeakKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return -1;
}

class FleetMemory : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef REPORT_UNDER_SANITIZER
    GTEST_SKIP() << "AddressSanitizer's memory is no measure of the report's";
#endif
    folder = fs::temp_directory_path() /
             ("fleet_memory_test." + std::to_string(getpid()) + "." +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    fs::remove_all(folder);
  }

  // The file of `count` lines, each line(i).
  std::string Write(const std::string& name, std::size_t count,
                    const std::function<std::string(std::size_t)>& line) {
    const fs::path path = folder / name;
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < count; ++i) out << line(i);
    return path.string();
  }

  // Runs the report with the summary, --csv and --html to files and checks
  // its peak memory and the page's size.
  void ExpectWithin(std::vector<std::string> arguments, long limit_kib) {
    arguments.insert(arguments.begin(), {"--csv", (folder / "fleet.csv").string(), "--html",
                                         (folder / "fleet.html").string()});
    ReportStreams streams;
    streams.out_file = std::fopen((folder / "summary.txt").c_str(), "wb");
    ASSERT_NE(streams.out_file, nullptr);
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak from here
    const int status = RunCatalogReport(arguments, Now, streams);
    const long peak = PeakKiB();
    std::fclose(streams.out_file);
    EXPECT_EQ(status, 1) << streams.err.text;
    EXPECT_GT(peak, 0) << "no VmHWM in /proc/self/status";
    EXPECT_LE(peak, limit_kib) << "peak resident memory in KiB";
    EXPECT_LT(fs::file_size(folder / "fleet.html"), 32u << 20) << "the page's bytes";
  }

  fs::path folder;
};

TEST_F(FleetMemory, AShared250000MachinesOfTheWidestLinesStayWithin256MiB) {
  ExpectWithin({Write("fleet.log", 250000, WidestLine)}, 256 * 1024);
}

TEST_F(FleetMemory, AnExpectListOf2000000NamesStaysWithin512MiB) {
  const std::string log = Write("fleet.log", 1, WidestLine);
  const std::string expect = Write("machines.txt", 2000000, [](std::size_t i) {
    return "PC-" + std::to_string(10000000 + i).substr(1) + "\r\n";
  });
  ExpectWithin({"--expect", expect, log}, 512 * 1024);
}

}  // namespace
