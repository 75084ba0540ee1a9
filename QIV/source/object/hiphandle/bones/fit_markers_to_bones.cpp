// Fitting the markers to a mapped character's bones, the last step of the set-up command:
// every joint marker goes onto its joint in the skeleton frame, the auxiliary points
// (front, side, down, poles, foot direction, hand tip and direction) are rebuilt at fixed
// distances, missing spine joints are filled in, and the hip- and chest-frame points are
// recomputed. No bind data is used: the bind that follows derives its offsets from here.
#include "bone_table.h"
#include "bones/marker_fit.h"
#include "frame_axes.h"
#include "hiphandle.h"
#include "ohiphandle.h"

namespace hiphandle {
namespace {

using Fitter = SkeletonMarkers;

// Character type 4 keeps its alternative root as an offset from the hip joint; any other
// type drops it.
void FitAlternativeRoot(Fitter& f, const BaseObject* hip, Int32 characterType) {
  const BaseObject* alt = f.Link(HIPHANDLE_ALT_ROOT);
  if (characterType == 4 && alt) {
    f.bc.SetMatrix(HIPHANDLE_ALT_ROOT_OFFSET, ~f.Joint(hip) * alt->GetMg());
  } else {
    f.bc.SetMatrix(HIPHANDLE_ALT_ROOT_OFFSET, Matrix());
    f.bc.SetLink(HIPHANDLE_ALT_ROOT, nullptr);
  }
}

// The thighs give the side axis; the old hip front decides which way the hip faces. A side
// axis along the old facing (a character turned a quarter) stands the hip up instead.
void FitHip(Fitter& f, const Vector& h, const Vector& left, const Vector& right) {
  const Vector t = f.Get(HIPHANDLE_MARKER_HIP) - f.Get(HIPHANDLE_MARKER_HIP_FRONT);
  const Vector x = Normalize(left - right);
  const auto [y, z] = HipAxes(t, x, x);
  f.Set(HIPHANDLE_MARKER_HIP, h);
  f.Set(HIPHANDLE_MARKER_HIP_FRONT, h - z * 45.0);
  f.Set(HIPHANDLE_MARKER_HIP_DOWN, h - y * 15.0);
  f.Set(HIPHANDLE_MARKER_HIP_SIDE, h + x * 45.0);
  f.Set(HIPHANDLE_MARKER_LEFT_THIGH, left);
  f.Set(HIPHANDLE_MARKER_RIGHT_THIGH, right);
}

void FitKnee(Fitter& f, const LegIds& leg) {
  if (const BaseObject* knee = f.Link(leg.kneeLink))
    FitJointKeepingPole(f.bc, leg.knee, leg.kneePole, f.Position(knee));
}

// The ground point lies at the toes' height below the foot joint, across the shin; the
// direction point 30 units back from it along the horizontal toes-to-foot line.
void FitFoot(Fitter& f, const LegIds& leg) {
  const BaseObject* knee = f.Link(leg.kneeLink);
  const BaseObject* foot = f.Link(leg.footLink);
  const BaseObject* toes = f.Link(leg.toesLink);
  if (!knee || !foot || !toes) return;
  const Vector a = f.Position(foot);
  const Vector b = f.Position(toes);
  const Vector k = f.Position(knee);
  const Vector h = Normalize(Vector(a.x - b.x, 0.0, a.z - b.z));
  const Vector s = AxisOr(Cross(k - a, h), Cross(kUpAxis, h));
  const Vector across = Normalize(Cross(h, s));
  const Vector ground = a + across * (b.y - a.y);
  const Vector direction = ground + h * 30.0;
  f.Set(leg.ground, ground);
  f.Set(leg.direction, direction);
  const BaseObject* toesEnd = f.Link(leg.toesEndLink);
  const Vector c = toesEnd ? f.Position(toesEnd) : Vector();
  FitFootPoints(f.bc, leg, FootFrame(ground, direction), a, b, EndPoint(toesEnd, c, b));
}

// Missing spine joints are filled in along the hip-chest line; a lone lower spine leaves
// the upper spine marker as it was.
void FitSpine(Fitter& f, const Vector& hip) {
  const BaseObject* lower = f.Link(HIPHANDLE_BONE_LOWER_SPINE);
  const BaseObject* upper = f.Link(HIPHANDLE_BONE_UPPER_SPINE);
  const BaseObject* chest = f.Link(HIPHANDLE_BONE_CHEST);
  if (upper) {
    const Vector u = f.Position(upper);
    f.Set(HIPHANDLE_MARKER_LOWER_SPINE, lower ? f.Position(lower) : hip + (u - hip) * 0.5);
    f.Set(HIPHANDLE_MARKER_UPPER_SPINE, u);
  } else if (lower) {
    const Vector l = f.Position(lower);
    f.Set(HIPHANDLE_MARKER_LOWER_SPINE, l);
    if (chest) f.Set(HIPHANDLE_MARKER_UPPER_SPINE, l + (f.Position(chest) - l) * 0.5);
  } else if (chest) {
    const Vector c = f.Position(chest);
    f.Set(HIPHANDLE_MARKER_LOWER_SPINE, hip + (c - hip) * 0.33);
    f.Set(HIPHANDLE_MARKER_UPPER_SPINE, hip + (c - hip) * 0.66);
  }
}

// The collars give the side axis when both are linked and apart, else the shoulders; the
// chest faces along the horizontal normal of that axis.
void FitChest(Fitter& f) {
  const BaseObject* chest = f.Link(HIPHANDLE_BONE_CHEST);
  const BaseObject* neck = f.Link(HIPHANDLE_BONE_NECK);
  const BaseObject* leftShoulder = f.Link(HIPHANDLE_BONE_LEFT_SHOULDER);
  const BaseObject* rightShoulder = f.Link(HIPHANDLE_BONE_RIGHT_SHOULDER);
  if (!chest || !neck || !leftShoulder || !rightShoulder) return;
  const Vector ls = f.Position(leftShoulder);
  const Vector rs = f.Position(rightShoulder);
  Vector side = Normalize(ls - rs);
  const BaseObject* leftCollar = f.Link(HIPHANDLE_BONE_LEFT_COLLAR);
  const BaseObject* rightCollar = f.Link(HIPHANDLE_BONE_RIGHT_COLLAR);
  if (leftCollar && rightCollar) {
    const Vector lc = f.Position(leftCollar);
    const Vector rc = f.Position(rightCollar);
    f.Set(HIPHANDLE_MARKER_LEFT_COLLAR, lc);
    f.Set(HIPHANDLE_MARKER_RIGHT_COLLAR, rc);
    if (Len(lc - rc) >= 0.001) side = Normalize(lc - rc);
  }
  const Vector front = AxisOr(Cross(side, Vector(0.0, 10.0, 0.0)),
                              f.Get(HIPHANDLE_MARKER_CHEST) - f.Get(HIPHANDLE_MARKER_CHEST_FRONT));
  const Vector c = f.Position(chest);
  f.Set(HIPHANDLE_MARKER_CHEST, c);
  f.Set(HIPHANDLE_MARKER_NECK, f.Position(neck));
  f.Set(HIPHANDLE_MARKER_CHEST_FRONT, c - front * 45.0);
  f.Set(HIPHANDLE_MARKER_CHEST_SIDE, c + side * 45.0);
  f.Set(HIPHANDLE_MARKER_LEFT_SHOULDER, ls);
  f.Set(HIPHANDLE_MARKER_RIGHT_SHOULDER, rs);
}

void FitHeadJoint(Fitter& f) {
  const BaseObject* head = f.Link(HIPHANDLE_BONE_HEAD);
  if (!head) return;
  const BaseObject* tip = f.Link(HIPHANDLE_BONE_HEAD_TIP);
  const Vector h = f.Position(head);
  const Vector t = tip ? f.Position(tip) : Vector();
  FitHead(f.bc, h, EndPoint(tip, t, h));
}

void FitArmJoints(Fitter& f, const ArmIds& arm) {
  const BaseObject* elbow = f.Link(arm.elbowLink);
  const BaseObject* hand = f.Link(arm.handLink);
  if (elbow && hand) FitArm(f.bc, arm, f.Position(elbow), f.Position(hand));
}

// The hip-frame and chest-frame points, from the markers as they now stand. The hip frame
// here takes its z axis straight from the front point.
void RecomputeFramePoints(Fitter& f) {
  const Vector hip = f.Get(HIPHANDLE_MARKER_HIP);
  const Vector hx = Normalize(f.Get(HIPHANDLE_MARKER_HIP_SIDE) - hip);
  const Vector hz = Normalize(hip - f.Get(HIPHANDLE_MARKER_HIP_FRONT));
  const Matrix toHip = ~Matrix(hip, hx, AxisOr(Cross(hz, hx), kUpAxis), hz);
  f.Set(HIPHANDLE_HIPLOCAL_LOWER_SPINE, toHip * f.Get(HIPHANDLE_MARKER_LOWER_SPINE));
  f.Set(HIPHANDLE_HIPLOCAL_LEFT_THIGH, toHip * f.Get(HIPHANDLE_MARKER_LEFT_THIGH));
  f.Set(HIPHANDLE_HIPLOCAL_RIGHT_THIGH, toHip * f.Get(HIPHANDLE_MARKER_RIGHT_THIGH));

  const Matrix chest = ChestFrame(f.bc);
  const Matrix toChest = ~chest;
  f.Set(HIPHANDLE_CHESTLOCAL_NECK, toChest * f.Get(HIPHANDLE_MARKER_NECK));
  f.Set(HIPHANDLE_CHESTLOCAL_LEFT_COLLAR, toChest * f.Get(HIPHANDLE_MARKER_LEFT_COLLAR));
  f.Set(HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR, toChest * f.Get(HIPHANDLE_MARKER_RIGHT_COLLAR));
  f.Set(HIPHANDLE_CHESTLOCAL_LEFT_SHOULDER, toChest * f.Get(HIPHANDLE_MARKER_LEFT_SHOULDER));
  f.Set(HIPHANDLE_CHESTLOCAL_RIGHT_SHOULDER, toChest * f.Get(HIPHANDLE_MARKER_RIGHT_SHOULDER));
  f.Set(HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_BONE,
        CollarOffset(chest, f.Get(HIPHANDLE_MARKER_LEFT_COLLAR), f.Get(HIPHANDLE_MARKER_LEFT_SHOULDER)));
  f.Set(HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR_BONE,
        CollarOffset(chest, f.Get(HIPHANDLE_MARKER_RIGHT_COLLAR), f.Get(HIPHANDLE_MARKER_RIGHT_SHOULDER)));
}

}  // namespace
}  // namespace hiphandle

