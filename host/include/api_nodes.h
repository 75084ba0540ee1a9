// Scene nodes: atoms, list nodes, named nodes with containers and tracks, objects, tags,
// documents, animation tracks and keys.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "api_data.h"

// Host types keep default visibility inside plug-ins built with hidden visibility.
#pragma GCC visibility push(default)

class NodeData;
class BaseDocument;
class BaseObject;
class BaseTag;
class CTrack;
namespace hostlayer { struct NodeAccess; }

// Change-state flags.
enum DIRTYFLAGS : Int32 { DIRTYFLAGS_NONE = 0, DIRTYFLAGS_MATRIX = 2, DIRTYFLAGS_DATA = 4 };
enum DESCFLAGS_GET : Int32 { DESCFLAGS_GET_0 = 0 };
enum DESCFLAGS_SET : Int32 { DESCFLAGS_SET_0 = 0 };

// Node message ids used by the suite.
enum : Int32 {
  MSG_UPDATE = 5,
  MSG_DESCRIPTION_POSTSETPARAMETER = 17,
  MSG_DESCRIPTION_COMMAND = 18,
};

// Record of message 17: the parameter that was set.
struct DescriptionPostSetValue {
  const DescID* descid = nullptr;
};
// Record of message 18: the button that was pressed.
struct DescriptionCommand {
  DescID id;
};

enum : Int32 { UNDOTYPE_NEW = 44 };

class C4DAtom {
 public:
  virtual ~C4DAtom();
  C4DAtom(const C4DAtom&) = delete;
  C4DAtom& operator=(const C4DAtom&) = delete;

  Int32 GetType() const { return type_; }
  // Obase: any object, Tbase: any tag, 0: anything, else the exact type.
  Bool IsInstanceOf(Int32 type) const;
  // Weak-reference id of the node: unique for the life of the process, never reused.
  UInt64 GetNodeId() const { return nodeId_; }

  // One-level ids read the container; an absent id declared in the node's description
  // reads as that type's default; anything else fails. Setting marks data changed.
  Bool GetParameter(const DescID& id, GeData& out, DESCFLAGS_GET flags = DESCFLAGS_GET_0);
  Bool SetParameter(const DescID& id, const GeData& value, DESCFLAGS_SET flags = DESCFLAGS_SET_0);

  // Sends a node message to the node's plug-in (recorded in its document's message log).
  Bool Message(Int32 type, void* data = nullptr);

 protected:
  explicit C4DAtom(Int32 type);

 private:
  friend struct hostlayer::NodeAccess;
  UInt64 nodeId_;
  Int32 type_;  // a list node's flags fill the four bytes after it
};

class GeListNode : public C4DAtom {
 public:
  GeListNode* GetNext() const { return next_; }
  GeListNode* GetPred() const { return pred_; }
  GeListNode* GetUp() const { return up_; }
  GeListNode* GetDown() const { return down_; }
  // Takes the node out of its list (the caller then owns it).
  void Remove();
  // The document the node is inserted in, or null.
  BaseDocument* GetDocument() const { return doc_; }
  // The plug-in instance of a registered type, or null.
  NodeData* GetNodeData() const { return nodeData_.get(); }

 protected:
  explicit GeListNode(Int32 type);

 public:
  ~GeListNode() override;

 private:
  friend struct hostlayer::NodeAccess;
  // What a frame reads of most objects, placed in the node's first cache line: the flags,
  // the list links (which invalidating a subtree walks) and the document.
  bool isTag_ = false;
  // An object's matrix cache flags (see BaseObject).
  mutable bool mgValid_ = false;
  mutable bool mgInverseValid_ = false;
  mutable bool mlPending_ = false;
  GeListNode* next_ = nullptr;
  GeListNode* pred_ = nullptr;
  GeListNode* up_ = nullptr;
  GeListNode* down_ = nullptr;
  BaseDocument* doc_ = nullptr;   // set on top-level objects and propagated on insertion
  std::unique_ptr<NodeData> nodeData_;
  friend class C4DAtom;
  friend class BaseObject;
};

