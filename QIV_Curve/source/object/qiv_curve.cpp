/*
 * Registers the curve object and connects the host's callbacks to the curve's steering and
 * drawing. Init writes the defaults, Message couples radius and width after a panel edit, Draw
 * hands the outline to the shared motion drawing, AddToExecution places the curve at the rig
 * priority, and Execute evaluates it with the object's global matrix on each pass.
 */
#include "qiv_curve.h"

#include "curve_draw.h"
#include "curve_steer.h"
#include "ik_defaults.h"
#include "motion_frame.h"
#include "motion_plugin.h"
#include "oqivcurve.h"

namespace {

constexpr Int32 ID_QIVCURVE = 1036887;

using namespace qivik;

// No default for the rig list: until set, the curve has no list of its own.
constexpr ParamDefault kDefaults[] = {
    BoolParam(CURVE_ENABLED, true),
    FloatParam(CURVE_ANGLE, PI / 2.0),
    FloatParam(CURVE_STRENGTH, 1.0),
    FloatParam(CURVE_RADIUS, 400.0),
    FloatParam(CURVE_BAND_WIDTH, 500.0),
    FloatParam(CURVE_HEIGHT, 250.0),
    FloatParam(CURVE_LATERAL, 1.0),
    EmptyLinkParam(MOTION_SHARED_LIST),
};

}  // namespace

NodeData* QIVCurveObject::Alloc() { return NewObjClear<QIVCurveObject>(); }

Bool QIVCurveObject::Init(GeListNode* node) { return WriteDefaults(node, kDefaults); }

// A radius or width set through the panel keeps the band's inner edge from crossing the centre.
Bool QIVCurveObject::Message(GeListNode* node, Int32 type, void* data) {
  // Only a post-set message with both node and payload is acted on; every other message is
  // answered with true.
  if (type != MSG_DESCRIPTION_POSTSETPARAMETER || !node || !data) return true;
  const DescID* id = static_cast<DescriptionPostSetValue*>(data)->descid;
  BaseContainer* bc = static_cast<BaseList2D*>(node)->GetDataInstance();
  if (id && bc) curve::KeepRadiusAtLeastHalfWidth(*bc, *id);
  return true;
}

DRAWRESULT QIVCurveObject::Draw(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh) {
  return qivmotion::DrawMotionObject(op, pass, bd, bh, CURVE_ENABLED, curve::DrawOutline);
}

Bool QIVCurveObject::AddToExecution(BaseObject* op, PriorityList* list) {
  return qivmotion::AddAtPriority(op, list, qivmotion::kPriorityWithRigs);
}

EXECUTIONRESULT QIVCurveObject::Execute(BaseObject* op, BaseDocument* doc, BaseThread*, Int32, EXECUTIONFLAGS) {
  const BaseContainer* bc = op ? op->GetDataInstance() : nullptr;
  // A missing object or container is the only failure; a switched-off, zero-sweep or undefined
  // curve still returns OK, because Evaluate just returns early.
  if (!bc) return EXECUTIONRESULT_OUTOFMEMORY;
  // The global matrix places the arc's centre in world space, where the rigs' base matrices live.
  curve::Evaluate(*bc, op->GetMg(), doc);
  return EXECUTIONRESULT_OK;
}

Bool RegisterQIVCurve() {
  return qivmotion::RegisterMotionObject(ID_QIVCURVE, QIVCurveObject::Alloc, "Oqivcurve");
}
