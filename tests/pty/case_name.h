// Names for the cases of the pty tests' tables: the test's name, and how a failing case is printed.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace quorvale::pty {
// In each test file's own unnamed namespace, where its case types live, so that the printer finds them.
namespace {

// Test names from the case tables.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& testCase) {
    return testCase.param.name;
}

// The same name when a case is printed.
template <typename Case, typename = decltype(Case::name)>
std::ostream& operator<<(std::ostream& out, const Case& testCase) {
    return out << testCase.name;
}

}  // namespace
}  // namespace quorvale::pty
