// Loads both test plug-in libraries for the whole test program.
#include <gtest/gtest.h>

#include "hostlayer/host.h"
#include "test_plugins.h"

namespace {
class TestPluginEnvironment : public ::testing::Environment {
 public:
  // Libraries 'a' and 'b' load in that order before any test; one that does not start fails setup
  // with its path and error.
  void SetUp() override {
    for (char which : {'a', 'b'}) {
      auto status = hostlayer::LoadPluginLibrary(testplugins::Path(which));
      ASSERT_TRUE(status.started) << status.path << ": " << status.error;
    }
  }
  // Plug-ins are shut down once, after every test has run.
  void TearDown() override { hostlayer::ShutdownPlugins(); }
};
// Registered during static initialisation; gtest takes ownership of the environment.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TestPluginEnvironment);
}  // namespace
