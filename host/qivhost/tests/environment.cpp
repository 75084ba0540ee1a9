// Loads the two test plug-in libraries for the whole test program.
#include <gtest/gtest.h>

#include "hostlayer/host.h"

namespace {
class TestPluginEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    for (const auto& status : hostlayer::LoadPluginDirectory(QIV_TESTPLUGIN_DIR))
      ASSERT_TRUE(status.started) << status.path << ": " << status.error;
    ASSERT_EQ(hostlayer::Registrations().size(), 4u);
  }
  void TearDown() override { hostlayer::ShutdownPlugins(); }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TestPluginEnvironment);
}  // namespace
