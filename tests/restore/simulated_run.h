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
#include <string>
#include <vector>

#include "image/default_catalog_image.h"
#include "restore/platform/simulated_windows_control.h"
#include "test_case_name.h"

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

  static int Run() {
    char command_line[] = "";
    return WinMain(nullptr, nullptr, command_line, 10);
  }

  static std::filesystem::path CatalogPath() {
    return sim::HostPath("C:\\WINNT\\Registration\\R0000000000cd.clb");
  }

  static std::filesystem::path WorkPath() {
    return sim::HostPath("C:\\WINNT\\Registration\\R0000000000cd.new");
  }

  static std::vector<unsigned char> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static void WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }

  static std::vector<unsigned char> DefaultImage() {
    return {DefaultCatalogImage.begin(), DefaultCatalogImage.end()};
  }

  // The only box shown, or a failure when there was none or more than one.
  static sim::MessageBoxShown OnlyBox() {
    const auto& boxes = sim::MessageBoxes();
    EXPECT_EQ(boxes.size(), 1u);
    return boxes.empty() ? sim::MessageBoxShown{} : boxes.front();
  }

  std::filesystem::path root;
};
