/*
 * Connects the magnet's parts to the host. Init writes the funnel defaults, and Draw hands
 * MAGNET_ENABLED and magnet::DrawOutline to the shared motion drawer. AddToExecution queues the
 * object at kPriorityWithRigs, and Execute runs magnet::Evaluate with the object's global matrix.
 * Evaluate returns at once when MAGNET_ENABLED is off.
 */
#include "qiv_magnet.h"

#include "magnet_draw.h"
#include "magnet_steer.h"
#include "ik_defaults.h"
#include "motion_frame.h"
#include "motion_plugin.h"
#include "oqivmagnet.h"

namespace {

constexpr Int32 ID_QIVMAGNET = 1036933;

using namespace qivik;

// No default for the rig list: until set, the magnet has no list of its own.
constexpr ParamDefault kDefaults[] = {
    BoolParam(MAGNET_ENABLED, true),
    FloatParam(MAGNET_MOUTH_WIDTH, 250.0),
    FloatParam(MAGNET_FAR_WIDTH, 600.0),
    FloatParam(MAGNET_LENGTH, 500.0),
    FloatParam(MAGNET_HEIGHT, 250.0),
    FloatParam(MAGNET_STRENGTH, 0.2),
    EmptyLinkParam(MOTION_SHARED_LIST),
};

}  // namespace

NodeData* QIVMagnetObject::Alloc() { return NewObjClear<QIVMagnetObject>(); }

Bool QIVMagnetObject::Init(GeListNode* node) { return WriteDefaults(node, kDefaults); }

Bool QIVMagnetObject::Message(GeListNode*, Int32, void*) { return true; }

DRAWRESULT QIVMagnetObject::Draw(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh) {
  return qivmotion::DrawMotionObject(op, pass, bd, bh, MAGNET_ENABLED, magnet::DrawOutline);
}

Bool QIVMagnetObject::AddToExecution(BaseObject* op, PriorityList* list) {
  return qivmotion::AddAtPriority(op, list, qivmotion::kPriorityWithRigs);
}

EXECUTIONRESULT QIVMagnetObject::Execute(BaseObject* op, BaseDocument* doc, BaseThread*, Int32, EXECUTIONFLAGS) {
  const BaseContainer* bc = op ? op->GetDataInstance() : nullptr;
  // A null object, or one without a data container, stops with OUTOFMEMORY before any rig is
  // steered.
  if (!bc) return EXECUTIONRESULT_OUTOFMEMORY;
  // GetMg places the funnel where the object sits in the world, not relative to its parent.
  magnet::Evaluate(*bc, op->GetMg(), doc);
  return EXECUTIONRESULT_OK;
}

Bool RegisterQIVMagnet() {
  return qivmotion::RegisterMotionObject(ID_QIVMAGNET, QIVMagnetObject::Alloc, "Oqivmagnet");
}
