// Names in a scene script: the names the script gives to the nodes it makes, the nodes'
// own names, and the words for node types.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "plugin_api.h"

namespace qivhost {

// A script word cannot hold a space: it names `name` when it equals it, or equals it with
// every space written as '_' ("IK_Foot" names "IK Foot").
bool WordNames(const std::string& word, const std::string& name);

class SceneNames {
 public:
  explicit SceneNames(BaseDocument* doc) : doc_(doc) {}

  // Throws ScriptError when the script already gave the name `name`.
  void CheckFree(const std::string& name) const;
  // Gives `node` the script name `name` (see CheckFree), and the same node name; then runs
  // `insert`, which puts the node, new and alone, into the document.
  void Give(const std::string& name, BaseList2D* node, const std::function<void()>& insert = {});
  // The node the script named `name`; failing that the first node in pre-order (each object,
  // then its tags, then its children) whose own name it is. Throws ScriptError when there
  // is none.
  BaseList2D* Find(const std::string& name) const;
  // As Find, for a word that must name an object.
  BaseObject* FindObject(const std::string& name) const;

 private:
  // The nodes' own names: for each key (a name with '_' for every space) the nodes of that
  // key in pre-order. Read as the document was at TreeChangeCount() == indexedAt_; built
  // again on the first look-up after anything else changed the trees or the names.
  using Index = std::unordered_map<std::string, std::vector<BaseList2D*>>;
  bool IndexCurrent() const;
  const Index& OwnNames() const;

  BaseDocument* doc_;
  std::unordered_map<std::string, UInt64> given_;  // script name -> node id
  mutable Index index_;
  mutable bool indexed_ = false;
  mutable UInt64 indexedAt_ = 0;
};

// Type id of a TYPE word: a number, "Null", "Joint", or a registered plug-in's name.
// Throws ScriptError for any other word.
Int32 TypeFromWord(const std::string& word);

}  // namespace qivhost
