// A fresh folder for the running test alone. Tests run side by side, as separate processes of
// one run or of two builds at once, so a folder is named after the test suite, the test and
// the process: no two tests ever write, read back or clear each other's files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// `prefix`_<suite>_<test>_<process id> below the test temporary folder, emptied and made anew.
inline std::filesystem::path FreshTestFolder(const std::string& prefix) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = prefix + "_" + test->test_suite_name() + "_" + test->name() + "_" + std::to_string(::getpid());
  for (char& c : name)
    if (c == '/') c = '_';  // parameterised tests
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}