inline Bool C4DAtom::IsInstanceOf(Int32 type) const {
  if (type == 0) return true;
  const bool isTag = static_cast<const GeListNode*>(this)->isTag_;
  if (type == Obase) return !isTag;
  if (type == Tbase) return isTag;
  return type_ == type;
}

class BaseList2D : public GeListNode {
 public:
  // The parameter container, or null for a node without one.
  BaseContainer* GetDataInstance() { return hasContainer_ ? &data_ : nullptr; }
  const BaseContainer* GetDataInstance() const { return hasContainer_ ? &data_ : nullptr; }

  String GetName() const { return name_; }
  void SetName(const String& name);

  // "Changed since the end of the previous evaluation of the node's document"; a query
  // does not consume the change. A new node counts as changed until its first evaluation.
  Bool IsDirty(DIRTYFLAGS flags) const;
  void SetDirty(DIRTYFLAGS flags);

  CTrack* GetFirstCTrack() const;
  CTrack* FindCTrack(const DescID& id) const;
  // Inserts a track in the node's sorted order (by description id); the node owns it.
  void InsertTrackSorted(CTrack* track);
  Int32 GetTrackCount() const { return static_cast<Int32>(tracks_.size()); }
  CTrack* GetTrack(Int32 i) const { return tracks_[i].get(); }

 protected:
  explicit BaseList2D(Int32 type);

 public:
  ~BaseList2D() override;

 private:
  friend struct hostlayer::NodeAccess;
  // Change state on the host's clock, which every change and every document checkpoint
  // advances: a node is changed when its last change (matrix, data) comes after the last
  // checkpoint it went through. A document's checkpoint covers the nodes that were in it
  // then (joined before it); leaving a document keeps what it covered in lastCheckpoint_.
  // First, beside the list node's own fields: a frame marks every moved object changed.
  UInt64 changedAt_[2];
  UInt64 lastCheckpoint_ = 0;
  UInt64 joinedAt_ = 0;
  UInt64 LastCheckpoint() const;
  BaseContainer data_;
  bool hasContainer_ = true;
  String name_;
  std::vector<std::unique_ptr<CTrack>> tracks_;
};

class BaseObject : public BaseList2D {
 public:
  // A node of `type`: a registered plug-in type gets its instance and its Init; null (5140)
  // and joint (1019362) are plain objects. Null when the allocation is refused.
  static BaseObject* Alloc(Int32 type);
  // Removes the object if inserted and frees it with its children, tags and tracks.
  static void Free(BaseObject*& op);

  BaseObject* GetNext() const { return static_cast<BaseObject*>(GeListNode::GetNext()); }
  BaseObject* GetPred() const { return static_cast<BaseObject*>(GeListNode::GetPred()); }
  BaseObject* GetUp() const { return static_cast<BaseObject*>(GeListNode::GetUp()); }
  BaseObject* GetDown() const { return static_cast<BaseObject*>(GeListNode::GetDown()); }

  // Global matrix: the parent's global matrix times the local one, except that a matrix
  // given to SetMg is returned as given until the object or an ancestor changes (the
  // product would differ from it by rounding). Nothing is normalised.
  Matrix GetMg() const { return GetMgRef(); }
  Matrix GetMl() const { return GetMlRef(); }
  void SetMl(const Matrix& m);
  // Makes m the global matrix; the local one becomes inverse(parent's Mg) * m. Below an
  // invertible parent that local is worked out when first read (GetMl, or GetMg after an
  // ancestor moved), so a pose that sets every joint by its global matrix, parents first,
  // inverts nothing.
  void SetMg(const Matrix& m);

  // An object's storage is aligned by hand within a plain allocation: the general aligned
  // allocation leaves a fragment behind per object, which slows every later allocation
  // down as a scene grows.
  static void* operator new(std::size_t size, std::align_val_t align);
  static void operator delete(void* p, std::align_val_t align);

