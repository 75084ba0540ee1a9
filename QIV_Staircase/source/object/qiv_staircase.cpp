/*
 * Plugs the staircase object into the host. Init writes the default parameters, GetDEnabling greys
 * out panel rows that the current mode does not use, Draw stores the step size before drawing the
 * outline through the shared motion drawer, and Execute hands each evaluation to
 * staircase::Evaluate. AddToExecution schedules that work after the rigs. The mode-only table and
 * ModeBit together tie panel rows to the STAIRCASE_MODE value, and any mode other than stairs and
 * moving falls into the third group.
 */
#include "qiv_staircase.h"

#include "ik_defaults.h"
#include "motion_frame.h"
#include "motion_plugin.h"
#include "oqivstaircase.h"
#include "staircase_draw.h"
#include "staircase_mode.h"
#include "staircase_steer.h"

namespace {

// Registration id of the object type; Alloc calls for this type create a QIVStaircaseObject.
constexpr Int32 ID_QIVSTAIRCASE = 1036939;

using namespace qivik;

// The rig list and the through-lift option get no default: until set, the staircase has no
// list of its own and the option reads as off.
constexpr ParamDefault kDefaults[] = {
    BoolParam(STAIRCASE_ENABLED, true),
    FloatParam(STAIRCASE_WIDTH, 250.0),
    FloatParam(STAIRCASE_HEIGHT, 300.0),
    FloatParam(STAIRCASE_LENGTH, 600.0),
    FloatParam(STAIRCASE_STEP_COUNT, 10.0),
    FloatParam(STAIRCASE_LANE, 0.5),
    FloatParam(STAIRCASE_APPROACH, 500.0),
    FloatParam(STAIRCASE_LANDING, 100.0),
    FloatParam(STAIRCASE_LIFT_POSITION, 0.5),
    FloatParam(STAIRCASE_STEP_DEPTH, 25.0),
    FloatParam(STAIRCASE_STEP_HEIGHT, 20.0),
    Int32Param(STAIRCASE_MODE, staircase::kStairs),
    FloatParam(STAIRCASE_SPEED, 1.0),
    FloatParam(STAIRCASE_SEED, 12345.0),
    BoolParam(STAIRCASE_RANDOM_LANE, true),
    EmptyLinkParam(MOTION_SHARED_LIST),
    EmptyLinkParam(STAIRCASE_LIFT_PLATFORM),
    FloatParam(STAIRCASE_LIFT_TARGET, 0.0),
    FloatParam(STAIRCASE_LIFT_LEVEL, 0.0),
};

// The panel rows that only some modes use.
enum Modes : unsigned { kForStairs = 1u << 0, kForMoving = 1u << 1, kForOthers = 1u << 2 };
// One panel row and a bitmask of the mode groups in which it stays enabled. For example,
// STAIRCASE_LANE with kForStairs | kForMoving is greyed out in every other mode.
struct ModeOnly {
  Int32 id;
  unsigned modes;
};
constexpr ModeOnly kModeOnly[] = {
    {STAIRCASE_STEP_COUNT, kForStairs},
    {STAIRCASE_SPEED, kForMoving},
    {STAIRCASE_LANDING, kForMoving},
    {STAIRCASE_LANE, kForStairs | kForMoving},
    {STAIRCASE_RANDOM_LANE, kForStairs | kForMoving},
    {STAIRCASE_SEED, kForStairs | kForMoving},
    {STAIRCASE_LIFT_OPTION, kForOthers},
    {STAIRCASE_LIFT_POSITION, kForOthers},
    {STAIRCASE_LIFT_PLATFORM, kForOthers},
    {STAIRCASE_LIFT_TARGET, kForOthers},
};

// Any mode value that is neither stairs nor moving, including one out of range, maps to
// kForOthers, so the lift rows are the ones enabled.
unsigned ModeBit(Int32 mode) {
  if (mode == staircase::kStairs) return kForStairs;
  if (mode == staircase::kMoving) return kForMoving;
  return kForOthers;
}

}  // namespace

NodeData* QIVStaircaseObject::Alloc() { return NewObjClear<QIVStaircaseObject>(); }

Bool QIVStaircaseObject::Init(GeListNode* node) { return WriteDefaults(node, kDefaults); }

Bool QIVStaircaseObject::Message(GeListNode*, Int32, void*) { return true; }

Bool QIVStaircaseObject::GetDEnabling(GeListNode* node, const DescID& id, const GeData&, DESCFLAGS_ENABLE,
                                      const BaseContainer*) {
  const BaseContainer* bc = node ? static_cast<BaseList2D*>(node)->GetDataInstance() : nullptr;
  // With no node or no container, every row reads as disabled.
  if (!bc) return false;
  // Only the first level of the id is compared, and the first matching row decides. Rows not in
  // the table fall through and stay enabled in every mode.
  for (const ModeOnly& row : kModeOnly)
    if (row.id == id[0].id) return (row.modes & ModeBit(bc->GetInt32(STAIRCASE_MODE))) != 0;
  return true;
}

// The step size is stored on every call with a container, drawn or not.
DRAWRESULT QIVStaircaseObject::Draw(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh) {
  // The step size is stored before the enabled check inside DrawMotionObject, so it is refreshed
  // even when nothing is drawn.
  if (BaseContainer* bc = op ? op->GetDataInstance() : nullptr) staircase::StoreStepSize(*bc);
  return qivmotion::DrawMotionObject(op, pass, bd, bh, STAIRCASE_ENABLED, staircase::DrawOutline);
}

Bool QIVStaircaseObject::AddToExecution(BaseObject* op, PriorityList* list) {
  // Queued at the priority after the rigs, so the staircase steers rigs that have already been
  // evaluated in the same pass.
  return qivmotion::AddAtPriority(op, list, qivmotion::kPriorityAfterRigs);
}

EXECUTIONRESULT QIVStaircaseObject::Execute(BaseObject* op, BaseDocument* doc, BaseThread*, Int32, EXECUTIONFLAGS) {
  BaseContainer* bc = op ? op->GetDataInstance() : nullptr;
  // Without a container, Evaluate is never reached and the host gets the out-of-memory result.
  if (!bc) return EXECUTIONRESULT_OUTOFMEMORY;
  staircase::Evaluate(op, *bc, doc);
  return EXECUTIONRESULT_OK;
}

Bool RegisterQIVStaircase() {
  return qivmotion::RegisterMotionObject(ID_QIVSTAIRCASE, QIVStaircaseObject::Alloc, "Oqivstaircase");
}
