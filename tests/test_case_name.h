#pragma once

// Names a parameterised test case by its `name` field, so the test's name
// reads "Suite/Test/that_case". Each case type also gets a one-line PrintTo
// printing that name, and gtest_discover_tests takes NO_PRETTY_VALUES: CTest
// names and gtest's messages then carry the name, never the case's bytes.

#include <gtest/gtest.h>

#include <string>

struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};
