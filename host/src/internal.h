// Internals shared by the host layer's source files.
#pragma once

#include <string>

#include "hostlayer/host.h"

namespace hostlayer {

// The host's change clock: every call returns a later time.
UInt64 Tick();

// Access to the nodes' private state for the host's own code.
struct NodeAccess {
  static void SetNodeData(GeListNode* n, NodeData* d) { n->nodeData_.reset(d); }
  static BaseContainer& Data(BaseList2D* n) { return n->data_; }
  static void SetHasContainer(BaseList2D* n, bool has) { n->hasContainer_ = has; }
  // Ends the document's change state for every node in it, at once.
  static void Checkpoint(BaseDocument* doc) { doc->checkpointAt_ = Tick(); }
  static UInt64 CheckpointAt(const BaseDocument* doc) { return doc->checkpointAt_; }
  static void SetDocTree(GeListNode* n, BaseDocument* doc);
  static void MoveToDocument(BaseList2D* n, BaseDocument* doc);
  static BaseDocument* Doc(const GeListNode* n) { return n->doc_; }
  static void RecordMessage(BaseDocument* doc, UInt64 node, Int32 type) {
    doc->messages_.push_back({node, type});
  }
  static void CountEvent(BaseDocument* doc) { ++doc->events_; }
  static void RecordUndo(BaseDocument* doc, Int32 kind, UInt64 node) { doc->undo_.push_back({kind, node}); }
  static GeListNode*& Next(GeListNode* n) { return n->next_; }
  static GeListNode*& Pred(GeListNode* n) { return n->pred_; }
  static GeListNode*& Up(GeListNode* n) { return n->up_; }
  static GeListNode*& Down(GeListNode* n) { return n->down_; }
  static BaseObject*& TagOwner(BaseTag* t) { return t->object_; }
  static BaseTag*& FirstTag(BaseObject* o) { return o->firstTag_; }
  static BaseObject*& FirstObject(BaseDocument* d) { return d->first_; }
  static void MarkTag(GeListNode* n) { n->isTag_ = true; }
};

// Node table (see LookupNode): entering and leaving it.
UInt64 RegisterNode(BaseList2D* node);
void UnregisterNode(UInt64 id);

// Allocation hooks.
bool NodeAllocationAllowed(Int32 type);
bool TakeContainerlessNode();
bool CustomDataCreationAllowed();

// Plug-in registry.
const Registration* RegistrationOf(const C4DAtom* node);
// Library whose c4d_main is running (registrations are attributed to it).
void SetLoadingLibrary(const std::string& path);

// Delivers a node message to the node's plug-in without recording it (the host's own
// messages: panel sets and presses).
Bool DeliverMessage(GeListNode* node, Int32 type, void* data);

// Live documents (freed at shutdown).
void TrackDocument(BaseDocument* doc, bool alive);
void FreeAllDocuments();

void ResetFileHooks();
void ResetNoiseHook();
void ResetConsoleLines();

}  // namespace hostlayer