  BaseTag* GetFirstTag() const { return firstTag_; }
  // The nr-th tag of `type`, or null.
  BaseTag* GetTag(Int32 type, Int32 nr = 0) const;
  // Inserts after `pred`, or first when pred is null. The object owns the tag.
  void InsertTag(BaseTag* tag, BaseTag* pred = nullptr);

 protected:
  explicit BaseObject(Int32 type);

 public:
  ~BaseObject() override;

 private:
  friend struct hostlayer::NodeAccess;
  friend class GeListNode;
  // Marks the cached global matrix of this object and of its whole subtree out of date.
  void InvalidateMg();
  const Matrix& ComputeMg() const;
  const Matrix& GetMgRef() const { return mgValid_ ? mg_ : ComputeMg(); }
  // Works out the local matrix that SetMg left pending (mlPending_).
  const Matrix& SettleMl() const;
  const Matrix& GetMlRef() const { return mlPending_ ? SettleMl() : ml_; }
  // The global matrix as last computed or set (mgValid_). Valid only while every ancestor's
  // is valid too, so that invalidating a subtree can stop at an object already out of date.
  // While mlPending_ it keeps the global given to SetMg, out of date or not. It and the
  // next one fill three cache lines, all that SetMg writes besides the node's first two.
  alignas(64) mutable Matrix mg_;
  // While mlPending_: the parent's global matrix when SetMg ran.
  Matrix upMgAtSet_;
  // The local matrix, unless mlPending_.
  mutable Matrix ml_;
  // The inverse of mg_ (mgInverseValid_), computed when a child is placed by its global
  // matrix (a hand's fingers share their hand's) and out of date whenever mg_ is.
  mutable Matrix mgInverse_;
  const Matrix& GetMgInverse() const;
  BaseTag* firstTag_ = nullptr;
};

namespace hostlayer {
// The node table: node id -> live node, null once freed (ids are never reused). Links are
// resolved through it on every read, inline, since a frame reads many links.
struct NodeTable {
  BaseList2D* const* nodes = nullptr;
  UInt64 size = 0;
};
extern NodeTable g_nodeTable;
inline BaseList2D* LookupNode(UInt64 id) { return id < g_nodeTable.size ? g_nodeTable.nodes[id] : nullptr; }
}  // namespace hostlayer

inline BaseList2D* GeData::GetLink(const BaseDocument* doc, Int32 instanceOf) const {
  if (type_ != DA_ALIASLINK || !doc) return nullptr;
  BaseList2D* node = hostlayer::LookupNode(static_cast<UInt64>(u_.i));
  if (!node || node->GetDocument() != doc) return nullptr;
  if (instanceOf != 0 && !node->IsInstanceOf(instanceOf)) return nullptr;
  return node;
}

inline BaseObject* BaseContainer::GetObjectLink(Int32 id, const BaseDocument* doc) const {
  return static_cast<BaseObject*>(GetLink(id, doc, Obase));
}

class BaseTag : public BaseList2D {
 public:
  static BaseTag* Alloc(Int32 type);
  static void Free(BaseTag*& tag);

  BaseTag* GetNext() const { return static_cast<BaseTag*>(GeListNode::GetNext()); }
  BaseTag* GetPred() const { return static_cast<BaseTag*>(GeListNode::GetPred()); }
  // The object that carries the tag, or null.
  BaseObject* GetObject() const { return object_; }

 protected:
  explicit BaseTag(Int32 type);

 public:
  ~BaseTag() override;

 private:
  friend struct hostlayer::NodeAccess;
  BaseObject* object_ = nullptr;
};

// What a document records for inspection: undo entries, update events, node messages
// sent by plug-ins.
struct UndoRecord { Int32 kind; UInt64 node; };
struct MessageRecord { UInt64 node; Int32 type; };

class BaseDocument {
 public:
  static BaseDocument* Alloc();
  static void Free(BaseDocument*& doc);
  BaseDocument(const BaseDocument&) = delete;
  BaseDocument& operator=(const BaseDocument&) = delete;

