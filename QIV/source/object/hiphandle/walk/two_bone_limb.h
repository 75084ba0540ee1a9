// The two-bone limb of the arms and the legs: a root joint, a middle joint (elbow, knee)
// and an end point (wrist, ankle) on two bones of fixed length.
#pragma once

#include "plugin_api.h"

namespace hiphandle::walk {

// Distance from the root to the end point the limb can reach: the distance clamped to
// 1..l1+l2, the lower bound tested first (so l1+l2 below 1 wins for distances of 1 and up).
Float LimbReach(Float distance, Float l1, Float l2);

// Angle at the root between the upper bone and the reach line, by the law of cosines for
// a reach d. A zero denominator (l1 = 0 or d = 0) gives 0. The cosine is clamped to
// [-1, 1] first: a reach beyond the bones straightens the limb and one shorter than the
// bones allow folds it back (pi), so no input gives an angle that is not a number.
Float LimbRootAngle(Float d, Float l1, Float l2);

struct LimbPose {
  Vector middle;
  Vector end;
};

// Places the limb from `root` toward `target`, bending the middle joint in the plane of
// root, target and `bend` toward `bend`; the end point is the target pulled back to the
// reach. A bend point on the reach line (or on the root) gives a straight limb.
LimbPose SolveTwoBoneLimb(const Vector& root, const Vector& target, const Vector& bend, Float l1,
                          Float l2);

}  // namespace hiphandle::walk
