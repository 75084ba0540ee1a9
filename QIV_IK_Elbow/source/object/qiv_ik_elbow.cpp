/*
 * Defines the elbow controller, which carries parameters and a gizmo but derives no values. Init
 * writes the kDefaults values into a new node, and Draw hands the shared DrawController the
 * ball-and-arrow gizmo. Message and Execute only report success. Registration ties the plugin ID
 * to Alloc and the "Oqivikelbow" description.
 */
#include "qiv_ik_elbow.h"

#include "ik_defaults.h"
#include "ik_draw.h"
#include "ik_plugin.h"
#include "oqivikelbow.h"

namespace {

constexpr Int32 ID_QIVIKELBOW = 1037191;

using namespace qivik;

constexpr ParamDefault kDefaults[] = {
    FloatParam(IKCTRL_WEIGHT, 0.0),
    BoolParam(IKCTRL_BASE_RELATIVE, true),
    BoolParam(IKELBOW_FOLLOW, true),
    BoolParam(IKCTRL_USE_POSITION, true),
    BoolParam(IKELBOW_USE_DIRECTION, true),
};

// A ball with an arrow along +z, its barbs wider and further back than the hand's.
void DrawElbowGizmo(BaseDraw* bd, const BaseContainer&) {
  Pen(bd, kWhite);
  // A wire ball of radius 2 about the controller's origin, then an arrow with its tip at z = 15
  // and its barbs ending at y = ±4, z = 10.
  WireSphere(bd, 2.0);
  DrawArrow(bd, {Vector(0.0, 0.0, 15.0), Vector(0.0, 4.0, 10.0), Vector(0.0, -4.0, 10.0), false});
}

}  // namespace

NodeData* QIVIKElbowObject::Alloc() { return NewObjClear<QIVIKElbowObject>(); }

Bool QIVIKElbowObject::Init(GeListNode* node) { return WriteDefaults(node, kDefaults); }

Bool QIVIKElbowObject::Message(GeListNode*, Int32, void*) { return true; }

DRAWRESULT QIVIKElbowObject::Draw(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh) {
  return DrawController(op, pass, bd, bh, DrawElbowGizmo);
}

EXECUTIONRESULT QIVIKElbowObject::Execute(BaseObject*, BaseDocument*, BaseThread*, Int32, EXECUTIONFLAGS) {
  return EXECUTIONRESULT_OK;
}

Bool RegisterQIVIKElbow() {
  return RegisterController(ID_QIVIKELBOW, 0, QIVIKElbowObject::Alloc, "Oqivikelbow");
}