  BaseTime GetTime() const { return time_; }
  void SetTime(const BaseTime& t) { time_ = t; }
  // Frames per second, never below 1.
  Int32 GetFps() const { return fps_; }
  void SetFps(Int32 fps) { fps_ = fps < 1 ? 1 : fps; }

  // Inserts `op` under `parent` (top level when null) after `pred`; a null pred inserts
  // it as the FIRST child. The document owns inserted objects.
  void InsertObject(BaseObject* op, BaseObject* parent, BaseObject* pred);
  BaseObject* GetFirstObject() const { return first_; }

  Bool AddUndo(Int32 kind, void* node);

  const std::vector<UndoRecord>& GetUndoLog() const { return undo_; }
  const std::vector<MessageRecord>& GetMessageLog() const { return messages_; }
  Int32 GetEventCount() const { return events_; }

 private:
  BaseDocument() = default;
  ~BaseDocument();
  friend struct hostlayer::NodeAccess;
  BaseTime time_;
  Int32 fps_ = 25;
  BaseObject* first_ = nullptr;
  std::vector<UndoRecord> undo_;
  std::vector<MessageRecord> messages_;
  Int32 events_ = 0;
  UInt64 checkpointAt_ = 0;  // the host's clock at the last checkpoint
};

BaseDocument* GetActiveDocument();
// Posts an update event to the active document (counted).
void EventAdd(Int32 flags = 0);

// ---------------------------------------------------------------------------------------
// Animation: a track per animated parameter, a curve of keys per track.
enum CCURVE : Int32 { CCURVE_CURVE = 1 };
enum FINDANIM : Int32 { FINDANIM_EXACT = 0 };

class CCurve;

class CKey {
 public:
  BaseTime GetTime() const { return time_; }
  Float GetValue() const { return value_; }
  void SetValue(CCurve* curve, Float v);
  Bool IsFilled() const { return filled_; }

 private:
  friend class CCurve;
  friend class CTrack;
  BaseTime time_;
  Float value_ = 0.0;
  Bool filled_ = false;
};

class CCurve {
 public:
  Int32 GetKeyCount() const { return static_cast<Int32>(keys_.size()); }
  CKey* GetKey(Int32 i) const { return keys_[i].get(); }
  // The key at exactly `t`, or null.
  CKey* FindKey(const BaseTime& t, Int32* index = nullptr, FINDANIM mode = FINDANIM_EXACT) const;
  // Adds a key at `t` in time order; an existing key at `t` is returned instead.
  CKey* AddKey(const BaseTime& t, Int32* index = nullptr);

 private:
  std::vector<std::unique_ptr<CKey>> keys_;
};

class CTrack {
 public:
  // A new track for `node`'s parameter `id` (not yet inserted); null when refused.
  static CTrack* Alloc(BaseList2D* node, const DescID& id);
  static void Free(CTrack*& track);

  const DescID& GetDescriptionID() const { return id_; }
  // The value curve, created when missing and `create` is set.
  CCurve* GetCurve(CCURVE type = CCURVE_CURVE, Bool create = true);
  // Completes a key after its value was set: marks it filled, keeps the value.
  Bool FillKey(BaseDocument* doc, BaseList2D* node, CKey* key);

 private:
  explicit CTrack(const DescID& id) : id_(id) {}
  friend struct hostlayer::NodeAccess;
  DescID id_;
  std::unique_ptr<CCurve> curve_;
};

// Ids of animated object parameters.
enum : Int32 {
  ID_BASEOBJECT_REL_POSITION = 903,
  ID_BASEOBJECT_REL_ROTATION = 904,
  VECTOR_X = 1000,
  VECTOR_Y = 1001,
  VECTOR_Z = 1002,
};

// Settings of the host's joint object (type Ojoint) that the set-up commands write.
enum : Int32 {
  HOSTJOINT_2005 = 2005,
  HOSTJOINT_2008 = 2008,
};

#pragma GCC visibility pop
