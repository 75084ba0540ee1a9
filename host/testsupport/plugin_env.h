// Test support: loads built plug-in libraries through the host layer once per test
// program and gives every test a fresh active document.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "hostlayer/host.h"

namespace qivtest {

// Path of a deliverable's built library, e.g. PluginPath("QIV_IK_Foot").
inline std::string PluginPath(const std::string& name) {
  return std::string(QIV_PLUGIN_DIR) + "/" + name + "/" + name + ".so";
}

// Loads the named libraries before the first test and shuts them down after the last.
// Register in main() or with a static: ::testing::AddGlobalTestEnvironment(new PluginEnv({...})).
class PluginEnv : public ::testing::Environment {
 public:
  explicit PluginEnv(std::initializer_list<std::string> names) : names_(names) {}
  void SetUp() override {
    for (const auto& n : names_) {
      auto status = hostlayer::LoadPluginLibrary(PluginPath(n));
      ASSERT_TRUE(status.started) << n << ": " << status.error;
    }
  }
  void TearDown() override { hostlayer::ShutdownPlugins(); }

 private:
  std::vector<std::string> names_;
};

// A fixture with one active document (25 fps, time 0), freed after the test.
class DocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hostlayer::hooks::Reset();
    doc = BaseDocument::Alloc();
    hostlayer::SetActiveDocument(doc);
  }
  void TearDown() override {
    hostlayer::SetActiveDocument(nullptr);
    BaseDocument::Free(doc);
    hostlayer::hooks::Reset();
  }
  // Allocates an object of `type` and inserts it last at the top level (or under parent).
  BaseObject* Add(Int32 type, BaseObject* parent = nullptr) {
    BaseObject* op = BaseObject::Alloc(type);
    if (!op) return nullptr;
    BaseObject* last = parent ? parent->GetDown() : doc->GetFirstObject();
    while (last && last->GetNext()) last = last->GetNext();
    doc->InsertObject(op, parent, last);
    return op;
  }
  BaseDocument* doc = nullptr;
};

}  // namespace qivtest
