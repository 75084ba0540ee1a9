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

// The name a node answers to: its own, or for a node without one (a tag a plug-in made,
// say) its type's name. False for a nameless node of no registered type.
bool AnswersTo(const BaseList2D* node, std::string* name) {
  *name = node->GetName().GetStd();
  if (!name->empty()) return true;
  const hostlayer::Registration* reg = hostlayer::FindRegistration(node->GetType());
  if (reg) *name = reg->name;
  return reg != nullptr;
}

// The index key of a name: a word matching it equals the key, or has spaces where it has
// '_' for them.
std::string KeyOf(std::string name) {
  for (char& ch : name)
    if (ch == ' ') ch = '_';
  return name;
}
}  // namespace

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

void SceneNames::Give(const std::string& name, BaseList2D* node, const std::function<void()>& insert) {
  CheckFree(name);
  // A new node alone adds its own key to an index that was current, and nothing else.
  const auto* op = node->IsInstanceOf(Obase) ? static_cast<const BaseObject*>(node) : nullptr;
  const bool alone = insert && !node->GetDocument() && !(op && (op->GetDown() || op->GetFirstTag()));
  const bool current = IndexCurrent();
  given_[name] = node->GetNodeId();
  node->SetName(String(name));
  if (insert) insert();
  if (!current || !alone || !doc_ || node->GetDocument() != doc_) return;
  std::vector<BaseList2D*>& nodes = index_[KeyOf(name)];
  if (!nodes.empty()) return;  // where it comes among them would take a walk: built again
  nodes.push_back(node);
  indexedAt_ = hostlayer::TreeChangeCount();
}

bool SceneNames::IndexCurrent() const { return indexed_ && indexedAt_ == hostlayer::TreeChangeCount(); }

const SceneNames::Index& SceneNames::OwnNames() const {
  if (IndexCurrent()) return index_;
  index_.clear();
  std::string name;
  auto add = [&](BaseList2D* node) {
    if (AnswersTo(node, &name)) index_[KeyOf(name)].push_back(node);
  };
  for (BaseObject* op = doc_ ? doc_->GetFirstObject() : nullptr; op; op = hostlayer::NextInTree(op)) {
    add(op);
    for (BaseTag* tag = op->GetFirstTag(); tag; tag = tag->GetNext()) add(tag);
  }
  indexed_ = true;
  indexedAt_ = hostlayer::TreeChangeCount();
  return index_;
}

BaseList2D* SceneNames::Find(const std::string& name) const {
  if (auto it = given_.find(name); it != given_.end()) {
    BaseList2D* node = doc_ ? hostlayer::LookupNode(it->second) : nullptr;
    if (!node || node->GetDocument() != doc_) throw ScriptError("\"" + name + "\" is no longer in the document");
    return node;
  }
  const Index& index = OwnNames();
  if (auto it = index.find(KeyOf(name)); it != index.end()) {
    std::string own;
    for (BaseList2D* node : it->second)
      if (AnswersTo(node, &own) && WordNames(name, own)) return node;
  }
  throw ScriptError("unknown name \"" + name + "\"");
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
