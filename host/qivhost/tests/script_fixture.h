// Test support: the two test plug-in libraries loaded once per test program, and a
// fixture with a fresh document, a script runner on it and an empty output folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "plugin_env.h"
#include "script.h"
#include "test_folder.h"
#include "test_plugins.h"

namespace qivtest {

// The test plug-ins' ids and parameters.
using namespace testplugins;

class ScriptTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    out = FreshTestFolder("qivhost");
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
