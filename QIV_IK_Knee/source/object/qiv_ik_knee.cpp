/*
 * Defines the IK Knee controller: Init writes three defaults, Draw passes a wire ball gizmo to the
 * shared DrawController, and the object registers under ID_QIVIKKNEE. Execute does no work and
 * only reports success.
 */
#include "qiv_ik_knee.h"

#include "ik_defaults.h"
#include "ik_draw.h"
#include "ik_plugin.h"
#include "oqivikknee.h"

namespace {

constexpr Int32 ID_QIVIKKNEE = 1037150;

using namespace qivik;

constexpr ParamDefault kDefaults[] = {
    FloatParam(IKCTRL_WEIGHT, 0.0),
    BoolParam(IKCTRL_BASE_RELATIVE, true),
    BoolParam(IKKNEE_FOLLOW, true),
};

// A ball only.
void DrawKneeGizmo(BaseDraw* bd, const BaseContainer&) {
  Pen(bd, kWhite);
  // Radius 3, one more than the ball in the hand gizmo.
  WireSphere(bd, 3.0);
}

}  // namespace

NodeData* QIVIKKneeObject::Alloc() { return NewObjClear<QIVIKKneeObject>(); }

Bool QIVIKKneeObject::Init(GeListNode* node) { return WriteDefaults(node, kDefaults); }

Bool QIVIKKneeObject::Message(GeListNode*, Int32, void*) { return true; }

DRAWRESULT QIVIKKneeObject::Draw(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh) {
  // DrawController receives the gizmo function to call rather than drawing it here.
  return DrawController(op, pass, bd, bh, DrawKneeGizmo);
}

EXECUTIONRESULT QIVIKKneeObject::Execute(BaseObject*, BaseDocument*, BaseThread*, Int32, EXECUTIONFLAGS) {
  return EXECUTIONRESULT_OK;
}

Bool RegisterQIVIKKnee() {
  return RegisterController(ID_QIVIKKNEE, 0, QIVIKKneeObject::Alloc, "Oqivikknee");
}
