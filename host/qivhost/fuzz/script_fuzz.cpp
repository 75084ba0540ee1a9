// Fuzz target of the scene-script reader: the input bytes are a script, run line by line
// as qivhost runs it, against one document with the two test plug-ins loaded. Beyond
// crashes and sanitizer reports it checks what the reader promises:
// - a line in error stops the run with "line N: <what is wrong>" (one line of text) and
//   leaves everything as it was before the line: the document with its logs (its dump),
//   the notes and the output folder;
// - a line that runs writes a note only when refused, "line N: refused: <its words>", and a
//   refused line changes nothing either;
// - a node made by a line is found by the name the line gave it;
// - a written dump holds the document as it is, and no temporary file is left behind.
// Two kinds of line are passed over, so that a run stays on this machine and bounded: a
// picture or dump whose file would leave the output folder, and a run of more frames than
// kMaxRunFrames.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dump.h"
#include "hostlayer/host.h"
#include "script.h"
#include "script_error.h"
#include "values.h"

namespace {
namespace fs = std::filesystem;
using Words = std::vector<std::string>;

constexpr Int64 kMaxRunFrames = 64;

const fs::path kOut = fs::path(QIVHOST_FUZZ_OUT) / std::to_string(getpid());

[[noreturn]] void Fail(const std::string& why, int number, const std::string& line) {
  std::cerr << "broken promise at line " << number << " \"" << line << "\": " << why << "\n";
  std::abort();
}

// The commands that write the file their one word names.
constexpr std::initializer_list<const char*> kFileWriters = {"draw", "dump", "filmstrip", "path"};

bool IsOneOf(const std::string& word, std::initializer_list<const char*> list) {
  for (const char* w : list)
    if (word == w) return true;
  return false;
}

// True for the lines that are run; see the file comment for the others.
bool Runnable(const Words& w) {
  if (w.size() == 2 && IsOneOf(w[0], kFileWriters))
    return w[1].find('/') == std::string::npos && w[1] != "..";
  if ((w.size() == 3 || w.size() == 4) && w[0] == "run") {
    try {
      return static_cast<Int64>(qivhost::ParseInt(w[2])) - qivhost::ParseInt(w[1]) < kMaxRunFrames;
    } catch (const qivhost::ScriptError&) {
      return true;  // the line is in error and runs no frame
    }
  }
  return true;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::set<std::string> FilesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

void EmptyOutputFolder() {
  for (const auto& entry : fs::directory_iterator(kOut)) fs::remove_all(entry.path());
}

void RemoveOutputFolder() {
  std::error_code ec;
  fs::remove_all(kOut, ec);
}

// One script run with the checks after every line.
class CheckedRun {
 public:
  explicit CheckedRun(BaseDocument* doc) : doc_(doc), script_(doc, kOut.string(), notes_) {}

  void Run(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const Words words = qivhost::LineWords(line);
      if (!Runnable(words)) continue;
      if (!RunLine(line, words, number)) return;
    }
  }

 private:
  // False when the line is in error: the run stops there.
  bool RunLine(const std::string& line, const Words& words, int number) {
    const std::string before = qivhost::DumpDocument(doc_);
    const std::string notesBefore = notes_.str();
    const bool ok = script_.RunLine(line, number);
    const std::string prefix = "line " + std::to_string(number) + ": ";
    const std::string added = notes_.str().substr(std::min(notesBefore.size(), notes_.str().size()));
    if (notes_.str().compare(0, notesBefore.size(), notesBefore) != 0) Fail("earlier notes changed", number, line);

    if (!ok) {
      CheckFiles(number, line);
      const std::string& error = script_.Error();
      if (error.compare(0, prefix.size(), prefix) != 0 || error.size() == prefix.size())
        Fail("error without its line: " + error, number, line);
      if (error.find('\n') != std::string::npos) Fail("error of several lines: " + error, number, line);
      if (!added.empty()) Fail("a line in error wrote a note: " + added, number, line);
      if (qivhost::DumpDocument(doc_) != before) Fail("a line in error changed the document", number, line);
      for (const auto& [name, text] : written_)
        if (ReadFile(kOut / name) != text) Fail("a line in error changed the file " + name, number, line);
      return false;
    }
    if (!added.empty()) {
      if (added != prefix + "refused: " + qivhost::JoinWords(words) + "\n") Fail("unexpected note: " + added, number, line);
      if (!IsOneOf(words[0], {"set", "press", "drag"})) Fail("refused " + words[0], number, line);
      if (qivhost::DumpDocument(doc_) != before) Fail("a refused line changed the document", number, line);
    }
    if (words.empty()) {
      if (qivhost::DumpDocument(doc_) != before) Fail("a line without command changed the document", number, line);
    } else if (IsOneOf(words[0], {"object", "node", "tag", "bare-tag"})) {
      BaseList2D* made = script_.Names().Find(words[1]);
      if (made->GetName().GetStd() != words[1]) Fail("the new node is not found by its name", number, line);
    } else if (IsOneOf(words[0], kFileWriters)) {
      const std::string text = ReadFile(kOut / words[1]);
      if (words[0] == "dump" && text != qivhost::DumpDocument(doc_)) Fail("the dump is not the document", number, line);
      written_[words[1]] = text;
    }
    CheckFiles(number, line);
    return true;
  }

  // The output folder holds the files written so far and nothing else.
  void CheckFiles(int number, const std::string& line) {
    std::set<std::string> expected;
    for (const auto& entry : written_) expected.insert(entry.first);
    if (FilesIn(kOut) != expected) Fail("unexpected files in the output folder", number, line);
  }

  BaseDocument* doc_;
  std::ostringstream notes_;
  qivhost::Script script_;
  std::map<std::string, std::string> written_;  // file name -> what it holds
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const auto& status : hostlayer::LoadPluginDirectory(QIV_TESTPLUGIN_DIR)) {
    if (status.started) continue;
    std::cerr << "cannot load " << status.path << ": " << status.error << "\n";
    std::abort();
  }
  if (hostlayer::Registrations().empty()) {
    std::cerr << "no test plug-ins in " << QIV_TESTPLUGIN_DIR << "\n";
    std::abort();
  }
  fs::create_directories(kOut);
  std::atexit(RemoveOutputFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hostlayer::hooks::Reset();
  BaseDocument* doc = BaseDocument::Alloc();
  hostlayer::SetActiveDocument(doc);
  CheckedRun(doc).Run(std::string(reinterpret_cast<const char*>(data), size));
  hostlayer::SetActiveDocument(nullptr);
  BaseDocument::Free(doc);
  EmptyOutputFolder();
  return 0;
}
