// The host's console: what plug-ins print goes to the sink, or is kept for tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostlayer/host.h"
#include "plugin_api.h"

namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  // Reset first so lines kept by an earlier test do not show up in ConsoleLines.
  void SetUp() override { hostlayer::hooks::Reset(); }
  void TearDown() override {
    // The sink is removed before the reset, so a sink that captured a finished test's local vector
    // is not left installed.
    hostlayer::SetConsoleSink(nullptr);
    hostlayer::hooks::Reset();
  }
};

TEST_F(ConsoleTest, LinesAreKeptUntilReset) {
  // The C string and String overloads each add one line, in call order.
  ConsolePrint("first");
  ConsolePrint(String("second"));
  EXPECT_EQ(hostlayer::ConsoleLines(), (std::vector<std::string>{"first", "second"}));
  hostlayer::hooks::Reset();
  EXPECT_TRUE(hostlayer::ConsoleLines().empty());
}

TEST_F(ConsoleTest, SinkTakesTheLinesInstead) {
  std::vector<std::string> sunk;
  hostlayer::SetConsoleSink([&sunk](const std::string& line) { sunk.push_back(line); });
  ConsolePrint("to the sink");
  EXPECT_EQ(sunk, std::vector<std::string>{"to the sink"});
  EXPECT_TRUE(hostlayer::ConsoleLines().empty());
  // Setting a null sink goes back to keeping lines for ConsoleLines.
  hostlayer::SetConsoleSink(nullptr);
  ConsolePrint("kept");
  EXPECT_EQ(hostlayer::ConsoleLines(), std::vector<std::string>{"kept"});
}

}  // namespace
