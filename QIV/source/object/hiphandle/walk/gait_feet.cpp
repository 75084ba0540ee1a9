// Walk and run layers of the feet (walking only): each foot follows its own leg phase, the
// walk layer on the stride or a staircase's step target, the run layer on the stride,
// blended over it by the run weight.
#include "ohiphandle.h"
#include "walk/walk_math.h"
#include "walk/walk_stages.h"
#include "walk/walk_feet.h"

namespace hiphandle::walk {

// Indexed by side: each foot's marker and the marker of its direction.
const FootIds kFootIds[2] = {
    {HIPHANDLE_MARKER_LEFT_FOOT, HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION},
    {HIPHANDLE_MARKER_RIGHT_FOOT, HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION},
};

// With 10557 on, the right foot takes the offset mirrored in x. The left foot always takes it as
// stored.
Vector FootOffset(const BaseContainer& bc, Int32 id, Int32 side) {
  const Vector o = bc.GetVector(id);
  return side == kRight && bc.GetBool(HIPHANDLE_PREF_10557) ? Mirror(o) : o;
}

// The left foot runs on the gait phase and the right on the phase half a cycle later. to_direction
// is the rest vector from the foot to its direction marker, re-added to the moved foot so the
// direction handle travels with it.
FootBase FootBaseOf(const WalkState& w, Int32 side) {
  FootBase f;
  f.phase = side == kLeft ? w.gait_phase : w.right_leg_phase;
  f.sign = SideSign(side);
  f.marker = w.bc->GetVector(kFootIds[side].point);
  f.to_direction = w.bc->GetVector(kFootIds[side].direction) - f.marker;
  return f;
}

// The sign flips the x swing between the feet. The result carries no z component.
Vector FootDirectionSwing(const BaseContainer& bc, const FootBase& f, const Vector& E) {
  return Vector(f.sign * CurveValue(bc, HIPHANDLE_GAIT_CURVE_10519, f.phase) * E.x,
                CurveValue(bc, HIPHANDLE_GAIT_CURVE_10520, f.phase) * E.y, 0.0);
}

void FootLayers(WalkState& w) {
  const BaseContainer& bc = *w.bc;
  const Float W = w.walk_weight;
  const Float R = w.run_weight;
  auto c = [&](Int32 id, Float x) { return CurveValue(bc, id, x); };
  const Vector stride = bc.GetVector(HIPHANDLE_STRIDE);
  // When the step target is on it replaces the stride in the walk layer only; the run layer below
  // always uses the stride.
  const Vector S = bc.GetBool(HIPHANDLE_STEP_TARGET_ON) ? bc.GetVector(HIPHANDLE_STEP_TARGET) : stride;
  const Vector E = bc.GetVector(HIPHANDLE_WALK_10530);
  const Float restLift = bc.GetFloat(HIPHANDLE_GAIT_14015);
  for (Int32 side : {kLeft, kRight}) {
    const FootBase f = FootBaseOf(w, side);
    const Float phi = f.phase;
    const Float sx = f.sign;
    const Vector& marker = f.marker;
    const Vector& toDirection = f.to_direction;
    const Vector o = FootOffset(bc, HIPHANDLE_PREF_12071, side);
    const Vector o70 = FootOffset(bc, HIPHANDLE_PREF_12070, side);

    FootWork& foot = w.feet[side];
    // At W = 0 the foot sits at marker plus offset 12071. At W = 1 the stride curves move it, and
    // the offset has become 12070, since o + W(o70 - o).
    foot.point = marker +
                 W * Vector(sx * c(HIPHANDLE_GAIT_CURVE_10516, phi) * S.x, c(HIPHANDLE_GAIT_CURVE_10517, phi) * S.y,
                            c(HIPHANDLE_GAIT_CURVE_10518, phi) * S.z) +
                 o + W * (o70 - o);
    foot.direction = foot.point + toDirection + W * FootDirectionSwing(bc, f, E);
    foot.toe_lift = restLift + W * c(HIPHANDLE_GAIT_CURVE_10546, phi);

    // The run layer uses the full 12070 offset and its own curves, and R blends it in. With R at 0
    // or below it is skipped, leaving the walk result.
    if (R > 0.0) {
      const Vector runPoint = marker +
                               Vector(sx * c(HIPHANDLE_GAIT_CURVE_10521, phi) * stride.x,
                                      c(HIPHANDLE_GAIT_CURVE_10522, phi) * stride.y,
                                      c(HIPHANDLE_GAIT_CURVE_10523, phi) * stride.z) +
                               o70;
      const Vector runDirection =
          runPoint + toDirection +
          Vector(sx * c(HIPHANDLE_GAIT_CURVE_10524, phi) * E.x, c(HIPHANDLE_GAIT_CURVE_10525, phi) * E.y, 0.0);
      foot.point = Lerp(foot.point, runPoint, R);
      foot.direction = Lerp(foot.direction, runDirection, R);
      // The run toe lift still scales its curve by the walk weight W.
      foot.toe_lift = Lerp(foot.toe_lift, restLift + W * c(HIPHANDLE_GAIT_CURVE_10547, phi), R);
    }
  }
}

}  // namespace hiphandle::walk
