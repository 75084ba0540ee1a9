// Shared by the rig's plug-in tests: a fixture with one rig in a fresh document, and
// container comparison (container_diff.h).
#pragma once

#include <gtest/gtest.h>

#include "container_diff.h"
#include "hostlayer/host.h"
#include "plugin_env.h"

namespace rigtest {

constexpr Int32 kRigType = 1036581;

class RigTest : public qivtest::DocTest {
 protected:
  // The test program's environment normally has QIV loaded already; when it has not (a
  // program of these tests alone), the library is loaded here and stays for the program.
  static void SetUpTestSuite() {
    if (hostlayer::FindRegistration(kRigType)) return;
    const auto status = hostlayer::LoadPluginLibrary(qivtest::PluginPath("QIV"));
    ASSERT_TRUE(status.started) << status.error;
  }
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
