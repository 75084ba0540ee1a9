// Sit layer (idle only, sit blend above 0): the trunk drops and moves back along the sit
// offset, hips and chest tilt, spine and chest keep their lengths, and the arms move on
// curves of their own. Every amount is a motion curve at the sit blend.
#include "ohiphandle.h"
#include "walk/walk_math.h"
#include "walk/walk_stages.h"

namespace hiphandle::walk {

void SitLayer(WalkState& w) {
  const Float sigma = w.sit_blend;
  if (!(sigma > 0.0)) return;
  const BaseContainer& bc = *w.bc;
  auto c = [&](Int32 id) { return CurveValue(bc, id, sigma); };
  const Vector S = bc.GetVector(HIPHANDLE_SIT_OFFSET);

  const Vector Y(0.0, S.y * c(HIPHANDLE_SIT_CURVE_10077), S.z * c(HIPHANDLE_SIT_CURVE_10078));
  const Float tilt = c(HIPHANDLE_SIT_CURVE_10079) * S.x;
  w.hip += Y;
  w.hip_side += Y + Vector(0.0, tilt, 0.0);
  w.hip_front += Y + Vector(0.0, tilt, 0.0) + Vector(bc.GetVector(HIPHANDLE_PREF_14027).x, 0.0, 0.0);
  w.chest += Y + Vector(0.0, 0.0, tilt);
  w.chest_side += Y;
  w.chest_front += Y + Vector(0.0, c(HIPHANDLE_SIT_CURVE_10080) * S.x, 0.0);
  w.spine += Y + Vector(0.0, 0.0, S.x * 0.5 * c(HIPHANDLE_SIT_CURVE_10079));

  w.spine = w.hip + w.spine_length * Normalize(w.spine - w.hip);
  w.chest = w.spine + (w.chest_length + bc.GetVector(HIPHANDLE_PREF_14032).y) * Normalize(w.chest - w.spine);

  // The hand drop, subtracted from the hands' height; 0 at the default offset's -40.
  const Float d = (S.y + 40.0) * sigma * 0.4;
  const Vector elbow = bc.GetVector(HIPHANDLE_PREF_10094);
  const Vector pole = bc.GetVector(HIPHANDLE_PREF_10095);
  const Vector wrist = bc.GetVector(HIPHANDLE_PREF_10093);
  const Vector hand = bc.GetVector(HIPHANDLE_PREF_10089);
  const Float elbowX = c(HIPHANDLE_SIT_CURVE_10082), elbowZ = c(HIPHANDLE_SIT_CURVE_10083);
  const Vector poleC(c(HIPHANDLE_SIT_CURVE_10084), c(HIPHANDLE_SIT_CURVE_10085), c(HIPHANDLE_SIT_CURVE_10086));
  const Float handX = c(HIPHANDLE_SIT_CURVE_10087), handY = c(HIPHANDLE_SIT_CURVE_10088);
  const Vector wristC(c(HIPHANDLE_SIT_CURVE_10090), c(HIPHANDLE_SIT_CURVE_10091), c(HIPHANDLE_SIT_CURVE_10092));

  ArmWork& left = w.arms[kLeft];
  left.elbow_target += Y + Vector(elbowX, 0.0, elbowZ) + sigma * elbow;
  left.elbow_pole += poleC + sigma * pole;
  left.wrist_target += Y + Vector(wristC.x, wristC.y - d, wristC.z) + sigma * wrist;
  left.hand_direction += Y + Vector(handX, handY - d, 0.0) + sigma * hand;
  ArmWork& right = w.arms[kRight];
  right.elbow_target += Y + Vector(-elbowX, 0.0, elbowZ) + sigma * Mirror(elbow);
  right.elbow_pole += Mirror(poleC) + sigma * Mirror(pole);
  right.wrist_target += Y + Vector(-wristC.x, wristC.y - d, wristC.z) + sigma * Mirror(wrist);
  right.hand_direction += Y + Vector(-handX, handY - d, 0.0) + sigma * Mirror(hand);
}

}  // namespace hiphandle::walk
