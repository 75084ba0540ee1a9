// The host's console: a sink for the lines plug-ins print, or a list of them for tests.
#include <functional>
#include <string>
#include <vector>

#include "api_plugin.h"
#include "hostlayer/host.h"
#include "leaf_hooks.h"

namespace {
std::function<void(const std::string&)> g_sink;
std::vector<std::string> g_lines;
}  // namespace

namespace hostlayer {
void SetConsoleSink(std::function<void(const std::string& line)> sink) { g_sink = std::move(sink); }
const std::vector<std::string>& ConsoleLines() { return g_lines; }
void ResetConsoleLines() { g_lines.clear(); }
}  // namespace hostlayer

void ConsolePrint(const String& line) {
  if (g_sink) {
    g_sink(line.GetStd());
  } else {
    g_lines.push_back(line.GetStd());
  }
}
