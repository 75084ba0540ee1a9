// Test support: a scene script run through the host program's script runner on a fresh
// document, with its own empty output folder, and the plug-in libraries it needs loaded once
// per test program.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "hostlayer/host.h"
#include "plugin_env.h"
#include "script.h"
#include "test_folder.h"

namespace qivtest {

class SceneScriptTest : public DocTest {
 protected:
  // Loads each library (by plug-in type and deliverable name) that is not registered yet.
  static void LoadLibraries(std::initializer_list<std::pair<Int32, const char*>> libraries) {
    for (const auto& [type, name] : libraries) {
      if (hostlayer::FindRegistration(type)) continue;
      const auto status = hostlayer::LoadPluginLibrary(PluginPath(name));
      ASSERT_TRUE(status.started) << status.error;
    }
  }
  // The libraries of a whole character: the rig, its pose tag and the seven controllers.
  static void LoadCharacterLibraries() {
    LoadLibraries({{1036581, "QIV"}, {1036700, "QIV_Tag"}, {1037199, "QIV_IK_Hand"}, {1037191, "QIV_IK_Elbow"},
                   {1037114, "QIV_IK_Foot"}, {1037150, "QIV_IK_Knee"}, {1037152, "QIV_IK_Head"},
                   {1037038, "QIV_IK_Chest"}, {1037033, "QIV_IK_Hip"}});
  }
  // `folder`: the start of the output folder's name; the folder is the running test's own.
  void SetUpScript(const std::string& folder) {
    out = FreshTestFolder(folder);
    script = std::make_unique<qivhost::Script>(doc, out.string(), notes);
  }
  // Runs each line as the script's next one; the test fails at the first line refused.
  void RunLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
      ASSERT_TRUE(script->RunLine(line, ++lineNumber)) << line << ": " << script->Error();
  }
  BaseObject* FindObject(const std::string& name) const { return script->Names().FindObject(name); }

  void TearDown() override {
    script.reset();
    if (!out.empty()) std::filesystem::remove_all(out);
    DocTest::TearDown();
  }

  std::filesystem::path out;
  std::ostringstream notes;
  std::unique_ptr<qivhost::Script> script;
  int lineNumber = 0;
};

}  // namespace qivtest
