// Node names and type words of scene scripts.
#include "names.h"

#include "hostlayer/host.h"
#include "script_error.h"

namespace qivhost {

namespace {
struct BuiltInType {
  const char* word;
  Int32 id;
};
constexpr BuiltInType kBuiltInTypes[] = {{"Null", Onull}, {"Joint", Ojoint}};

BaseList2D* FindInTree(BaseObject* op, const std::function<bool(BaseList2D*)>& fn) {
  for (; op; op = op->GetNext()) {
    if (fn(op)) return op;
    for (BaseTag* tag = op->GetFirstTag(); tag; tag = tag->GetNext())
      if (fn(tag)) return tag;
    if (BaseList2D* found = FindInTree(op->GetDown(), fn)) return found;
  }
  return nullptr;
}
}  // namespace

BaseList2D* FindNode(BaseDocument* doc, const std::function<bool(BaseList2D*)>& fn) {
  return doc ? FindInTree(doc->GetFirstObject(), fn) : nullptr;
}

bool WordNames(const std::string& word, const std::string& name) {
  if (word.size() != name.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] != name[i] && !(word[i] == '_' && name[i] == ' ')) return false;
  }
  return true;
}

void SceneNames::CheckFree(const std::string& name) const {
  if (given_.count(name)) throw ScriptError("the name \"" + name + "\" is already given");
}

void SceneNames::Give(const std::string& name, BaseList2D* node) {
  CheckFree(name);
  given_[name] = node->GetNodeId();
  node->SetName(String(name));
}

BaseList2D* SceneNames::Find(const std::string& name) const {
  if (auto it = given_.find(name); it != given_.end()) {
    const UInt64 id = it->second;
    BaseList2D* node = FindNode(doc_, [id](BaseList2D* n) { return n->GetNodeId() == id; });
    if (!node) throw ScriptError("\"" + name + "\" is no longer in the document");
    return node;
  }
  // A node without a name of its own (a tag a plug-in made, say) answers to its type's name.
  BaseList2D* node = FindNode(doc_, [&name](BaseList2D* n) {
    const std::string own = n->GetName().GetStd();
    if (!own.empty()) return WordNames(name, own);
    const hostlayer::Registration* reg = hostlayer::FindRegistration(n->GetType());
    return reg && WordNames(name, reg->name);
  });
  if (!node) throw ScriptError("unknown name \"" + name + "\"");
  return node;
}

BaseObject* SceneNames::FindObject(const std::string& name) const {
  BaseList2D* node = Find(name);
  if (!node->IsInstanceOf(Obase)) throw ScriptError("\"" + name + "\" is not an object");
  return static_cast<BaseObject*>(node);
}

Int32 TypeFromWord(const std::string& word) {
  Bool bad = true;
  const Int32 id = String(word).ToInt32(&bad);
  if (!bad) return id;
  for (const auto& t : kBuiltInTypes)
    if (word == t.word) return t.id;
  for (const auto& reg : hostlayer::Registrations())
    if (WordNames(word, reg.name)) return reg.id;
  throw ScriptError("unknown type \"" + word + "\"");
}

}  // namespace qivhost
