// The rig's registration, its defaults and its place in the expression pipeline.
#include "hiphandle.h"

#include "hiphandle_defaults.h"
#include "ohiphandle.h"

namespace {
constexpr Int32 kRigPluginId = 1036581;
// The host's object flags; OBJECT_CALL_ADDEXECUTION (0x8000) among them makes the host ask
// AddToExecution where the rig runs.
constexpr Int32 kRigInfoFlags = 0x8004;
}  // namespace

NodeData* HipHandle::Alloc() { return NewObjClear<HipHandle>(); }

Bool RegisterHipHandle() {
  return RegisterObjectPlugin(kRigPluginId, GeLoadString(10000), kRigInfoFlags, HipHandle::Alloc, "Ohiphandle",
                              AutoBitmap("icon.tif", 1.0), 0);
}

// Every default, unconditionally: a second Init puts every parameter that has a default
// back to it and leaves the others as they are. The base frame starts at the object.
Bool HipHandle::Init(GeListNode* node) {
  auto* op = static_cast<BaseObject*>(node);
  BaseContainer* bc = op->GetDataInstance();
  if (!bc) return false;
  hiphandle::WriteDefaults(*bc, op->GetMg());
  return true;
}

// Bind needs an unbound rig with a linked character, except while the markers are being
// edited (modes 0 and 1); unbind needs a bound rig with a linked character.
Bool HipHandle::GetDEnabling(GeListNode* node, const DescID& id, const GeData&, DESCFLAGS_ENABLE,
                             const BaseContainer*) {
  const BaseContainer* bc = static_cast<BaseList2D*>(node)->GetDataInstance();
  if (!bc) return false;
  const Bool character = bc->GetObjectLink(HIPHANDLE_CHARACTER, GetActiveDocument()) != nullptr;
  const Bool bound = bc->GetBool(HIPHANDLE_BOUND);
  switch (id[0].id) {
    case HIPHANDLE_BIND: {
      const Int32 mode = bc->GetInt32(HIPHANDLE_MODE);
      return (!bound && character) || mode == 0 || mode == 1;
    }
    case HIPHANDLE_UNBIND: return bound && character;
    default: return true;
  }
}

Bool HipHandle::AddToExecution(BaseObject* op, PriorityList* list) {
  list->Add(op, EXECUTIONPRIORITY_EXPRESSION, EXECUTIONFLAGS_EXPRESSION);
  return true;
}
