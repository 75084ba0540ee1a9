// Scene nodes and documents: the node table, hierarchy, matrices, change state,
// parameters by description id, node messages.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "internal.h"

using namespace hostlayer;

NodeTable hostlayer::g_nodeTable;

namespace {
std::vector<BaseList2D*>& Nodes() {
  static std::vector<BaseList2D*> table(1, nullptr);  // id 0 is "no node"
  return table;
}
UInt64 g_nextNodeId = 1;
UInt64 g_treeChanges = 0;  // see TreeChangeCount
BaseDocument* g_activeDocument = nullptr;

// Default value of a declared parameter that the container does not hold.
bool DeclaredDefault(Int32 dtype, GeData* out) {
  switch (dtype) {
    case DTYPE_LONG: *out = GeData(Int32(0)); return true;
    case DTYPE_REAL: *out = GeData(0.0); return true;
    case DTYPE_BOOL: *out = GeData(false); return true;
    case DTYPE_VECTOR: *out = GeData(Vector()); return true;
    case DTYPE_MATRIX: *out = GeData(Matrix()); return true;
    case DTYPE_STRING: *out = GeData(String()); return true;
    case DTYPE_TIME: *out = GeData(BaseTime()); return true;
    case DTYPE_BASELISTLINK: *out = GeData::MakeLink(nullptr); return true;
    case CUSTOMDATATYPE_SPLINE:
    case CUSTOMDATATYPE_INEXCLUDE_LIST:
    case CUSTOMDATATYPE_PRIORITY: *out = GeData(dtype, DEFAULTVALUE); return true;
    default: return false;  // buttons have no value
  }
}

// Attaches the registered plug-in instance and runs its Init. False when refused.
bool AttachPlugin(BaseList2D* node, bool wantTag) {
  const Registration* reg = FindRegistration(node->GetType());
  if (!reg) return true;                   // a plain node of a built-in or unknown type
  if (reg->isTag != wantTag) return false;  // an object of a tag type, or the reverse
  NodeData* data = reg->alloc ? reg->alloc() : nullptr;
  if (!data) return false;
  NodeAccess::SetNodeData(node, data);
  data->Init(node);
  return true;
}

// A new object or tag of `type`: with the registered plug-in instance and its Init, or
// bare (a container and nothing else). Null when the allocation is refused.
template <class Node>
Node* MakeNode(Int32 type, bool withPlugin) {
  if (!NodeAllocationAllowed(type)) return nullptr;
  struct Made : Node {
    explicit Made(Int32 t) : Node(t) {}
  };
  Node* node = new Made(type);
  if (withPlugin && !AttachPlugin(node, std::is_same_v<Node, BaseTag>)) {
    delete node;
    return nullptr;
  }
  return node;
}

template <class Node>
void FreeNode(Node*& node) {
  if (!node) return;
  node->Remove();
  delete node;
  node = nullptr;
}
}  // namespace

// ---------------------------------------------------------------------------------------
UInt64 hostlayer::RegisterNode(BaseList2D* node) {
  auto& table = Nodes();
  UInt64 id = node->GetNodeId();
  if (table.size() <= id) table.resize(id + 1, nullptr);
  table[id] = node;
  g_nodeTable = {table.data(), table.size()};
  return id;
}

void hostlayer::UnregisterNode(UInt64 id) {
  auto& table = Nodes();
  if (id < table.size()) table[id] = nullptr;
}

// A node leaving its document keeps the checkpoints it went through there.
void NodeAccess::MoveToDocument(BaseList2D* n, BaseDocument* doc) {
  if (n->doc_ == doc) return;
  n->lastCheckpoint_ = n->LastCheckpoint();
  n->joinedAt_ = Tick();
  n->doc_ = doc;
}

void NodeAccess::SetDocTree(GeListNode* n, BaseDocument* doc) {
  if (n->isTag_) return MoveToDocument(static_cast<BaseTag*>(n), doc);
  auto* root = static_cast<BaseObject*>(n);
  for (BaseObject* op = root; op; op = NextInTree(op, root)) {
    MoveToDocument(op, doc);
    for (BaseTag* t = op->GetFirstTag(); t; t = t->GetNext()) MoveToDocument(t, doc);
  }
}

BaseObject* hostlayer::NextInTree(const BaseObject* op, const BaseObject* root) {
  if (BaseObject* down = op->GetDown()) return down;
  for (; op && op != root; op = op->GetUp()) {
    if (BaseObject* next = op->GetNext()) return next;
  }
  return nullptr;
}

