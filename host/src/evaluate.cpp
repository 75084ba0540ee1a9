// Document evaluation (the expression pipeline) and the parameter panel.
#include <algorithm>

#include "internal.h"

using namespace hostlayer;

namespace {
// Priority parameter of expression tags.
constexpr Int32 kTagPriorityParam = 1000998;

// Collects what objects add through AddToExecution.
class CollectingList : public PriorityList {
 public:
  // Records one node added by AddToExecution, with its priority and flags.
  struct Entry {
    GeListNode* node;
    Int32 priority;
    EXECUTIONFLAGS flags;
  };
  // A null node is refused and not recorded.
  Bool Add(GeListNode* node, Int32 priority, EXECUTIONFLAGS flags) override {
    if (!node) return false;
    entries.push_back({node, priority, flags});
    return true;
  }
  std::vector<Entry> entries;
};

// A tag without a container or a priority parameter runs at EXECUTIONPRIORITY_EXPRESSION.
Int32 TagPriority(BaseTag* tag) {
  const BaseContainer* bc = tag->GetDataInstance();
  const auto* prio = bc ? static_cast<const PriorityData*>(bc->GetCustomDataType(kTagPriorityParam, CUSTOMDATATYPE_PRIORITY))
                        : nullptr;
  return prio ? prio->GetPipelinePriority() : EXECUTIONPRIORITY_EXPRESSION;
}

// GetDEnabling of the node's plug-in (bare nodes: always enabled).
bool Enabled(BaseList2D* node, const DescID& id, const GeData& value) {
  NodeData* nd = node->GetNodeData();
  return !nd || nd->GetDEnabling(node, id, value, DESCFLAGS_ENABLE_0, nullptr);
}

// SetDParameter of the node's plug-in (bare nodes take every value).
bool Accepted(BaseList2D* node, const DescID& id, const GeData& value) {
  NodeData* nd = node->GetNodeData();
  DESCFLAGS_SET flags = DESCFLAGS_SET_0;
  return !nd || nd->SetDParameter(node, id, value, flags);
}

// Builds a one-level id carrying the declared dtype, or 0 when the parameter is undeclared, which
// DescLevel equality matches against any dtype.
DescID DeclaredId(BaseList2D* node, Int32 id) {
  const DescriptionTable* desc = DescriptionOf(node);
  const ParamDecl* decl = desc ? desc->Find(id) : nullptr;
  return DescID(DescLevel(id, decl ? decl->dtype : 0, 0));
}
}  // namespace

void hostlayer::ForEachObject(BaseDocument* doc, const std::function<void(BaseObject*)>& fn) {
  if (!doc) return;
  for (BaseObject* op = doc->GetFirstObject(); op; op = NextInTree(op)) fn(op);
}

// Walks objects in tree order, collecting each object's AddToExecution entries and then its
// expression tags. The sort puts lower priority first; at equal priority, object entries come
// before tags, and the rest keep collection order.
std::vector<ScheduledNode> hostlayer::BuildExecutionList(BaseDocument* doc) {
  struct Keyed {
    ScheduledNode entry;
    size_t order;
  };
  std::vector<Keyed> list;
  size_t order = 0;
  ForEachObject(doc, [&](BaseObject* op) {
    const Registration* reg = RegistrationOf(op);
    if (reg && (reg->info & OBJECT_CALL_ADDEXECUTION)) {
      CollectingList collected;
      // The OBJECT_CALL_ADDEXECUTION flag is taken to mean the node data is an ObjectData.
      static_cast<ObjectData*>(op->GetNodeData())->AddToExecution(op, &collected);
      for (const auto& e : collected.entries)
        list.push_back({{static_cast<BaseList2D*>(e.node), false, e.priority, e.flags}, order++});
    }
    for (BaseTag* tag = op->GetFirstTag(); tag; tag = tag->GetNext()) {
      const Registration* treg = RegistrationOf(tag);
      if (treg && (treg->info & TAG_EXPRESSION))
        list.push_back({{tag, true, TagPriority(tag), EXECUTIONFLAGS_EXPRESSION}, order++});
    }
  });
  std::stable_sort(list.begin(), list.end(), [](const Keyed& a, const Keyed& b) {
    if (a.entry.priority != b.entry.priority) return a.entry.priority < b.entry.priority;
    if (a.entry.isTag != b.entry.isTag) return !a.entry.isTag;
    return a.order < b.order;
  });
  std::vector<ScheduledNode> result;
  result.reserve(list.size());
  for (const auto& k : list) result.push_back(k.entry);
  return result;
}

// A node without plug-in data is skipped. A tag runs with the object it sits on.
void hostlayer::ExecuteScheduled(BaseDocument* doc, const ScheduledNode& s) {
  if (s.isTag) {
    auto* tag = static_cast<BaseTag*>(s.node);
    if (auto* td = static_cast<TagData*>(tag->GetNodeData()))
      td->Execute(tag, doc, tag->GetObject(), nullptr, s.priority, s.flags);
  } else {
    auto* op = static_cast<BaseObject*>(s.node);
    if (auto* od = static_cast<ObjectData*>(op->GetNodeData())) od->Execute(op, doc, nullptr, s.priority, s.flags);
  }
}

// The checkpoint comes after every scheduled node has run, so changes made during execution end
// with it.
void hostlayer::EvaluateDocument(BaseDocument* doc) {
  if (!doc) return;
  for (const ScheduledNode& s : BuildExecutionList(doc)) ExecuteScheduled(doc, s);
  CheckpointDocument(doc);
}

void hostlayer::CheckpointDocument(BaseDocument* doc) {
  if (doc) NodeAccess::Checkpoint(doc);
}

// The enabling check comes first, then the container, then SetDParameter's consent. Only after all
// three does the value get stored, the node marked dirty and the post-set message sent, so a
// refusal leaves the container untouched.
PanelResult hostlayer::PanelSetParameter(BaseList2D* node, Int32 id, const GeData& value) {
  DescID descId = DeclaredId(node, id);
  if (!Enabled(node, descId, value)) return PanelResult::Refused;
  BaseContainer* bc = node->GetDataInstance();
  if (!bc || !Accepted(node, descId, value)) return PanelResult::Refused;
  bc->SetData(id, value);
  node->SetDirty(DIRTYFLAGS_DATA);
  DescriptionPostSetValue record;
  record.descid = &descId;
  DeliverMessage(node, MSG_DESCRIPTION_POSTSETPARAMETER, &record);
  return PanelResult::Done;
}

// Enabling is checked against a nil value. A press writes nothing to the container and only
// delivers the command message.
PanelResult hostlayer::PanelPressButton(BaseList2D* node, Int32 id) {
  DescID descId = DeclaredId(node, id);
  if (!Enabled(node, descId, GeData())) return PanelResult::Refused;
  DescriptionCommand record;
  record.id = descId;
  DeliverMessage(node, MSG_DESCRIPTION_COMMAND, &record);
  return PanelResult::Done;
}
