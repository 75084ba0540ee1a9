/*
 * Places the rig object against a character's skeleton and rewrites its markers when they are
 * fitted to joints. The four id tables let each arm and leg routine serve either side. The placing
 * functions return the frame the markers are measured in, and the Fit functions then write into
 * the marker container. FitArm and FitHead read old marker offsets before overwriting them, and
 * FitArm also reads the hip markers, so the container must still hold its previous values when
 * they run.
 */
#include "bones/marker_fit.h"

#include "frame_axes.h"
#include "ohiphandle.h"
#include "setup/skeleton_root.h"

namespace hiphandle {

// Aggregate initialisation assigns by position, so the order here must follow the fields of
// LegIds: the links and knee bind, then knee, pole, ground and direction, then the foot-frame and
// rig-space foot points.
const LegIds kLeftLeg = {
    HIPHANDLE_BONE_LEFT_KNEE,        HIPHANDLE_BONE_LEFT_FOOT,        HIPHANDLE_BONE_LEFT_TOES,
    HIPHANDLE_BONE_LEFT_TOES_END,    HIPHANDLE_BIND_OFFSET_LEFT_KNEE, HIPHANDLE_MARKER_LEFT_KNEE,
    HIPHANDLE_MARKER_LEFT_KNEE_POLE, HIPHANDLE_MARKER_LEFT_FOOT,      HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION,
    HIPHANDLE_FOOT_LEFT_ANKLE,       HIPHANDLE_FOOT_LEFT_BALL,        HIPHANDLE_FOOT_LEFT_TOE,
    HIPHANDLE_MARKER_LEFT_ANKLE,     HIPHANDLE_MARKER_LEFT_BALL,      HIPHANDLE_MARKER_LEFT_TOE,
};
const LegIds kRightLeg = {
    HIPHANDLE_BONE_RIGHT_KNEE,        HIPHANDLE_BONE_RIGHT_FOOT,        HIPHANDLE_BONE_RIGHT_TOES,
    HIPHANDLE_BONE_RIGHT_TOES_END,    HIPHANDLE_BIND_OFFSET_RIGHT_KNEE, HIPHANDLE_MARKER_RIGHT_KNEE,
    HIPHANDLE_MARKER_RIGHT_KNEE_POLE, HIPHANDLE_MARKER_RIGHT_FOOT,      HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION,
    HIPHANDLE_FOOT_RIGHT_ANKLE,       HIPHANDLE_FOOT_RIGHT_BALL,        HIPHANDLE_FOOT_RIGHT_TOE,
    HIPHANDLE_MARKER_RIGHT_ANKLE,     HIPHANDLE_MARKER_RIGHT_BALL,      HIPHANDLE_MARKER_RIGHT_TOE,
};

// Order follows ArmIds: four links, their four bind offsets, then the six markers.
const ArmIds kLeftArm = {
    HIPHANDLE_BONE_LEFT_SHOULDER,         HIPHANDLE_BONE_LEFT_ELBOW,
    HIPHANDLE_BONE_LEFT_FOREARM,          HIPHANDLE_BONE_LEFT_HAND,
    HIPHANDLE_BIND_OFFSET_LEFT_SHOULDER,  HIPHANDLE_BIND_OFFSET_LEFT_ELBOW,
    HIPHANDLE_BIND_OFFSET_LEFT_FOREARM,   HIPHANDLE_BIND_OFFSET_LEFT_HAND,
    HIPHANDLE_MARKER_LEFT_SHOULDER,       HIPHANDLE_MARKER_LEFT_ELBOW,
    HIPHANDLE_MARKER_LEFT_ELBOW_POLE,     HIPHANDLE_MARKER_LEFT_WRIST,
    HIPHANDLE_MARKER_LEFT_HAND_DIRECTION, HIPHANDLE_MARKER_LEFT_HAND_TIP,
};
const ArmIds kRightArm = {
    HIPHANDLE_BONE_RIGHT_SHOULDER,         HIPHANDLE_BONE_RIGHT_ELBOW,
    HIPHANDLE_BONE_RIGHT_FOREARM,          HIPHANDLE_BONE_RIGHT_HAND,
    HIPHANDLE_BIND_OFFSET_RIGHT_SHOULDER,  HIPHANDLE_BIND_OFFSET_RIGHT_ELBOW,
    HIPHANDLE_BIND_OFFSET_RIGHT_FOREARM,   HIPHANDLE_BIND_OFFSET_RIGHT_HAND,
    HIPHANDLE_MARKER_RIGHT_SHOULDER,       HIPHANDLE_MARKER_RIGHT_ELBOW,
    HIPHANDLE_MARKER_RIGHT_ELBOW_POLE,     HIPHANDLE_MARKER_RIGHT_WRIST,
    HIPHANDLE_MARKER_RIGHT_HAND_DIRECTION, HIPHANDLE_MARKER_RIGHT_HAND_TIP,
};

void LineUpRig(BaseObject* op, const BaseObject* hip, const BaseObject* rootReference, const Matrix& frame) {
  // A parentless hip leaves the rig where it stands; PlaceRigOnSkeleton uses PlaceRig on the
  // ground frame for that case.
  if (!hip->GetUp()) return;
  op->SetMg(rootReference ? rootReference->GetMg() : frame);
  op->Message(MSG_UPDATE);
}

void PlaceRig(BaseObject* op, const Matrix& frame) {
  // The exact comparison skips the update message when the rig already stands on the frame.
  if (op->GetMg() == frame) return;
  op->SetMg(frame);
  op->Message(MSG_UPDATE);
}

Matrix PlaceRigOnSkeleton(BaseObject* op, BaseObject* hip, const BaseObject* rootReference, Int32 characterType,
                          const Vector& setupOffset) {
  // Without a parent the ground below the hip is used, and SkeletonFrame is not asked.
  if (!hip->GetUp()) {
    const Matrix ground = GroundBelow(hip);
    PlaceRig(op, ground);
    return ground;
  }
  const Matrix frame = SkeletonFrame(op, hip, characterType, setupOffset);
  LineUpRig(op, hip, rootReference, frame);
  return frame;
}

void FitJointKeepingPole(BaseContainer& bc, Int32 joint, Int32 pole, const Vector& position) {
  // The direction is taken before the joint is overwritten. With old joint (0,0,0), old pole
  // (0,30,0) and position (10,0,0): u is (0,1,0), so the pole becomes (10,15,0).
  const Vector u = Normalize(bc.GetVector(pole) - bc.GetVector(joint));
  bc.SetVector(joint, position);
  bc.SetVector(pole, position + u * 15.0);
}

void FitArm(BaseContainer& bc, const ArmIds& arm, const Vector& elbow, const Vector& wrist) {
  FitJointKeepingPole(bc, arm.elbow, arm.elbowPole, elbow);
  // The old wrist-to-direction offset, read before the wrist moves.
  const Vector d = bc.GetVector(arm.handDirection) - bc.GetVector(arm.wrist);
  bc.SetVector(arm.wrist, wrist);
  bc.SetVector(arm.handDirection, wrist + d);
  bc.SetVector(arm.elbow, elbow);
  // An old offset along the forearm turns the hand toward the hip's back instead.
  const Vector a = Normalize(wrist - elbow);
  const Vector back = bc.GetVector(HIPHANDLE_MARKER_HIP) - bc.GetVector(HIPHANDLE_MARKER_HIP_FRONT);
  // n is perpendicular to the forearm and d, so Cross(a, n) keeps the part of d across the
  // forearm. With a=(1,0,0) and d=(1,0,-1): n is (0,-1,0) and the direction point lands 15 units
  // along -z.
  const Vector n = AxisOr(Cross(d, a), AxisOr(Cross(back, a), Cross(kUpAxis, a)));
  bc.SetVector(arm.handTip, wrist + a * 15.0);
  bc.SetVector(arm.handDirection, wrist + Normalize(Cross(a, n)) * 15.0);
}

void FitHead(BaseContainer& bc, const Vector& head, const Vector* headTip) {
  const Vector oldHead = bc.GetVector(HIPHANDLE_MARKER_HEAD);
  const Vector top = bc.GetVector(HIPHANDLE_MARKER_HEAD_TOP) - oldHead;
  const Vector direction = bc.GetVector(HIPHANDLE_MARKER_HEAD_DIRECTION) - oldHead;
  bc.SetVector(HIPHANDLE_MARKER_HEAD, head);
  bc.SetVector(HIPHANDLE_MARKER_HEAD_TOP, head + top);
  bc.SetVector(HIPHANDLE_MARKER_HEAD_DIRECTION, head + direction);
  // A head tip overrides the carried top offset written above.
  if (headTip) bc.SetVector(HIPHANDLE_MARKER_HEAD_TOP, *headTip);
}

void FitFootPoints(BaseContainer& bc, const LegIds& leg, const Matrix& footFrame, const Vector& ankle,
                   const Vector& ball, const Vector* toe) {
  // Inverting the foot frame turns the rig-space points into foot-frame coordinates.
  const Matrix toFoot = ~footFrame;
  bc.SetVector(leg.ankleLocal, toFoot * ankle);
  bc.SetVector(leg.ballLocal, toFoot * ball);
  if (toe) bc.SetVector(leg.toeLocal, toFoot * *toe);
  bc.SetVector(leg.ankle, ankle);
  bc.SetVector(leg.ball, ball);
  if (toe) bc.SetVector(leg.toe, *toe);
}

Vector CollarOffset(const Matrix& chest, const Vector& collar, const Vector& shoulder) {
  Matrix collarFrame = chest;
  collarFrame.off = collar;
  return ~collarFrame * shoulder;
}

}  // namespace hiphandle
