// Pieces shared by the three ways markers are taken from a character's joints: reading
// them every frame in mode 4, fitting them after a mapping, and the refit of one body part
// when a link is set in the panel. Each keeps its own hip and chest frame; what they share
// is the placing of the rig object and the limb and head writes that they do alike.
#pragma once

#include "plugin_api.h"

namespace hiphandle {

// The ids one leg works with: its bone links, the knee's bind offset, and its markers.
struct LegIds {
  Int32 kneeLink, footLink, toesLink, toesEndLink, kneeBind;
  Int32 knee, kneePole, ground, direction;  // rig-space markers
  Int32 ankleLocal, ballLocal, toeLocal;    // foot-frame points
  Int32 ankle, ball, toe;                   // rig-space foot points
};
extern const LegIds kLeftLeg, kRightLeg;

// The ids one arm works with: its bone links, their bind offsets, and its markers.
struct ArmIds {
  Int32 shoulderLink, elbowLink, forearmLink, handLink;
  Int32 shoulderBind, elbowBind, forearmBind, handBind;
  Int32 shoulder, elbow, elbowPole, wrist, handDirection, handTip;
};
extern const ArmIds kLeftArm, kRightArm;

// An end joint (a toes end, a head tip) standing at `end` aims the bone before it, which
// starts at `parent`. Exporters often write end joints with no offset, on their parents:
// such a joint gives no direction and counts as missing. `&end`, or null when `joint` is
// not linked or sits on its parent.
inline const Vector* EndPoint(const BaseObject* joint, const Vector& end, const Vector& parent) {
  return joint && end != parent ? &end : nullptr;
}

// A joint's origin in the rig frame whose inverse is `toRig`.
inline Vector JointPosition(const Matrix& toRig, const BaseObject* joint) { return toRig * joint->GetMg().off; }

// The rig's markers measured against a skeleton frame: the container, the document its
// links resolve in (objects only), and the inverse of the frame.
struct SkeletonMarkers {
  BaseContainer& bc;
  BaseDocument* doc;
  Matrix toRig;

  BaseObject* Link(Int32 id) const { return bc.GetObjectLink(id, doc); }
  Vector Get(Int32 id) const { return bc.GetVector(id); }
  void Set(Int32 id, const Vector& v) { bc.SetVector(id, v); }
  // The joint's rig-local matrix, and its origin.
  Matrix Joint(const BaseObject* j) const { return toRig * j->GetMg(); }
  Vector Position(const BaseObject* j) const { return JointPosition(toRig, j); }
};

// Lines the rig object up with the skeleton. Only when the hip joint has a parent: the
// rig object takes the root reference's global matrix, or `frame` without one, and is sent
// the update message. The markers stay relative to `frame` either way.
void LineUpRig(BaseObject* op, const BaseObject* hip, const BaseObject* rootReference, const Matrix& frame);

// Puts the rig object on `frame` and sends it the update message, unless it stands there
// already.
void PlaceRig(BaseObject* op, const Matrix& frame);

// Stands the rig object where fitting, bind and the refits measure the joints, and gives
// that frame. A hip with a parent: the skeleton frame (the rig on it, or on the root
// reference), as `LineUpRig` does. A hip without one: the ground below the hip with the
// world's axes, wherever the rig was moved since, so its markers come back onto the joints.
Matrix PlaceRigOnSkeleton(BaseObject* op, BaseObject* hip, const BaseObject* rootReference, Int32 characterType,
                          const Vector& setupOffset);

// joint := position; pole := position + 15 * n(old pole - old joint): the pole keeps its
// direction from the joint at 15 units.
void FitJointKeepingPole(BaseContainer& bc, Int32 joint, Int32 pole, const Vector& position);

// The arm's markers on its elbow and hand joints: the elbow pole keeps its direction, the
// hand tip lies 15 units along the forearm, and the hand direction point 15 units along the
// part of its old offset from the wrist that is perpendicular to the forearm (of the hip's
// back direction when the old offset lies along the forearm).
void FitArm(BaseContainer& bc, const ArmIds& arm, const Vector& elbow, const Vector& wrist);

// The head marker on the head joint, the head top and direction points carried along with
// their old offsets; with a head tip joint the head top goes onto it.
void FitHead(BaseContainer& bc, const Vector& head, const Vector* headTip);

// The foot-frame points of the ankle, ball and (with a toes end) toe, in `footFrame`, and
// the same points in rig space.
void FitFootPoints(BaseContainer& bc, const LegIds& leg, const Matrix& footFrame, const Vector& ankle,
                   const Vector& ball, const Vector* toe);

// A shoulder point as an offset from its collar point in the axes of `chest`: the meaning
// of the collar bones 10112/10113 and the collar tips 10211/10210.
Vector CollarOffset(const Matrix& chest, const Vector& collar, const Vector& shoulder);

}  // namespace hiphandle
