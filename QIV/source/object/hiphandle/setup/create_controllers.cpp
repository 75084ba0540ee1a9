// Creating the IK controllers: eleven new controller objects, each inserted first below
// the rig object, placed with a local matrix built from the markers (the rig object's
// space is the markers' space), given its set-up values and linked into its controller
// link. Every press makes a new set and repoints the links; older sets stay unlinked. A
// marker or frame point that is not finite makes the press change nothing
// (usable_fields.h).
#include "bone_table.h"
#include "hiphandle_message.h"
#include "ohiphandle.h"
#include "oqivikchest.h"
#include "oqivikfoot.h"
#include "oqivikhand.h"
#include "setup/new_object.h"
#include "setup/usable_fields.h"

namespace hiphandle {
namespace {

// Plug-in ids of the controller types.
enum : Int32 {
  kIKHand = 1037199,
  kIKElbow = 1037191,
  kIKFoot = 1037114,
  kIKKnee = 1037150,
  kIKHead = 1037152,
  kIKChest = 1037038,
  kIKHip = 1037033,
};

constexpr Vector kUp(0.0, 1.0, 0.0);

// The markers and frame points the controllers are placed and set up from.
constexpr Int32 kControllerReads[] = {
    HIPHANDLE_MARKER_HIP,                    HIPHANDLE_MARKER_LEFT_KNEE,
    HIPHANDLE_MARKER_RIGHT_KNEE,             HIPHANDLE_MARKER_LEFT_FOOT,
    HIPHANDLE_MARKER_RIGHT_FOOT,             HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION,
    HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION,   HIPHANDLE_MARKER_HEAD_DIRECTION,
    HIPHANDLE_MARKER_HEAD,                   HIPHANDLE_MARKER_HEAD_TOP,
    HIPHANDLE_MARKER_LEFT_ELBOW_POLE,        HIPHANDLE_MARKER_RIGHT_ELBOW_POLE,
    HIPHANDLE_MARKER_CHEST,                  HIPHANDLE_MARKER_CHEST_FRONT,
    HIPHANDLE_MARKER_CHEST_SIDE,             HIPHANDLE_MARKER_LEFT_ELBOW,
    HIPHANDLE_MARKER_RIGHT_ELBOW,            HIPHANDLE_MARKER_LEFT_WRIST,
    HIPHANDLE_MARKER_RIGHT_WRIST,            HIPHANDLE_MARKER_LEFT_HAND_DIRECTION,
    HIPHANDLE_MARKER_RIGHT_HAND_DIRECTION,   HIPHANDLE_MARKER_LOWER_SPINE,
    HIPHANDLE_MARKER_UPPER_SPINE,            HIPHANDLE_FOOT_LEFT_ANKLE,
    HIPHANDLE_FOOT_LEFT_BALL,                HIPHANDLE_FOOT_LEFT_TOE,
    HIPHANDLE_FOOT_LEFT_BANK_POS,            HIPHANDLE_FOOT_LEFT_BANK_NEG,
    HIPHANDLE_FOOT_RIGHT_ANKLE,              HIPHANDLE_FOOT_RIGHT_BALL,
    HIPHANDLE_FOOT_RIGHT_TOE,                HIPHANDLE_FOOT_RIGHT_BANK_POS,
    HIPHANDLE_FOOT_RIGHT_BANK_NEG,           HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_BONE,
    HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR_BONE,  HIPHANDLE_CHESTLOCAL_LEFT_COLLAR,
    HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR,
};

Vector At(const BaseContainer& bc, Int32 id) { return bc.GetVector(id); }

// z toward `target`, x = n(up x z), y = n(z x x): the elbows and the feet.
Matrix UpAimedFrame(const Vector& origin, const Vector& target) {
  const Vector z = Normalize(target - origin);
  const Vector x = Normalize(Cross(kUp, z));
  return Matrix(origin, x, Normalize(Cross(z, x)), z);
}

// At the wrist, z toward the hand direction marker, y = n(z x side), x = n(y x z). The
// side vector runs from the wrist to the elbow on the right and from the elbow to the wrist
// on the left, so that both hands' y axes point the same way (up, for the default figure).
Matrix HandFrame(const Vector& wrist, const Vector& direction, const Vector& side) {
  const Vector z = Normalize(direction - wrist);
  const Vector y = Normalize(Cross(z, side));
  return Matrix(wrist, Normalize(Cross(y, z)), y, z);
}

// Identity axes at `origin`.
Matrix Placed(const Vector& origin) { return Matrix(origin, Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)); }

Matrix RightHandFrame(const BaseContainer& bc) {
  const Vector wrist = At(bc, HIPHANDLE_MARKER_RIGHT_WRIST);
  return HandFrame(wrist, At(bc, HIPHANDLE_MARKER_RIGHT_HAND_DIRECTION), At(bc, HIPHANDLE_MARKER_RIGHT_ELBOW) - wrist);
}
Matrix LeftHandFrame(const BaseContainer& bc) {
  const Vector wrist = At(bc, HIPHANDLE_MARKER_LEFT_WRIST);
  return HandFrame(wrist, At(bc, HIPHANDLE_MARKER_LEFT_HAND_DIRECTION), wrist - At(bc, HIPHANDLE_MARKER_LEFT_ELBOW));
}
Matrix RightElbowFrame(const BaseContainer& bc) {
  return UpAimedFrame(At(bc, HIPHANDLE_MARKER_RIGHT_ELBOW), At(bc, HIPHANDLE_MARKER_RIGHT_ELBOW_POLE));
}
Matrix LeftElbowFrame(const BaseContainer& bc) {
  return UpAimedFrame(At(bc, HIPHANDLE_MARKER_LEFT_ELBOW), At(bc, HIPHANDLE_MARKER_LEFT_ELBOW_POLE));
}
Matrix RightFootControllerFrame(const BaseContainer& bc) {
  return UpAimedFrame(At(bc, HIPHANDLE_MARKER_RIGHT_FOOT), At(bc, HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION));
}
Matrix LeftFootControllerFrame(const BaseContainer& bc) {
  return UpAimedFrame(At(bc, HIPHANDLE_MARKER_LEFT_FOOT), At(bc, HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION));
}
// Ten units in front of the knee marker.
Matrix RightKneeFrame(const BaseContainer& bc) {
  return Placed(At(bc, HIPHANDLE_MARKER_RIGHT_KNEE) + Vector(0.0, 0.0, -10.0));
}
Matrix LeftKneeFrame(const BaseContainer& bc) {
  return Placed(At(bc, HIPHANDLE_MARKER_LEFT_KNEE) + Vector(0.0, 0.0, -10.0));
}
// At the head marker, y toward the head top, x across the face.
Matrix HeadFrame(const BaseContainer& bc) {
  const Vector head = At(bc, HIPHANDLE_MARKER_HEAD);
  const Vector y = Normalize(At(bc, HIPHANDLE_MARKER_HEAD_TOP) - head);
  const Vector x = Normalize(Cross(y, head - At(bc, HIPHANDLE_MARKER_HEAD_DIRECTION)));
  return Matrix(head, x, y, Normalize(Cross(x, y)));
}
// Identity local axes at the hip marker: below the rig object they already turn with it.
Matrix HipControllerFrame(const BaseContainer& bc) { return Placed(At(bc, HIPHANDLE_MARKER_HIP)); }

void SetUpHand(Int32 side, BaseContainer& ctrl) { ctrl.SetInt32(IKHAND_SIDE, side); }

// The foot's rest and posed points from its foot-frame points, and the bank pivots of its
// side; the other side's pivots keep the controller's defaults.
struct FootSetUp {
  Int32 side;
  Int32 ankle, ball, toe, bankNeg, bankPos;  // rig parameters
  Int32 pivotNeg, pivotPos;                  // controller parameters
};
constexpr FootSetUp kRightFoot{1,
                               HIPHANDLE_FOOT_RIGHT_ANKLE,
                               HIPHANDLE_FOOT_RIGHT_BALL,
                               HIPHANDLE_FOOT_RIGHT_TOE,
                               HIPHANDLE_FOOT_RIGHT_BANK_NEG,
                               HIPHANDLE_FOOT_RIGHT_BANK_POS,
                               IKFOOT_RIGHT_PIVOT_NEG,
                               IKFOOT_RIGHT_PIVOT_POS};
constexpr FootSetUp kLeftFoot{0,
                              HIPHANDLE_FOOT_LEFT_ANKLE,
                              HIPHANDLE_FOOT_LEFT_BALL,
                              HIPHANDLE_FOOT_LEFT_TOE,
                              HIPHANDLE_FOOT_LEFT_BANK_NEG,
                              HIPHANDLE_FOOT_LEFT_BANK_POS,
                              IKFOOT_LEFT_PIVOT_NEG,
                              IKFOOT_LEFT_PIVOT_POS};

void SetUpFoot(const FootSetUp& f, const BaseContainer& bc, BaseContainer& ctrl) {
  ctrl.SetInt32(IKFOOT_SIDE, f.side);
  ctrl.SetVector(IKFOOT_ANKLE_REST, At(bc, f.ankle));
  ctrl.SetVector(IKFOOT_ANKLE, At(bc, f.ankle));
  ctrl.SetVector(IKFOOT_BALL_REST, At(bc, f.ball));
  ctrl.SetVector(IKFOOT_BALL, At(bc, f.ball));
  ctrl.SetVector(IKFOOT_TOE_REST, At(bc, f.toe));
  ctrl.SetVector(IKFOOT_TOE, At(bc, f.toe));
  ctrl.SetVector(f.pivotNeg, At(bc, f.bankNeg));
  ctrl.SetVector(f.pivotPos, At(bc, f.bankPos));
}

// The collars from the chest-frame points, and the hip point from the highest linked spine
// joint's marker; without a linked spine the hip point keeps the controller's defaults.
void SetUpChest(const MessageContext& m, BaseContainer& ctrl) {
  const BaseContainer& bc = *m.bc;
  const Vector leftJoint = At(bc, HIPHANDLE_CHESTLOCAL_LEFT_COLLAR);
  const Vector rightJoint = At(bc, HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR);
  const Vector leftBone = At(bc, HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_BONE);
  const Vector rightBone = At(bc, HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR_BONE);
  ctrl.SetVector(IKCHEST_LEFT_COLLAR_JOINT, leftJoint);
  ctrl.SetVector(IKCHEST_RIGHT_COLLAR_JOINT, rightJoint);
  ctrl.SetVector(IKCHEST_LEFT_COLLAR_BONE, leftBone);
  ctrl.SetFloat(IKCHEST_LEFT_COLLAR_LENGTH, Len(leftBone));
  ctrl.SetVector(IKCHEST_RIGHT_COLLAR_BONE, rightBone);
  ctrl.SetFloat(IKCHEST_RIGHT_COLLAR_LENGTH, Len(rightBone));
  ctrl.SetVector(IKCHEST_LEFT_COLLAR_TIP, leftJoint + leftBone);
  ctrl.SetVector(IKCHEST_RIGHT_COLLAR_TIP, rightJoint + rightBone);

  Int32 spine = 0;
  if (m.Link(HIPHANDLE_BONE_UPPER_SPINE)) {
    spine = HIPHANDLE_MARKER_UPPER_SPINE;
  } else if (m.Link(HIPHANDLE_BONE_LOWER_SPINE)) {
    spine = HIPHANDLE_MARKER_LOWER_SPINE;
  } else {
    return;
  }
  const Vector s = At(bc, spine);
  const Vector hip = ~ChestFrame(bc) * s;
  ctrl.SetFloat(IKCHEST_SPINE_LENGTH, Len(s - At(bc, HIPHANDLE_MARKER_CHEST)));
  ctrl.SetVector(IKCHEST_HIP, hip);
  ctrl.SetVector(IKCHEST_HIP_REST, hip);
}

struct ControllerRow {
  Int32 type;
  const char* name;  // null: the host's name for a new object of the type
  Int32 link;
  Matrix (*frame)(const BaseContainer& bc);
  void (*setUp)(const MessageContext& m, BaseContainer& ctrl);  // null: nothing to write
};

// In the order of creation; each goes in first, so the rig's children read the reverse.
const ControllerRow kControllers[] = {
    {kIKHand, "Right QIV IK Hand", HIPHANDLE_IK_RIGHT_HAND, RightHandFrame,
     [](const MessageContext&, BaseContainer& c) { SetUpHand(1, c); }},
    {kIKElbow, "Right QIV IK Elbow", HIPHANDLE_IK_RIGHT_ELBOW, RightElbowFrame, nullptr},
    {kIKHand, "Left QIV IK Hand", HIPHANDLE_IK_LEFT_HAND, LeftHandFrame,
     [](const MessageContext&, BaseContainer& c) { SetUpHand(0, c); }},
    {kIKElbow, "Left QIV IK Elbow", HIPHANDLE_IK_LEFT_ELBOW, LeftElbowFrame, nullptr},
    {kIKFoot, "Right QIV IK Foot", HIPHANDLE_IK_RIGHT_FOOT, RightFootControllerFrame,
     [](const MessageContext& m, BaseContainer& c) { SetUpFoot(kRightFoot, *m.bc, c); }},
    {kIKKnee, "Right QIV IK Knee", HIPHANDLE_IK_RIGHT_KNEE, RightKneeFrame, nullptr},
    {kIKFoot, "Left QIV IK Foot", HIPHANDLE_IK_LEFT_FOOT, LeftFootControllerFrame,
     [](const MessageContext& m, BaseContainer& c) { SetUpFoot(kLeftFoot, *m.bc, c); }},
    {kIKKnee, "Left QIV IK Knee", HIPHANDLE_IK_LEFT_KNEE, LeftKneeFrame, nullptr},
    {kIKHead, nullptr, HIPHANDLE_IK_HEAD, HeadFrame, nullptr},
    {kIKChest, nullptr, HIPHANDLE_IK_CHEST, ChestFrame, SetUpChest},
    {kIKHip, nullptr, HIPHANDLE_IK_HIP, HipControllerFrame, nullptr},
};

}  // namespace

// A refused controller is skipped and its link kept; one without a parameter container is
// placed and linked but gets no set-up values.
void CreateControllers(const MessageContext& m) {
  if (!m.doc) return;
  if (!FieldsUsable(m, RigAction(m, "create the controllers of"), {kControllerReads})) return;
  for (const ControllerRow& row : kControllers) {
    BaseObject* ctrl = BaseObject::Alloc(row.type);
    if (!ctrl) continue;
    InsertNewObject(m.doc, ctrl, m.op);
    if (row.name) ctrl->SetName(row.name);
    ctrl->SetMl(row.frame(*m.bc));
    if (BaseContainer* cc = ctrl->GetDataInstance(); cc && row.setUp) row.setUp(m, *cc);
    m.bc->SetLink(row.link, ctrl);
  }
}

}  // namespace hiphandle
