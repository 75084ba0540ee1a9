// Root motion and published values: while walking the base frame advances along its own
// forward and up axes by a step length that grows with the speed, and climbs by the stair
// step while a staircase sets the climb; then the feet and toe lifts are published.
#include "finite_values.h"
#include "ohiphandle.h"
#include "walk/walk_math.h"
#include "walk/walk_stages.h"

namespace hiphandle::walk {

namespace {

// Published feet, by Side.
struct FootOutputs {
  Int32 point, direction, toe_lift;
};
constexpr FootOutputs kFootOutputs[2] = {
    {HIPHANDLE_POSE_LEFT_FOOT_POINT, HIPHANDLE_POSE_LEFT_FOOT_DIRECTION, HIPHANDLE_POSE_LEFT_TOE_LIFT},
    {HIPHANDLE_POSE_RIGHT_FOOT_POINT, HIPHANDLE_POSE_RIGHT_FOOT_DIRECTION, HIPHANDLE_POSE_RIGHT_TOE_LIFT},
};

}  // namespace

// The base frame moves only by a finite step: one that is not (from a speed, climb, stair
// step or time that is not) leaves the base frame and the last step as they were. The base
// frame written is kept as the last finite one as well (walk_frames.cpp starts from it).
void RootMotion(WalkState& w) {
  BaseContainer& bc = *w.bc;
  Matrix base = w.base_matrix;
  if (w.walking && !bc.GetBool(HIPHANDLE_IN_PLACE)) {
    const Float s = w.speed;
    const Float stepFactor = CurveValue(bc, HIPHANDLE_STEP_CURVE, ClampValue(s, 0.0, 1.0));
    const Float length = bc.GetBool(HIPHANDLE_STEP_TARGET_ON)
                             ? stepFactor * bc.GetVector(HIPHANDLE_STEP_TARGET).z
                             : ClampValue(s, 1.0, 2.0) * bc.GetVector(HIPHANDLE_STRIDE).z * stepFactor;
    const Float dt = bc.GetFloat(HIPHANDLE_CYCLE_RATE) * (bc.GetFloat(HIPHANDLE_TIME) - bc.GetFloat(HIPHANDLE_LAST_TIME));
    const Float climb = bc.GetFloat(HIPHANDLE_CLIMB);
    const Vector stair = bc.GetVector(HIPHANDLE_STAIR_STEP);
    const Float forward = -(Abs(climb) * (2.0 * stair.z - length) + length) * dt;
    const Float rise = climb * dt * 2.0 * stair.y;
    const Vector moved = base.off + forward * base.v3 + rise * base.v2;
    if (IsFinite(moved)) {
      bc.SetVector(HIPHANDLE_ROOT_STEP, Vector(0.0, rise, forward));
      base.off = moved;
    }
  }
  bc.SetMatrix(HIPHANDLE_BASE_MATRIX, base);
  bc.SetMatrix(HIPHANDLE_LAST_BASE_MATRIX, base);

  for (Int32 side : {kLeft, kRight}) {
    const FootWork& foot = w.feet[side];
    bc.SetVector(kFootOutputs[side].point, foot.point);
    bc.SetVector(kFootOutputs[side].direction, foot.direction);
    bc.SetFloat(kFootOutputs[side].toe_lift, foot.toe_lift);
  }
}

}  // namespace hiphandle::walk
