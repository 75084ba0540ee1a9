/*
 * Defines the IK Head controller: Init writes its three defaults, Draw passes an arrow gizmo to
 * the shared DrawController, and the object registers under ID_QIVIKHEAD. Execute does no work and
 * only reports success.
 */
#include "qiv_ik_head.h"

#include "ik_defaults.h"
#include "ik_draw.h"
#include "ik_plugin.h"
#include "oqivikhead.h"

namespace {

constexpr Int32 ID_QIVIKHEAD = 1037152;

using namespace qivik;

constexpr ParamDefault kDefaults[] = {
    FloatParam(IKCTRL_WEIGHT, 0.0),
    BoolParam(IKCTRL_BASE_RELATIVE, true),
    BoolParam(IKHEAD_FOLLOW, true),
};

// An arrow along -z (the way the character faces), its barbs in the XZ plane.
void DrawHeadGizmo(BaseDraw* bd, const BaseContainer&) {
  Pen(bd, kWhite);
  // The tip is 25 units out at z = -25; the barbs sit 4 to each side in x and 5 back toward the
  // origin.
  DrawArrow(bd, {Vector(0.0, 0.0, -25.0), Vector(4.0, 0.0, -20.0), Vector(-4.0, 0.0, -20.0), true});
}

}  // namespace

NodeData* QIVIKHeadObject::Alloc() { return NewObjClear<QIVIKHeadObject>(); }

Bool QIVIKHeadObject::Init(GeListNode* node) { return WriteDefaults(node, kDefaults); }

// Every message is accepted without any change.
Bool QIVIKHeadObject::Message(GeListNode*, Int32, void*) { return true; }

DRAWRESULT QIVIKHeadObject::Draw(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh) {
  return DrawController(op, pass, bd, bh, DrawHeadGizmo);
}

EXECUTIONRESULT QIVIKHeadObject::Execute(BaseObject*, BaseDocument*, BaseThread*, Int32, EXECUTIONFLAGS) {
  return EXECUTIONRESULT_OK;
}

Bool RegisterQIVIKHead() {
  return RegisterController(ID_QIVIKHEAD, 0, QIVIKHeadObject::Alloc, "Oqivikhead");
}
