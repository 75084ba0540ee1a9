// Test support: the two test plug-in libraries loaded once per test program, and a
// fixture with a fresh document, a script runner on it and an empty output folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "plugin_env.h"
#include "script.h"

namespace qivtest {

constexpr Int32 kObjectA = 1999001;
constexpr Int32 kTagA = 1999101;
constexpr Int32 kObjectB = 1999002;
constexpr Int32 kTagB = 1999102;
// Parameters of the test plug-ins (host/tests/testplugin).
enum : Int32 {
  TEST_PRIORITY = 1000,
  TEST_VALUE = 1001,     // enabled only while TEST_UNLOCKED is set
  TEST_UNLOCKED = 1002,
  TEST_BUTTON = 1003,    // enabled only while TEST_UNLOCKED is set
  TEST_POINT = 1004,     // local position of handle 1
  TEST_RUNS = 1010,
  TEST_LAST_MESSAGE = 1020,
  TEST_LAST_PARAM = 1021,
  TEST_MESSAGES = 1023,
};

class ScriptTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string folder = std::string("qivhost_") + info->test_suite_name() + "_" + info->name();
    std::replace(folder.begin(), folder.end(), '/', '_');  // parameterised tests
    out = std::filesystem::path(::testing::TempDir()) / folder;
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    script = std::make_unique<qivhost::Script>(doc, out.string(), notes);
  }
  void TearDown() override {
    script.reset();
    std::filesystem::remove_all(out);
    DocTest::TearDown();
  }
  bool Run(const std::string& text) {
    std::istringstream in(text);
    return script->Run(in);
  }
  BaseList2D* Node(const std::string& name) const { return script->Names().Find(name); }
  BaseObject* Object(const std::string& name) const { return script->Names().FindObject(name); }
  const BaseContainer& Data(const std::string& name) const { return *Node(name)->GetDataInstance(); }

  std::filesystem::path out;
  std::ostringstream notes;
  std::unique_ptr<qivhost::Script> script;
};

}  // namespace qivtest