void HipHandle::FitMarkersToBones(BaseObject* op, BaseContainer* bc, BaseDocument* doc) {
  using namespace hiphandle;
  const Vector setupOffset = bc->GetVector(HIPHANDLE_SETUP_OFFSET);
  const Int32 characterType = bc->GetInt32(HIPHANDLE_CHARACTER_TYPE);
  BaseObject* hip = bc->GetObjectLink(HIPHANDLE_CHARACTER, doc);
  const BaseObject* leftThigh = bc->GetObjectLink(HIPHANDLE_BONE_LEFT_THIGH, doc);
  const BaseObject* rightThigh = bc->GetObjectLink(HIPHANDLE_BONE_RIGHT_THIGH, doc);
  if (!hip || !leftThigh || !rightThigh) return;

  // A hip joint without a parent takes the rig object for its root: the rig goes onto the
  // ground below the hip, and the markers it carries stand where the joints stand.
  const Matrix frame =
      PlaceRigOnSkeleton(op, hip, bc->GetObjectLink(HIPHANDLE_ROOT_REFERENCE, doc), characterType, setupOffset);
  Fitter f{*bc, doc, ~frame};
  FitAlternativeRoot(f, hip, characterType);
  const Vector h = f.Position(hip);
  FitHip(f, h, f.Position(leftThigh), f.Position(rightThigh));
  FitKnee(f, kLeftLeg);
  FitFoot(f, kLeftLeg);
  FitKnee(f, kRightLeg);
  FitFoot(f, kRightLeg);
  FitSpine(f, h);
  FitChest(f);
  FitHeadJoint(f);
  FitArmJoints(f, kLeftArm);
  FitArmJoints(f, kRightArm);
  RecomputeFramePoints(f);
}