UInt64 hostlayer::TreeChangeCount() { return g_treeChanges; }

UInt64 hostlayer::Tick() {
  static UInt64 clock = 0;
  return ++clock;
}

BaseDocument* GetActiveDocument() { return g_activeDocument; }
void hostlayer::SetActiveDocument(BaseDocument* doc) { g_activeDocument = doc; }

void EventAdd(Int32) {
  if (g_activeDocument) NodeAccess::CountEvent(g_activeDocument);
}

// ---------------------------------------------------------------------------------------
// The list node's flags sit in the atom's tail, so that flags and links share a cache line.
static_assert(sizeof(GeListNode) == sizeof(C4DAtom) + 6 * sizeof(void*), "a list node's flags fill the atom's tail");

C4DAtom::C4DAtom(Int32 type) : nodeId_(g_nextNodeId++), type_(type) {}
C4DAtom::~C4DAtom() = default;

Bool C4DAtom::GetParameter(const DescID& id, GeData& out, DESCFLAGS_GET) {
  if (id.GetDepth() != 1) return false;
  auto* node = static_cast<BaseList2D*>(this);
  const BaseContainer* bc = node->GetDataInstance();
  if (!bc) return false;
  if (const GeData* d = bc->GetDataPointer(id[0].id)) {
    out = *d;
    return true;
  }
  const DescriptionTable* desc = DescriptionOf(this);
  const ParamDecl* decl = desc ? desc->Find(id[0].id) : nullptr;
  return decl && DeclaredDefault(decl->dtype, &out);
}

Bool C4DAtom::SetParameter(const DescID& id, const GeData& value, DESCFLAGS_SET) {
  if (id.GetDepth() != 1) return false;
  auto* node = static_cast<BaseList2D*>(this);
  BaseContainer* bc = node->GetDataInstance();
  if (!bc) return false;
  bc->SetData(id[0].id, value);
  node->SetDirty(DIRTYFLAGS_DATA);
  return true;
}

Bool C4DAtom::Message(Int32 type, void* data) {
  auto* node = static_cast<GeListNode*>(this);
  BaseDocument* doc = node->GetDocument() ? node->GetDocument() : g_activeDocument;
  if (doc) NodeAccess::RecordMessage(doc, nodeId_, type);
  return DeliverMessage(node, type, data);
}

Bool hostlayer::DeliverMessage(GeListNode* node, Int32 type, void* data) {
  NodeData* nd = node->GetNodeData();
  return nd ? nd->Message(node, type, data) : true;
}

// ---------------------------------------------------------------------------------------
GeListNode::GeListNode(Int32 type) : C4DAtom(type) {}
GeListNode::~GeListNode() = default;

void GeListNode::Remove() {
  ++g_treeChanges;
  // A moved object's global matrix changes with its new parent.
  if (!isTag_) {
    if (auto* op = dynamic_cast<BaseObject*>(this)) op->InvalidateMg();
  }
  if (isTag_) {
    auto* tag = static_cast<BaseTag*>(this);
    BaseObject*& owner = NodeAccess::TagOwner(tag);
    if (owner && NodeAccess::FirstTag(owner) == tag) NodeAccess::FirstTag(owner) = static_cast<BaseTag*>(next_);
    owner = nullptr;
  } else if (up_) {
    if (up_->down_ == this) up_->down_ = next_;
  } else if (doc_ && NodeAccess::FirstObject(doc_) == this) {
    NodeAccess::FirstObject(doc_) = static_cast<BaseObject*>(next_);
  }
  if (pred_) pred_->next_ = next_;
  if (next_) next_->pred_ = pred_;
  next_ = pred_ = up_ = nullptr;
  NodeAccess::SetDocTree(this, nullptr);
}

// ---------------------------------------------------------------------------------------
BaseList2D::BaseList2D(Int32 type) : GeListNode(type) {
  // A new node counts as changed until its first checkpoint.
  changedAt_[0] = changedAt_[1] = Tick();
  RegisterNode(this);
  if (TakeContainerlessNode()) hasContainer_ = false;
}

BaseList2D::~BaseList2D() { UnregisterNode(GetNodeId()); }

Bool BaseList2D::IsDirty(DIRTYFLAGS flags) const {
  const UInt64 checkpoint = LastCheckpoint();
  if ((flags & DIRTYFLAGS_MATRIX) && changedAt_[0] > checkpoint) return true;
  if ((flags & DIRTYFLAGS_DATA) && changedAt_[1] > checkpoint) return true;
  return false;
}

