// Rest working points: the markers moved by the posture settings and the hip offset, the
// rest arm settings, mirrored for the right arm.
#include "ohiphandle.h"
#include "walk/walk_math.h"
#include "walk/walk_stages.h"

namespace hiphandle::walk {

namespace {

// The spine point follows the highest linked spine bone, else the chest.
Vector RestSpine(const WalkState& w, const Vector& h) {
  const BaseContainer& bc = *w.bc;
  const Vector q = bc.GetVector(HIPHANDLE_PREF_10096);
  if (bc.GetObjectLink(HIPHANDLE_BONE_UPPER_SPINE, w.doc))
    return bc.GetVector(HIPHANDLE_MARKER_UPPER_SPINE) + h + q;
  if (bc.GetObjectLink(HIPHANDLE_BONE_LOWER_SPINE, w.doc))
    return bc.GetVector(HIPHANDLE_MARKER_LOWER_SPINE) + h + q;
  return bc.GetVector(HIPHANDLE_MARKER_CHEST) + h;
}

}  // namespace

void BuildRestPoints(WalkState& w) {
  const BaseContainer& bc = *w.bc;
  const Vector h = bc.GetVector(HIPHANDLE_HIP_OFFSET);
  const Vector p = bc.GetVector(HIPHANDLE_PREF_14026);
  const Vector r = bc.GetVector(HIPHANDLE_PREF_14027);

  w.hip = bc.GetVector(HIPHANDLE_MARKER_HIP) + h;
  w.hip_side = bc.GetVector(HIPHANDLE_MARKER_HIP_SIDE) + Vector(0.0, p.x, p.z) + h;
  w.hip_front = bc.GetVector(HIPHANDLE_MARKER_HIP_FRONT) + Vector(0.0, p.y, 0.0) + h;
  w.spine = RestSpine(w, h);
  w.chest = bc.GetVector(HIPHANDLE_MARKER_CHEST) + h + bc.GetVector(HIPHANDLE_PREF_14032);
  w.chest_front = bc.GetVector(HIPHANDLE_MARKER_CHEST_FRONT) + Vector(r.y, r.x, 0.0) + h;
  w.chest_side = bc.GetVector(HIPHANDLE_MARKER_CHEST_SIDE) + Vector(0.0, -r.z, r.y) + h;

  // The left arm's settings as stored; the right arm takes their mirror.
  const Vector elbow = bc.GetVector(HIPHANDLE_PREF_10600) + bc.GetVector(HIPHANDLE_PREF_10575);
  const Vector pole =
      (bc.GetVector(HIPHANDLE_PREF_10601) + bc.GetVector(HIPHANDLE_PREF_10605)) - bc.GetVector(HIPHANDLE_PREF_10600);
  const Vector wrist = bc.GetVector(HIPHANDLE_PREF_10602) + bc.GetVector(HIPHANDLE_PREF_10606);
  const Vector hand =
      (bc.GetVector(HIPHANDLE_PREF_10603) + bc.GetVector(HIPHANDLE_PREF_10607)) - bc.GetVector(HIPHANDLE_PREF_10602);
  const Vector shoulder = bc.GetVector(HIPHANDLE_PREF_10632) + bc.GetVector(HIPHANDLE_PREF_10629);

  ArmWork& left = w.arms[kLeft];
  left.elbow_target = elbow + h;
  left.elbow_pole = pole;
  left.wrist_target = wrist + h;
  left.hand_direction = hand;
  left.shoulder_offset = shoulder;
  ArmWork& right = w.arms[kRight];
  right.elbow_target = Mirror(elbow) + h;
  right.elbow_pole = Mirror(pole);
  right.wrist_target = Mirror(wrist) + h;
  right.hand_direction = Mirror(hand);
  right.shoulder_offset = Mirror(shoulder);
  w.rest_arms[kLeft] = left;
  w.rest_arms[kRight] = right;
}

}  // namespace hiphandle::walk
