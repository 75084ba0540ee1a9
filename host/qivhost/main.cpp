// qivhost: the headless host program. Lists the plug-ins it can load, or runs a scene
// script against one document.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "hostlayer/host.h"
#include "script.h"

namespace {
namespace fs = std::filesystem;

constexpr int kFailed = 1;  // a plug-in library did not load or start
constexpr int kError = 2;   // bad command line or script

const char kUsage[] =
    "usage: qivhost plugins [--plugins DIR]\n"
    "       qivhost run SCRIPT [--plugins DIR] [--out DIR]\n";

struct CommandLine {
  std::string command;
  std::vector<std::string> args;
  std::map<std::string, std::string> options{{"--plugins", QIV_PLUGIN_DIR}, {"--out", "."}};
  std::set<std::string> given;  // options on the command line
};

bool Parse(int argc, char** argv, CommandLine* cl) {
  if (argc < 2) return false;
  cl->command = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (cl->options.count(arg)) {
      if (++i == argc) return false;
      cl->options[arg] = argv[i];
      cl->given.insert(arg);
    } else if (arg.rfind("--", 0) == 0) {
      return false;
    } else {
      cl->args.push_back(arg);
    }
  }
  return true;
}

std::string OrDash(const std::string& s) { return s.empty() ? "-" : s; }

// Loads the plug-ins; prints each failure to `out`. False when any failed.
bool LoadPlugins(const std::string& dir, std::ostream& out) {
  bool ok = true;
  for (const auto& status : hostlayer::LoadPluginDirectory(dir)) {
    if (status.started) continue;
    out << "failed " << status.path << ": " << status.error << "\n";
    ok = false;
  }
  return ok;
}

int ListPlugins(const CommandLine& cl) {
  if (!cl.args.empty() || cl.given.count("--out")) return std::cerr << kUsage, kError;
  std::ostringstream failures;
  const bool ok = LoadPlugins(cl.options.at("--plugins"), failures);
  for (const auto& reg : hostlayer::Registrations()) {
    std::cout << reg.id << ' ' << (reg.isTag ? "tag" : "object") << ' ' << reg.info << ' '
              << OrDash(reg.description) << ' ' << OrDash(reg.name) << "\n";
  }
  std::cout << failures.str();
  hostlayer::ShutdownPlugins();
  return ok ? 0 : kFailed;
}

int RunScript(const CommandLine& cl) {
  if (cl.args.size() != 1) return std::cerr << kUsage, kError;
  const std::string& path = cl.args[0];
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::cerr << "qivhost: cannot read " << path << "\n", kError;
  const std::string& outDir = cl.options.at("--out");
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) return std::cerr << "qivhost: cannot create " << outDir << ": " << ec.message() << "\n", kError;

  LoadPlugins(cl.options.at("--plugins"), std::cerr);
  BaseDocument* doc = BaseDocument::Alloc();
  hostlayer::SetActiveDocument(doc);
  qivhost::Script script(doc, outDir, std::cout);
  const bool ok = script.Run(in);
  if (!ok) std::cerr << script.Error() << "\n";
  hostlayer::ShutdownPlugins();  // frees the document too
  return ok ? 0 : kError;
}
}  // namespace

int main(int argc, char** argv) {
  // What plug-ins print on the console, the artist reads on standard error.
  hostlayer::SetConsoleSink([](const std::string& line) { std::cerr << line << "\n"; });
  CommandLine cl;
  if (!Parse(argc, argv, &cl)) return std::cerr << kUsage, kError;
  if (cl.command == "plugins") return ListPlugins(cl);
  if (cl.command == "run") return RunScript(cl);
  std::cerr << kUsage;
  return kError;
}
