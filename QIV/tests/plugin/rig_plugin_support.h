// Shared by the rig's plug-in tests: a fixture with one rig in a fresh document, and
// container comparison (container_diff.h).
#pragma once

#include <gtest/gtest.h>

#include "container_diff.h"
#include "hostlayer/host.h"
#include "plugin_env.h"

namespace rigtest {

constexpr Int32 kRigType = 1036581;
constexpr Int32 kPoseTagType = 1036700;

// Loads the deliverable `name` unless its node type `type` is registered already; it stays
// loaded for the rest of the program.
inline void LoadOnce(Int32 type, const char* name) {
  if (hostlayer::FindRegistration(type)) return;
  const auto status = hostlayer::LoadPluginLibrary(qivtest::PluginPath(name));
  ASSERT_TRUE(status.started) << name << ": " << status.error;
}

class RigTest : public qivtest::DocTest {
 protected:
  // The test program's environment normally has QIV loaded already; when it has not (a
  // program of these tests alone), the library is loaded here and stays for the program.
  static void SetUpTestSuite() { LoadOnce(kRigType, "QIV"); }
  void SetUp() override {
    DocTest::SetUp();
    rig = Add(kRigType);
    ASSERT_NE(rig, nullptr);
    bc = rig->GetDataInstance();
  }
  BaseObject* rig = nullptr;
  BaseContainer* bc = nullptr;
};

}  // namespace rigtest
