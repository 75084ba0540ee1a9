/*
 * Connects the reflector's parts to the host. Init writes the defaults, and Draw hands
 * REFLECTOR_ENABLED and reflector::DrawOutline to the shared motion drawer. AddToExecution queues
 * the object at kPriorityWithRigs, and Execute runs reflector::Evaluate with the object's global
 * matrix.
 */
#include "qiv_reflector.h"

#include "reflector_draw.h"
#include "reflector_steer.h"
#include "ik_defaults.h"
#include "motion_frame.h"
#include "motion_plugin.h"
#include "oqivreflector.h"

namespace {

constexpr Int32 ID_QIVREFLECTOR = 1036934;

using namespace qivik;

// No default for the rig list: until set, the reflector has no list of its own.
constexpr ParamDefault kDefaults[] = {
    BoolParam(REFLECTOR_ENABLED, true),
    FloatParam(REFLECTOR_WIDTH, 250.0),
    FloatParam(REFLECTOR_HEIGHT, 250.0),
    FloatParam(REFLECTOR_DEPTH, 300.0),
    FloatParam(REFLECTOR_SOFTNESS, 0.9),
    EmptyLinkParam(MOTION_SHARED_LIST),
    Int32Param(REFLECTOR_BOUNCE_MODE, 0),
};

}  // namespace

NodeData* QIVReflectorObject::Alloc() { return NewObjClear<QIVReflectorObject>(); }

Bool QIVReflectorObject::Init(GeListNode* node) { return WriteDefaults(node, kDefaults); }

Bool QIVReflectorObject::Message(GeListNode*, Int32, void*) { return true; }

DRAWRESULT QIVReflectorObject::Draw(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh) {
  return qivmotion::DrawMotionObject(op, pass, bd, bh, REFLECTOR_ENABLED, reflector::DrawOutline);
}

Bool QIVReflectorObject::AddToExecution(BaseObject* op, PriorityList* list) {
  return qivmotion::AddAtPriority(op, list, qivmotion::kPriorityWithRigs);
}

EXECUTIONRESULT QIVReflectorObject::Execute(BaseObject* op, BaseDocument* doc, BaseThread*, Int32, EXECUTIONFLAGS) {
  const BaseContainer* bc = op ? op->GetDataInstance() : nullptr;
  // A null object, or one without a data container, stops with OUTOFMEMORY before any rig is
  // steered.
  if (!bc) return EXECUTIONRESULT_OUTOFMEMORY;
  // Evaluate does nothing when REFLECTOR_ENABLED is off; otherwise the box sits where GetMg places
  // the object in the world.
  reflector::Evaluate(*bc, op->GetMg(), doc);
  return EXECUTIONRESULT_OK;
}

Bool RegisterQIVReflector() {
  return qivmotion::RegisterMotionObject(ID_QIVREFLECTOR, QIVReflectorObject::Alloc, "Oqivreflector");
}
