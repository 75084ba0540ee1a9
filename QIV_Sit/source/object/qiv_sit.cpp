/*
 * Registers the seat as a plug-in object and routes the host's callbacks. Init writes the
 * defaults, and Draw hands the outline routine to the shared motion drawer, which is gated on the
 * enabled switch. AddToExecution places the seat at the priority shared with rigs. Execute
 * resolves the linked rig's container on each pass and hands both containers, the seat's global
 * matrix and the document time to the stage evaluation. The object holds no fields, so all state
 * lives in the two containers.
 */
#include "qiv_sit.h"

#include "ik_defaults.h"
#include "motion_frame.h"
#include "motion_plugin.h"
#include "oqivsit.h"
#include "sit_draw.h"
#include "sit_stages.h"

namespace {

constexpr Int32 ID_QIVSIT = 1036896;

using namespace qivik;

// A new seat is free, with every counter at 1. The heading step of the turn gets no
// default: the turn writes it before it first reads it.
constexpr ParamDefault kDefaults[] = {
    BoolParam(SIT_ENABLED, true),
    BoolParam(SIT_STAND_ONLY, false),
    FloatParam(SIT_RADIUS, 300.0),
    FloatParam(SIT_SEAT_HEIGHT, 50.0),
    FloatParam(SIT_SEAT_WIDTH, 50.0),
    FloatParam(SIT_SEAT_DEPTH, 50.0),
    FloatParam(SIT_DURATION, 5.0),
    FloatParam(SIT_FRONT_DISTANCE, 20.0),
    FloatParam(SIT_PARAM_1005, 0.5),
    EmptyLinkParam(SIT_RIG),
    BoolParam(SIT_APPROACH_PLANNED, false),
    VectorParam(SIT_START_POSITION, Vector(0.0, 0.0, -300.0)),
    VectorParam(SIT_APPROACH_POINT, Vector(0.0, 0.0, -20.0)),
    BoolParam(SIT_APPROACH_REACHED, false),
    BoolParam(SIT_TURNING, false),
    BoolParam(SIT_WALKING_AWAY, false),
    VectorParam(SIT_STATE_1014, Vector(0.0, 0.0, -1.0)),
    VectorParam(SIT_STATE_1017, Vector(-1.0, 0.0, 0.0)),
    VectorParam(SIT_STATE_1016, Vector()),
    FloatParam(SIT_TURN_FRAMES, 1.0),
    FloatParam(SIT_COUNTER_1024, 1.0),
    FloatParam(SIT_COUNTER_1025, 1.0),
    FloatParam(SIT_COUNTER_1029, 1.0),
    FloatParam(SIT_COUNTER_1026, 1.0),
    BoolParam(SIT_SEATED, false),
    FloatParam(SIT_SEATED_TIME, 0.0),
    FloatParam(SIT_EXIT_ANGLE, 0.0),
    VectorParam(SIT_EXIT_TARGET, Vector()),
    FloatParam(SIT_PARAM_1027, 0.5),
};

}  // namespace

NodeData* QIVSitObject::Alloc() { return NewObjClear<QIVSitObject>(); }

Bool QIVSitObject::Init(GeListNode* node) { return WriteDefaults(node, kDefaults); }

Bool QIVSitObject::Message(GeListNode*, Int32, void*) { return true; }

DRAWRESULT QIVSitObject::Draw(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh) {
  return qivmotion::DrawMotionObject(op, pass, bd, bh, SIT_ENABLED, sit::DrawOutline);
}

Bool QIVSitObject::AddToExecution(BaseObject* op, PriorityList* list) {
  return qivmotion::AddAtPriority(op, list, qivmotion::kPriorityWithRigs);
}

// The one linked rig, while the seat is on; the link is not type-tested.
EXECUTIONRESULT QIVSitObject::Execute(BaseObject* op, BaseDocument* doc, BaseThread*, Int32, EXECUTIONFLAGS) {
  // A missing node or data container reports out of memory, and no stage runs.
  BaseContainer* bc = op ? op->GetDataInstance() : nullptr;
  if (!bc) return EXECUTIONRESULT_OUTOFMEMORY;
  // With no linked rig, a rig without a container, or the seat switched off, nothing is evaluated
  // and the pass still reports OK. Without a document, the time passed on is 0.
  BaseObject* rig = bc->GetObjectLink(SIT_RIG, doc);
  BaseContainer* rc = rig ? rig->GetDataInstance() : nullptr;
  if (rc && bc->GetBool(SIT_ENABLED)) sit::Evaluate(*bc, *rc, op->GetMg(), doc ? doc->GetTime().Get() : 0.0);
  return EXECUTIONRESULT_OK;
}

Bool RegisterQIVSit() { return qivmotion::RegisterMotionObject(ID_QIVSIT, QIVSitObject::Alloc, "Oqivsit"); }
