/*
 * Defines the IK Hand controller: Init writes a table of parameter defaults, Draw passes a gizmo
 * of a ball, an arrow and a direction handle to the shared DrawController, and the object
 * registers under ID_QIVIKHAND. Execute does no work and only reports success, and Message accepts
 * every message, so the object computes nothing when it executes.
 */
#include "qiv_ik_hand.h"

#include "ik_defaults.h"
#include "ik_draw.h"
#include "ik_plugin.h"
#include "oqivikhand.h"

namespace {

constexpr Int32 ID_QIVIKHAND = 1037199;
// Distance of the direction handle's dot from the origin, the same as the arrow's length along +z.
constexpr Float kHandleRadius = 15.0;

using namespace qivik;

constexpr ParamDefault kDefaults[] = {
    FloatParam(IKCTRL_WEIGHT, 0.0),
    BoolParam(IKCTRL_BASE_RELATIVE, true),
    BoolParam(IKHAND_FOLLOW, true),
    BoolParam(IKCTRL_USE_POSITION, true),
    BoolParam(IKHAND_USE_DIRECTION, true),
    BoolParam(IKHAND_DRIVE_ELBOW, true),
    FloatParam(IKHAND_ANGLE, 0.0),
    Int32Param(IKHAND_SIDE, 0),
    FloatParam(IKHAND_FINGER_WEIGHT, 0.0),
    FloatParam(IKHAND_INDEX_CURL_1, 0.0),
    FloatParam(IKHAND_INDEX_CURL_2, 0.0),
    FloatParam(IKHAND_MIDDLE_CURL_1, 0.0),
    FloatParam(IKHAND_MIDDLE_CURL_2, 0.0),
    FloatParam(IKHAND_RING_CURL_1, 0.0),
    FloatParam(IKHAND_RING_CURL_2, 0.0),
    FloatParam(IKHAND_PINKY_CURL_1, 0.0),
    FloatParam(IKHAND_PINKY_CURL_2, 0.0),
    FloatParam(IKHAND_THUMB_CURL_1, 0.0),
    FloatParam(IKHAND_THUMB_CURL_2, 0.0),
    VectorParam(IKHAND_THUMB_OFFSET_1, Vector()),
    VectorParam(IKHAND_THUMB_OFFSET_2, Vector()),
};

// A ball with an arrow along +z and the direction handle in the XY plane; a right hand
// (side not 0) mirrors the handle to -x.
void DrawHandGizmo(BaseDraw* bd, const BaseContainer& bc) {
  Pen(bd, kWhite);
  WireSphere(bd, 2.0);
  DrawArrow(bd, {Vector(0.0, 0.0, 15.0), Vector(0.0, 3.0, 11.0), Vector(0.0, -3.0, 11.0), false});
  const Float angle = bc.GetFloat(IKHAND_ANGLE, 0.0);
  // The handle turns in the XY plane by IKHAND_ANGLE through Cos and Sin: angle 0 puts it at (15,
  // 0, 0), pi/2 at (0, 15, 0).
  Vector handle(kHandleRadius * Cos(angle), kHandleRadius * Sin(angle), 0.0);
  // Any nonzero side flips only x, so angle 0 gives (-15, 0, 0); the mirror is across the YZ
  // plane.
  if (bc.GetInt32(IKHAND_SIDE, 0) != 0) handle.x = -handle.x;
  Line(bd, Vector(), handle);
  Dot(bd, handle);
}

}  // namespace

NodeData* QIVIKHandObject::Alloc() { return NewObjClear<QIVIKHandObject>(); }

Bool QIVIKHandObject::Init(GeListNode* node) { return WriteDefaults(node, kDefaults); }

Bool QIVIKHandObject::Message(GeListNode*, Int32, void*) { return true; }

DRAWRESULT QIVIKHandObject::Draw(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh) {
  return DrawController(op, pass, bd, bh, DrawHandGizmo);
}

EXECUTIONRESULT QIVIKHandObject::Execute(BaseObject*, BaseDocument*, BaseThread*, Int32, EXECUTIONFLAGS) {
  return EXECUTIONRESULT_OK;
}

Bool RegisterQIVIKHand() {
  return RegisterController(ID_QIVIKHAND, 0, QIVIKHandObject::Alloc, "Oqivikhand");
}
