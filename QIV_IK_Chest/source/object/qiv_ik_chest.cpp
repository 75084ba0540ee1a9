#include "qiv_ik_chest.h"

#include "ik_defaults.h"
#include "ik_draw.h"
#include "ik_plugin.h"
#include "oqivikchest.h"

namespace {

constexpr Int32 ID_QIVIKCHEST = 1037038;
// Before the rig objects (3000), so the rig reads the points of the same evaluation.
constexpr Int32 kChestPriority = 2000;
// The hip direction point's distance from the hip point, whatever the spine length.
constexpr Float kHipDirectionLength = 25.0;
constexpr Float kGizmoCircleRadius = 3.0;

using namespace qivik;

constexpr ParamDefault kDefaults[] = {
    BoolParam(IKCTRL_USE_ROTATION, true),
    BoolParam(IKCTRL_USE_POSITION, true),
    FloatParam(IKCTRL_WEIGHT, 0.0),
    BoolParam(IKCTRL_BASE_RELATIVE, true),
    BoolParam(IKCHEST_FOLLOW, true),
    FloatParam(IKCHEST_LEFT_COLLAR_RAISE, 0.0),
    FloatParam(IKCHEST_RIGHT_COLLAR_RAISE, 0.0),
    FloatParam(IKCHEST_LEFT_COLLAR_SWING, 0.0),
    FloatParam(IKCHEST_RIGHT_COLLAR_SWING, 0.0),
    FloatParam(IKCHEST_SPINE_SIDE, 0.0),
    FloatParam(IKCHEST_SPINE_BEND, 0.0),
    FloatParam(IKCHEST_HIP_TWIST, 0.0),
    VectorParam(IKCHEST_HIP_REST, Vector(0.0, -15.0, 0.0)),
    VectorParam(IKCHEST_LEFT_COLLAR_JOINT, Vector(3.5, 24.0, -4.0)),
    VectorParam(IKCHEST_RIGHT_COLLAR_JOINT, Vector(-3.5, 24.0, -4.0)),
    VectorParam(IKCHEST_LEFT_COLLAR_BONE, Vector(14.5, -3.0, 0.0)),
    VectorParam(IKCHEST_RIGHT_COLLAR_BONE, Vector(-14.5, -3.0, 0.0)),
    VectorParam(IKCHEST_LEFT_COLLAR_TIP, Vector(17.5, 21.0, -4.0)),
    VectorParam(IKCHEST_LEFT_COLLAR_TIP_OFFSET, Vector()),
    VectorParam(IKCHEST_RIGHT_COLLAR_TIP, Vector(-17.5, 21.0, -4.0)),
    VectorParam(IKCHEST_RIGHT_COLLAR_TIP_OFFSET, Vector()),
    VectorParam(IKCHEST_HIP, Vector(0.0, -15.0, 0.0)),
    VectorParam(IKCHEST_HIP_OFFSET, Vector()),
    VectorParam(IKCHEST_HIP_DIRECTION, Vector(0.0, -15.0, -25.0)),
    FloatParam(IKCHEST_LEFT_COLLAR_LENGTH, 14.807),
    FloatParam(IKCHEST_RIGHT_COLLAR_LENGTH, 14.807),
    FloatParam(IKCHEST_SPINE_LENGTH, 15.0),
};

// The parameters of one collar; the right swing enters negated, so that equal swings move
// both tips the same way in z.
struct Collar {
  Int32 joint, bone, length, raise, swing, tip, tipOffset;
  Float swingSign;
};
constexpr Collar kCollars[] = {
    {IKCHEST_LEFT_COLLAR_JOINT, IKCHEST_LEFT_COLLAR_BONE, IKCHEST_LEFT_COLLAR_LENGTH, IKCHEST_LEFT_COLLAR_RAISE,
     IKCHEST_LEFT_COLLAR_SWING, IKCHEST_LEFT_COLLAR_TIP, IKCHEST_LEFT_COLLAR_TIP_OFFSET, 1.0},
    {IKCHEST_RIGHT_COLLAR_JOINT, IKCHEST_RIGHT_COLLAR_BONE, IKCHEST_RIGHT_COLLAR_LENGTH, IKCHEST_RIGHT_COLLAR_RAISE,
     IKCHEST_RIGHT_COLLAR_SWING, IKCHEST_RIGHT_COLLAR_TIP, IKCHEST_RIGHT_COLLAR_TIP_OFFSET, -1.0},
};

constexpr Vector kUp(0.0, 1.0, 0.0);
constexpr Vector kForward(0.0, 0.0, 1.0);

// The collar tip at `length` from the joint: the bone's direction raised by `raise` in the
// plane of the bone and the up axis, then swung by `swing` toward the bone's side axis.
Vector CollarTip(const Vector& joint, const Vector& bone, Float length, Float raise, Float swing) {
  const Vector u = Normalize(bone);
  const Vector w = Normalize(Cross(u, kUp));
  const Vector v = Normalize(Cross(w, u));
  const Vector raised = Matrix(joint, u, v, w) * Vector(length * Cos(raise), length * Sin(raise), 0.0);
  const Vector k = Normalize(raised - joint);
  const Vector m = Normalize(Cross(w, k));
  return Matrix(joint, k, m, w) * Vector(length * Cos(swing), 0.0, length * Sin(swing));
}

// The hip point: the spine hangs down from the origin, leaned sideways by `side` and bent
// forward by `bend`.
Vector HipPoint(Float spine, Float side, Float bend) {
  const Vector hang(spine * Sin(side), -spine * Cos(side), 0.0);
  const Vector d = Normalize(-hang);
  const Vector e = Normalize(Cross(d, kForward));
  return Matrix(Vector(), e, d, kForward) * Vector(0.0, -spine * Cos(bend), spine * Sin(bend));
}

// The hip direction point, a fixed distance from the hip point, turned about the spine by
// `twist`.
Vector HipDirection(const Vector& hip, Float twist) {
  const Vector d = Normalize(-hip);
  const Vector e = Normalize(Cross(Vector(10.0, 0.0, 0.0), d));
  const Vector a = Normalize(Cross(d, e));
  return Matrix(hip, a, d, e) *
         Vector(kHipDirectionLength * Sin(twist), 0.0, -kHipDirectionLength * Cos(twist));
}

void DeriveChestPoints(BaseContainer& bc) {
  for (const Collar& c : kCollars) {
    const Vector joint = bc.GetVector(c.joint, Vector());
    const Vector bone = bc.GetVector(c.bone, Vector());
    const Vector tip = CollarTip(joint, bone, bc.GetFloat(c.length, 0.0), bc.GetFloat(c.raise, 0.0),
                                 c.swingSign * bc.GetFloat(c.swing, 0.0));
    bc.SetVector(c.tip, tip);
    bc.SetVector(c.tipOffset, tip - (joint + bone));
  }
  const Vector hip = HipPoint(bc.GetFloat(IKCHEST_SPINE_LENGTH, 0.0), bc.GetFloat(IKCHEST_SPINE_SIDE, 0.0),
                              bc.GetFloat(IKCHEST_SPINE_BEND, 0.0));
  bc.SetVector(IKCHEST_HIP, hip);
  bc.SetVector(IKCHEST_HIP_OFFSET, hip - bc.GetVector(IKCHEST_HIP_REST, Vector()));
  bc.SetVector(IKCHEST_HIP_DIRECTION, HipDirection(hip, bc.GetFloat(IKCHEST_HIP_TWIST, 0.0)));
}

// A circle of the gizmo in the controller's XY plane.
void RestCircle(BaseDraw* bd, const Vector& center) {
  Circle(bd, center, Vector(kGizmoCircleRadius, 0.0, 0.0), Vector(0.0, kGizmoCircleRadius, 0.0));
}

// The small skeleton: lines to the collar joints, each collar with its tip, joint and rest
// tip, then the spine with the hip point, the hip direction point and the rest hip point.
void DrawChestGizmo(BaseDraw* bd, const BaseContainer& bc) {
  Pen(bd, kWhite);
  for (const Collar& c : kCollars) Line(bd, Vector(), bc.GetVector(c.joint, Vector()));
  for (const Collar& c : kCollars) {
    const Vector joint = bc.GetVector(c.joint, Vector());
    const Vector tip = bc.GetVector(c.tip, Vector());
    const Vector restTip = joint + bc.GetVector(c.bone, Vector());
    Line(bd, joint, tip);
    Dot(bd, tip);
    Dot(bd, joint);
    Dot(bd, restTip);
    RestCircle(bd, restTip);
  }
  const Vector hip = bc.GetVector(IKCHEST_HIP, Vector());
  const Vector direction = bc.GetVector(IKCHEST_HIP_DIRECTION, Vector());
  const Vector hipRest = bc.GetVector(IKCHEST_HIP_REST, Vector());
  Line(bd, Vector(), hip);
  Dot(bd, hip);
  Line(bd, hip, direction);
  Dot(bd, direction);
  Dot(bd, hipRest);
  RestCircle(bd, hipRest);
}

}  // namespace

