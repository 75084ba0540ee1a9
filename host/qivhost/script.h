// The scene-script runner: one command per line, run in order against one document.
// A refused panel action or handle drag prints "line N: refused: <command>" and the
// script goes on; any other error stops the run before anything of its line is done.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "plugin_api.h"
#include "names.h"
#include "pictures.h"

namespace qivhost {

// The words of a script line: up to its comment, split at white space.
std::vector<std::string> LineWords(const std::string& line);
// Words joined by single spaces, as a refusal note shows its line.
std::string JoinWords(const std::vector<std::string>& words);

// The object (tag) the script appended last under each parent (to each object), so that
// appending does not walk the siblings; checked on use.
struct Appended {
  std::unordered_map<UInt64, UInt64> children;  // parent id (0: top level) -> object id
  std::unordered_map<UInt64, UInt64> tags;      // object id -> tag id
};

class Script {
 public:
  // Relative file names (draw, dump, answer) are taken in `outDir`. Refusals go to `notes`.
  Script(BaseDocument* doc, std::string outDir, std::ostream& notes);

  // Runs every line; false at the first line in error (see Error()).
  bool Run(std::istream& text);
  // Runs line `number` of the script; false when it is in error.
  bool RunLine(const std::string& line, int number);
  // "line N: what is wrong" of the line that stopped the run.
  const std::string& Error() const { return error_; }

  const SceneNames& Names() const { return names_; }

 private:
  BaseDocument* doc_;
  std::string outDir_;
  std::ostream& notes_;
  SceneNames names_;
  std::vector<JointFigure> snapshots_;  // taken by `run A B N`, drawn by `filmstrip`
  std::vector<Trail> trails_;           // skeleton roots after every evaluation, drawn by `path`
  Appended appended_;
  std::string error_;
};

}  // namespace qivhost
