// Trunk, neck, head, collars and arms: frames built from the solved trunk and arm points.
// Every frame's Z runs along its bone; normalising a zero vector gives zero axes, which are
// set as they come.
#include "pose.h"

namespace qivtag {

namespace {

Vector N(const Vector& v) { return v.GetNormalized(); }

// The chest frame: Z from point 10568 to the chest point, Y fixed by point 10573.
Matrix ChestFrame(const Pose& p) {
  const Vector chest = p.V(HIPHANDLE_POSE_CHEST_POINT);
  const Vector z = N(chest - p.V(HIPHANDLE_POSE_POINT_10568));
  const Vector y = N(Cross(z, p.V(HIPHANDLE_POSE_POINT_10573) - chest));
  const Vector x = N(Cross(y, z));
  return Matrix(chest, x, y, z);
}

// The upper spine at point 10574, its Y along the spine direction 10585.
Matrix UpperSpineFrame(const Pose& p) {
  const Vector origin = p.V(HIPHANDLE_POSE_POINT_10574);
  const Vector dir = p.V(HIPHANDLE_POSE_POINT_10585);
  const Vector x = N(Cross(p.V(HIPHANDLE_POSE_CHEST_POINT) - origin, dir));
  const Vector y = N(Cross(dir, x));
  return Matrix(origin, x, y, N(Cross(x, y)));
}

// The lower spine at the posed hip frame's lower-spine marker, its Y halfway toward the
// hip's own lean.
Matrix LowerSpineFrame(const Pose& p) {
  const Vector origin = p.M(HIPHANDLE_POSE_HIP) * p.V(HIPHANDLE_HIPLOCAL_LOWER_SPINE);
  const Vector dir = p.V(HIPHANDLE_POSE_POINT_10585);
  const Vector q = dir + ((p.V(HIPHANDLE_POSE_HIP_POINT) - p.V(HIPHANDLE_POSE_POINT_10526)) - dir) * 0.5;
  const Vector x = N(Cross(p.V(HIPHANDLE_POSE_POINT_10574) - origin, q));
  const Vector y = N(Cross(q, x));
  return Matrix(origin, x, y, N(Cross(x, y)));
}

// Two spine joints take a frame each; a single one takes the upper-spine frame with its
// own rest offset.
void PoseSpine(const Pose& p) {
  BaseObject* lower = p.Link(L_LOWER_SPINE);
  BaseObject* upper = p.Link(L_UPPER_SPINE);
  if (lower && upper) {
    p.SetAndKey(lower, p.Place(LowerSpineFrame(p), HIPHANDLE_REST_OFFSET_LOWER_SPINE));
    p.SetAndKey(upper, p.Place(UpperSpineFrame(p), HIPHANDLE_REST_OFFSET_UPPER_SPINE));
  } else if (lower) {
    p.SetAndKey(lower, p.Place(UpperSpineFrame(p), HIPHANDLE_REST_OFFSET_LOWER_SPINE));
  } else if (upper) {
    p.SetAndKey(upper, p.Place(UpperSpineFrame(p), HIPHANDLE_REST_OFFSET_UPPER_SPINE));
  }
}

// The neck keeps the Y of its own current matrix, is re-levelled about it and anchored at
// the chest's neck point. That matrix is all the pose carries from one evaluation to the
// next, so nothing that has lost its axes is carried on:
// - Below a parent that is singular (a character or chest scaled to 0 or flattened for a
//   frame) the neck cannot be placed: the host would keep the wanted matrix as its local
//   one, which the parent, sound again, would carry to a wrong place for good. The neck is
//   left as it is: it rides on with its parent and is posed from its own Y again as soon
//   as the parent is sound.
// - A matrix of its own that is singular (zero or flattened) or whose Y has no finite,
//   non-zero length (a NaN, or grown past the largest number) gives no axis to keep: the
//   neck takes the direction from its point to the posed head instead.
void PoseNeck(const Pose& p, BaseObject* neck, const Matrix& chest) {
  const BaseObject* up = neck->GetUp();
  if (up && up->GetMg().GetDeterminant() == 0.0) {
    p.Key(neck);
    return;
  }
  const Matrix own = neck->GetMg();
  const Matrix n = ~p.base * own * p.M(HIPHANDLE_BIND_OFFSET_NECK);
  const Vector origin = chest * p.V(HIPHANDLE_CHESTLOCAL_NECK);
  const Float length = n.v2.GetLength();
  const Bool usable = own.GetDeterminant() != 0.0 && length > 0.0 && IsFinite(length);
  const Vector y = usable ? n.v2 : N(p.V(HIPHANDLE_POSE_HEAD) - origin);
  const Vector x = N(Cross(y, Vector(0.0, 0.0, 1.0)));
  p.SetAndKey(neck, p.Place(Matrix(origin, x, y, N(Cross(x, y))), HIPHANDLE_REST_OFFSET_NECK));
}

// The head: Y toward the head top, X fixed by the head direction point.
void PoseHead(const Pose& p, BaseObject* head) {
  const Vector origin = p.V(HIPHANDLE_POSE_HEAD);
  const Vector y = N(p.V(HIPHANDLE_POSE_HEAD_TOP) - origin);
  const Vector x = N(Cross(y, origin - p.V(HIPHANDLE_POSE_HEAD_DIRECTION)));
  p.Set(head, p.Place(Matrix(origin, x, y, N(Cross(x, y))), HIPHANDLE_REST_OFFSET_HEAD));
  if (BaseObject* ctrl = p.Follower(C_HEAD)) p.Set(ctrl, head->GetMg() * p.M(HIPHANDLE_BIND_OFFSET_HEAD));
  p.Key(head);
}

// A following elbow controller stands lu along the upper arm, its Z along the bind frame's
// Y and its X level.
Matrix ElbowControllerFrame(const Matrix& q, Float upperArmLength) {
  const Vector z = N(q.v2);
  const Vector x = N(Vector(z.z, 0.0, -z.x));
  return Matrix(q.off + N(q.v3) * upperArmLength, x, N(Cross(z, x)), z);
}

// One arm: collar, upper arm, elbow and forearm, then its hand. The elbow sits the
// upper-arm length along the upper arm, not at the solved elbow point.
void PoseArm(const Pose& p, const ArmRow& arm, const Matrix& chest) {
  BaseObject* shoulder = p.Link(arm.shoulder);
  if (!shoulder || p.Skipped(arm.skipSwitch)) return;
  const Vector s = chest * p.V(arm.shoulderPoint);

  if (BaseObject* collar = p.Link(arm.collar)) {
    const Vector k = chest * p.V(arm.collarPoint);
    const Vector z = N(s - k);
    const Vector x = N(Cross(chest.v2, z));
    p.SetAndKey(collar, p.Place(Matrix(k, x, N(Cross(z, x)), z), arm.restCollar));
  }

  const Float upperLength = p.F(arm.upperArmLength);
  const Vector az = N(p.V(arm.elbowPoint) - s);
  const Vector ax = N(Cross(p.V(arm.armPole), az));  // the pole is a direction
  p.Set(shoulder, p.Place(Matrix(s, ax, N(Cross(az, ax)), az), arm.restShoulder));
  if (BaseObject* ctrl = p.Follower(arm.elbowController))
    p.Set(ctrl, ElbowControllerFrame(shoulder->GetMg() * p.M(arm.elbowBindOffset), upperLength));
  p.Key(shoulder);

  BaseObject* elbow = p.Link(arm.elbow);
  if (!elbow) return;
  const Float forearmLength = p.F(arm.forearmLength);
  const Vector e = s + az * upperLength;
  const Vector fz = N(p.V(arm.wristPoint) - e);
  const Vector tx = N(Cross(p.V(arm.forearmTwist), fz));
  const Vector ty = N(Cross(fz, tx));
  if (BaseObject* forearm = p.Link(arm.forearm)) {
    // The elbow bends in the arm's plane; the forearm joint carries the twist.
    const Vector by = N(Cross(fz, ax));
    p.SetAndKey(elbow, p.Place(Matrix(e, N(Cross(by, fz)), by, fz), arm.restElbow));
    const Vector twistJoint = e + fz * (forearmLength - p.F(arm.twistLength));
    p.SetAndKey(forearm, p.Place(Matrix(twistJoint, tx, ty, fz), arm.restForearm));
  } else {
    p.SetAndKey(elbow, p.Place(Matrix(e, tx, ty, fz), arm.restElbow));
  }
  PoseHand(p, arm, e + fz * forearmLength, ty);
}

}  // namespace

void PoseTrunkAndArms(const Pose& p) {
  BaseObject* chestJoint = p.Link(L_CHEST);
  if (!chestJoint) return;
  const Matrix chest = ChestFrame(p);
  PoseSpine(p);

  p.Set(chestJoint, p.Place(chest, HIPHANDLE_REST_OFFSET_CHEST));
  if (BaseObject* ctrl = p.Follower(C_CHEST)) p.Set(ctrl, chestJoint->GetMg() * p.M(HIPHANDLE_BIND_OFFSET_CHEST));
  p.Key(chestJoint);

  if (BaseObject* neck = p.Link(L_NECK)) PoseNeck(p, neck, chest);
  if (BaseObject* head = p.Link(L_HEAD)) PoseHead(p, head);
  for (const ArmRow& arm : kArmRows) PoseArm(p, arm, chest);
}

}  // namespace qivtag