NodeData* QIVIKChestObject::Alloc() { return NewObjClear<QIVIKChestObject>(); }

Bool QIVIKChestObject::Init(GeListNode* node) { return WriteDefaults(node, kDefaults); }

Bool QIVIKChestObject::Message(GeListNode*, Int32, void*) { return true; }

DRAWRESULT QIVIKChestObject::Draw(BaseObject* op, DRAWPASS pass, BaseDraw* bd, BaseDrawHelp* bh) {
  return DrawController(op, pass, bd, bh, DrawChestGizmo);
}

Bool QIVIKChestObject::AddToExecution(BaseObject* op, PriorityList* list) {
  list->Add(op, kChestPriority, EXECUTIONFLAGS_0);
  return true;
}

// The derived points are a cache of the chest's own parameters: recomputed only when the
// host reports a data change (a new chest counts as changed), never for a mere move.
EXECUTIONRESULT QIVIKChestObject::Execute(BaseObject* op, BaseDocument*, BaseThread*, Int32, EXECUTIONFLAGS) {
  BaseContainer* bc = op ? op->GetDataInstance() : nullptr;
  if (!bc || !op->IsDirty(DIRTYFLAGS_DATA)) return EXECUTIONRESULT_OK;
  DeriveChestPoints(*bc);
  return EXECUTIONRESULT_OK;
}

Bool RegisterQIVIKChest() {
  return RegisterController(ID_QIVIKCHEST, OBJECT_CALL_ADDEXECUTION, QIVIKChestObject::Alloc, "Oqivikchest");
}
