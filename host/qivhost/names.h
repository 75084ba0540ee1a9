// Names in a scene script: the names the script gives to the nodes it makes, the nodes'
// own names, and the words for node types.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "plugin_api.h"

namespace qivhost {

// Every object of the document in pre-order, each followed by its tags. Stops when `fn`
// returns true and gives that node; null when it never did.
BaseList2D* FindNode(BaseDocument* doc, const std::function<bool(BaseList2D*)>& fn);

// A script word cannot hold a space: it names `name` when it equals it, or equals it with
// every space written as '_' ("IK_Foot" names "IK Foot").
bool WordNames(const std::string& word, const std::string& name);

class SceneNames {
 public:
  explicit SceneNames(BaseDocument* doc) : doc_(doc) {}

  // Throws ScriptError when the script already gave the name `name`.
  void CheckFree(const std::string& name) const;
  // Gives `node` the script name `name` (see CheckFree), and the same node name.
  void Give(const std::string& name, BaseList2D* node);
  // The node the script named `name`; failing that the first node in pre-order whose own
  // name it is. Throws ScriptError when there is none.
  BaseList2D* Find(const std::string& name) const;
  // As Find, for a word that must name an object.
  BaseObject* FindObject(const std::string& name) const;

 private:
  BaseDocument* doc_;
  std::map<std::string, UInt64> given_;  // script name -> node id
};

// Type id of a TYPE word: a number, "Null", "Joint", or a registered plug-in's name.
// Throws ScriptError for any other word.
Int32 TypeFromWord(const std::string& word);

}  // namespace qivhost
