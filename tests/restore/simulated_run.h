#pragma once

// A fresh simulated Windows 2000 SP1 per test: drives in a temporary folder,
// the Windows directory C:\WINNT with its Registration folder, and helpers to
// run the program and look at what it left.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "image/default_catalog_image.h"
#include "simulated_windows/simulated_windows_control.h"
#include "test_case_name.h"

// The image's first size bytes, then zeros up to length bytes: what an
// interrupted write of the image leaves.
inline std::string ImagePrefix(std::size_t size, std::size_t length = 0) {
  std::string bytes(DefaultCatalogImage.begin(),
                    DefaultCatalogImage.begin() + static_cast<std::ptrdiff_t>(size));
  if (length > size) bytes.append(length - size, '\0');
  return bytes;
}

class SimulatedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // One flat folder per test: parameterised names hold slashes.
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    std::replace(name.begin(), name.end(), '/', '_');
    root = std::filesystem::temp_directory_path() /
           ("catalog-restore-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(root);
    sim::Reset(root);
    std::filesystem::create_directories(sim::HostPath("C:\\WINNT\\Registration"));
  }

  void TearDown() override {
    EXPECT_EQ(sim::OpenHandles(), 0) << "a file handle was left open";
    EXPECT_EQ(sim::LiveAllocations(), 0) << "a system text was not released";
    EXPECT_EQ(sim::BadFrees(), 0) << "a block was released that was never allocated";
    EXPECT_EQ(sim::MissingArgumentReads(), 0) << "a message lookup read arguments never passed";
    sim::Reset(root);
    std::filesystem::remove_all(root);
  }

  static int Run() { return RunWith(""); }

  // A run with this command line (the text after the program's name).
  static int RunWith(std::string command_line) {
    return WinMain(nullptr, nullptr, command_line.data(), 10);
  }

  static std::filesystem::path CatalogPath() {
    return sim::HostPath("C:\\WINNT\\Registration\\R0000000000cd.clb");
  }

  // Every name in the Registration folder, in order.
  static std::vector<std::string> RegistrationListing() {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(sim::HostPath("C:\\WINNT\\Registration"))) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::filesystem::path WorkPath() {
    return sim::HostPath("C:\\WINNT\\Registration\\R0000000000cd.new");
  }

  static std::vector<unsigned char> ReadHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static void WriteHostFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }

  static std::vector<unsigned char> DefaultImage() {
    return {DefaultCatalogImage.begin(), DefaultCatalogImage.end()};
  }

  static std::string AsText(const std::vector<unsigned char>& bytes) {
    return {bytes.begin(), bytes.end()};
  }

  // The fields of a log that holds one line, its line end dropped.
  static std::vector<std::string> LogFields(std::string_view log_path) {
    std::vector<std::string> fields;
    std::istringstream line(AsText(ReadHostFile(sim::HostPath(log_path))));
    for (std::string field; std::getline(line, field, '\t');) fields.push_back(field);
    if (!fields.empty()) fields.back().erase(fields.back().find_last_not_of("\r\n") + 1);
    return fields;
  }

  // Makes the nth use of call fail, and with persistent every later use too,
  // with an access-denied code; returns what failed, for the trace.
  static std::string FailUse(sim::Call call, int nth, bool persistent) {
    if (persistent) {
      sim::FailEveryCallFrom(call, nth, ERROR_ACCESS_DENIED);
    } else {
      sim::FailCall(call, nth, ERROR_ACCESS_DENIED);
    }
    return std::string(sim::CallName(call)) + " use " + std::to_string(nth) +
           (persistent ? " and every later use fail" : " fails");
  }

  // The only box shown, or a failure when there was none or more than one.
  static sim::MessageBoxShown OnlyBox() {
    const auto& boxes = sim::MessageBoxes();
    EXPECT_EQ(boxes.size(), 1u);
    return boxes.empty() ? sim::MessageBoxShown{} : boxes.front();
  }

  std::filesystem::path root;
};

// A fresh simulated Windows with the folder C:\logs, for runs that log to
// C:\logs\catalog.log.
class LoggedRun : public SimulatedRun {
 protected:
  static constexpr char LogPath[] = "C:\\logs\\catalog.log";
  // A line's time and computer name on the simulated machine.
  static constexpr char LinePrefix[] = "2026-12-03T07:05:09+00:00\tSIMULATED\t";

  void SetUp() override {
    SimulatedRun::SetUp();
    std::filesystem::create_directories(sim::HostPath("C:\\logs"));
  }

  static std::string Log() { return AsText(ReadHostFile(sim::HostPath(LogPath))); }
};
