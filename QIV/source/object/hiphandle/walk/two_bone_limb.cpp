#include "walk/two_bone_limb.h"

namespace hiphandle::walk {

Float LimbReach(Float distance, Float l1, Float l2) { return ClampValue(distance, 1.0, l1 + l2); }

Float LimbRootAngle(Float d, Float l1, Float l2) {
  const Float q = (l1 * -2.0) * d;
  if (q == 0.0) return 0.0;
  const Float c = ((l2 * l2 - l1 * l1) - d * d) / q;
  if (!(c <= 1.0)) return 0.0;  // above 1, or not a number
  if (c < -1.0) return PI;
  return ACos(c);
}

LimbPose SolveTwoBoneLimb(const Vector& root, const Vector& target, const Vector& bend, Float l1,
                          Float l2) {
  const Vector reach = target - root;
  const Vector a = Normalize(reach);
  const Vector axis = Normalize(Cross(bend - root, a));
  const Float d = LimbReach(Len(reach), l1, l2);
  // The host's axis-angle rotation turns a toward the bend point's side of the reach line;
  // it is the identity for a zero axis or a zero angle.
  const Vector upper = RotAxisToMatrix(axis, LimbRootAngle(d, l1, l2)).TransformVector(a);
  return {root + upper * l1, root + a * d};
}

}  // namespace hiphandle::walk