UInt64 BaseList2D::LastCheckpoint() const {
  const BaseDocument* doc = GetDocument();
  const UInt64 docCheckpoint = doc ? NodeAccess::CheckpointAt(doc) : 0;
  return docCheckpoint > joinedAt_ && docCheckpoint > lastCheckpoint_ ? docCheckpoint : lastCheckpoint_;
}

void BaseList2D::SetName(const String& name) {
  ++g_treeChanges;
  name_ = name;
}

void BaseList2D::SetDirty(DIRTYFLAGS flags) {
  if (flags & (DIRTYFLAGS_MATRIX | DIRTYFLAGS_DATA)) {
    const UInt64 now = Tick();
    if (flags & DIRTYFLAGS_MATRIX) changedAt_[0] = now;
    if (flags & DIRTYFLAGS_DATA) changedAt_[1] = now;
  }
}

// ---------------------------------------------------------------------------------------
BaseObject::BaseObject(Int32 type) : BaseList2D(type) {}

// Frees the subtree children first, first child first, without recursion (hierarchies can
// be deep): every object is a leaf by the time it is removed and deleted.
BaseObject::~BaseObject() {
  BaseObject* op = GetDown();
  while (op) {
    if (BaseObject* down = op->GetDown()) {
      op = down;
      continue;
    }
    BaseObject* const next = op->GetNext();
    BaseObject* const up = op->GetUp();
    op->Remove();
    delete op;
    op = next ? next : up != this ? up : nullptr;
  }
  while (BaseTag* tag = firstTag_) {
    tag->Remove();
    delete tag;
  }
}

void* BaseObject::operator new(std::size_t size, std::align_val_t align) {
  const auto a = static_cast<std::uintptr_t>(align);
  void* raw = ::operator new(size + a + sizeof(void*));
  const std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(raw) + sizeof(void*) + a - 1) & ~(a - 1);
  reinterpret_cast<void**>(at)[-1] = raw;  // where the allocation starts, just before the object
  return reinterpret_cast<void*>(at);
}

void BaseObject::operator delete(void* p, std::align_val_t) {
  if (p) ::operator delete(static_cast<void**>(p)[-1]);
}

BaseObject* BaseObject::Alloc(Int32 type) { return MakeNode<BaseObject>(type, true); }
BaseObject* hostlayer::AllocBareObject(Int32 type) { return MakeNode<BaseObject>(type, false); }
void BaseObject::Free(BaseObject*& op) { FreeNode(op); }

const Matrix& BaseObject::ComputeMg() const {
  const BaseObject* up = GetUp();
  if (up && !up->mgValid_) {
    // Ancestors out of date first, top down, without recursion (hierarchies can be deep).
    // The path's storage is kept, so that a frame allocates nothing once it has grown.
    thread_local std::vector<const BaseObject*> path;
    path.clear();
    for (; up && !up->mgValid_; up = up->GetUp()) path.push_back(up);
    for (auto it = path.rbegin(); it != path.rend(); ++it) (*it)->ComputeMg();
    up = GetUp();
  }
  const Matrix& ml = GetMlRef();
  mg_ = up ? up->mg_ * ml : ml;
  mgValid_ = true;
  return mg_;
}

const Matrix& BaseObject::SettleMl() const {
  // While the set global still holds, the parent is unchanged since SetMg: its cached
  // inverse serves, shared by its children.
  if (mgValid_) {
    ml_ = GetUp()->GetMgInverse() * mg_;
  } else {
    ml_ = ~upMgAtSet_ * mg_;
  }
  mlPending_ = false;
  return ml_;
}

void BaseObject::SetMl(const Matrix& m) {
  ml_ = m;
  mlPending_ = false;
  InvalidateMg();
  SetDirty(DIRTYFLAGS_MATRIX);
}

namespace {
// The first object from `n` on along the sibling list whose global matrix is cached.
BaseObject* FirstCached(BaseObject* n, bool (*cached)(const BaseObject*)) {
  while (n && !cached(n)) n = n->GetNext();
  return n;
}
}  // namespace

// A walk of the subtree in document order without recursion (hierarchies can be deep),
// skipping every object whose matrix is out of date already: its subtree is too.
void BaseObject::InvalidateMg() {
  if (!mgValid_) return;
  auto cached = [](const BaseObject* o) { return o->mgValid_; };
  BaseObject* n = this;
  for (;;) {
    n->mgValid_ = false;
    n->mgInverseValid_ = false;
    if (BaseObject* child = FirstCached(n->GetDown(), cached)) {
      n = child;
      continue;
    }
    for (;;) {
      if (n == this) return;
      if (BaseObject* sibling = FirstCached(n->GetNext(), cached)) {
        n = sibling;
        break;
      }
      n = n->GetUp();
    }
  }
}

