/*
 * Defines the IK Hip controller: Init writes five defaults, Draw calls the shared DrawController
 * with no gizmo, and the object registers under ID_QIVIKHIP. Execute does no work and only reports
 * success.
 */
#include "qiv_ik_hip.h"

#include "ik_defaults.h"
#include "ik_draw.h"
#include "ik_plugin.h"
#include "oqivikhip.h"

namespace {

constexpr Int32 ID_QIVIKHIP = 1037033;

using namespace qivik;

// Unlike the head, knee and hand tables, this one also switches rotation use on, next to position
// use.
constexpr ParamDefault kDefaults[] = {
    BoolParam(IKCTRL_USE_ROTATION, true),
    BoolParam(IKCTRL_USE_POSITION, true),
    FloatParam(IKCTRL_WEIGHT, 0.0),
    BoolParam(IKCTRL_BASE_RELATIVE, true),
    BoolParam(IKHIP_FOLLOW, true),
};

}  // namespace

NodeData* QIVIKHipObject::Alloc() { return NewObjClear<QIVIKHipObject>(); }

Bool QIVIKHipObject::Init(GeListNode* node) { return WriteDefaults(node, kDefaults); }

Bool QIVIKHipObject::Message(GeListNode*, Int32, void*) { return true; }

// The hip has no gizmo: Draw only checks the container.
DRAWRESULT QIVIKHipObject::Draw(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh) {
  return DrawController(op, pass, bd, bh, nullptr);
}

EXECUTIONRESULT QIVIKHipObject::Execute(BaseObject*, BaseDocument*, BaseThread*, Int32, EXECUTIONFLAGS) {
  return EXECUTIONRESULT_OK;
}

Bool RegisterQIVIKHip() {
  return RegisterController(ID_QIVIKHIP, 0, QIVIKHipObject::Alloc, "Oqivikhip");
}