const Matrix& BaseObject::GetMgInverse() const {
  if (!mgInverseValid_) {  // out of date whenever mg_ is
    mgInverse_ = ~GetMgRef();
    mgInverseValid_ = true;
  }
  return mgInverse_;
}

void BaseObject::SetMg(const Matrix& m) {
  const BaseObject* up = GetUp();
  if (!up) return SetMl(m);
  const Matrix& upMg = up->GetMgRef();
  // Below a singular parent the local is the identity's product, m itself, and the
  // global what the parent makes of it: nothing to defer.
  if (upMg.GetDeterminant() == 0.0) return SetMl(up->GetMgInverse() * m);
  upMgAtSet_ = upMg;
  InvalidateMg();
  mg_ = m;
  mgValid_ = true;
  mlPending_ = true;
  SetDirty(DIRTYFLAGS_MATRIX);
}

BaseTag* BaseObject::GetTag(Int32 type, Int32 nr) const {
  for (BaseTag* t = firstTag_; t; t = t->GetNext()) {
    if (t->GetType() == type && nr-- == 0) return t;
  }
  return nullptr;
}

void BaseObject::InsertTag(BaseTag* tag, BaseTag* pred) {
  if (!tag) return;
  tag->Remove();
  GeListNode* t = tag;
  if (pred && pred->GetObject() == this) {
    NodeAccess::Next(t) = pred->GetNext();
    NodeAccess::Pred(t) = pred;
    if (pred->GetNext()) NodeAccess::Pred(pred->GetNext()) = t;
    NodeAccess::Next(pred) = t;
  } else {
    NodeAccess::Next(t) = firstTag_;
    if (firstTag_) NodeAccess::Pred(firstTag_) = t;
    firstTag_ = tag;
  }
  NodeAccess::TagOwner(tag) = this;
  NodeAccess::SetDocTree(tag, GetDocument());
  ++g_treeChanges;
}

// ---------------------------------------------------------------------------------------
BaseTag::BaseTag(Int32 type) : BaseList2D(type) { NodeAccess::MarkTag(this); }
BaseTag::~BaseTag() = default;

BaseTag* BaseTag::Alloc(Int32 type) { return MakeNode<BaseTag>(type, true); }
BaseTag* hostlayer::AllocBareTag(Int32 type) { return MakeNode<BaseTag>(type, false); }
void BaseTag::Free(BaseTag*& tag) { FreeNode(tag); }

// ---------------------------------------------------------------------------------------
BaseDocument* BaseDocument::Alloc() {
  auto* doc = new BaseDocument();
  TrackDocument(doc, true);
  return doc;
}

void BaseDocument::Free(BaseDocument*& doc) {
  if (!doc) return;
  TrackDocument(doc, false);
  if (g_activeDocument == doc) g_activeDocument = nullptr;
  delete doc;
  doc = nullptr;
}

BaseDocument::~BaseDocument() {
  while (BaseObject* op = first_) BaseObject::Free(op);
}

void BaseDocument::InsertObject(BaseObject* op, BaseObject* parent, BaseObject* pred) {
  if (!op || op == parent) return;
  op->Remove();
  GeListNode* n = op;
  if (pred && pred->GetUp() == parent && pred->GetDocument() == this) {
    NodeAccess::Next(n) = pred->GetNext();
    NodeAccess::Pred(n) = pred;
    if (pred->GetNext()) NodeAccess::Pred(pred->GetNext()) = n;
    NodeAccess::Next(pred) = n;
  } else {
    GeListNode* first = parent ? parent->GetDown() : first_;
    NodeAccess::Next(n) = first;
    if (first) NodeAccess::Pred(first) = n;
    if (parent) {
      NodeAccess::Down(parent) = n;
    } else {
      first_ = op;
    }
  }
  NodeAccess::Up(n) = parent;
  NodeAccess::SetDocTree(op, this);
  ++g_treeChanges;
}

Bool BaseDocument::AddUndo(Int32 kind, void* node) {
  const auto* atom = static_cast<const C4DAtom*>(node);
  undo_.push_back({kind, atom ? atom->GetNodeId() : 0});
  return true;
}
