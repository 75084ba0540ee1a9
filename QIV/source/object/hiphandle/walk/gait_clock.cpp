// Speed, gait blend, climbing and the cycle clock: the quantities every later stage is
// driven by. The cycle position is the only value carried from frame to frame.
#include "finite_values.h"
#include "ohiphandle.h"
#include "walk/walk_math.h"
#include "walk/walk_stages.h"

namespace hiphandle::walk {

namespace {

constexpr Float kIdleSpeed = 0.1;  // at or below it the rig idles

// Walk layer fades in from 0.1 to 0.5, the run layer over it from 0.5 to 1. At or below 0.5
// the run weight is left to the caller.
void WeighGait(Float speed, Float& walk, Float& run) {
  if (speed > 0.5) {
    walk = 1.0;
    run = ClampValue((speed - 0.5) * 2.0, 0.0, 1.0);
  } else {
    walk = ClampValue((speed - 0.1) / 0.4, 0.0, 1.0);
  }
}

}  // namespace

void ReadBaseSpeed(WalkState& w) {
  const BaseContainer& bc = *w.bc;
  w.base_speed = bc.GetBool(HIPHANDLE_SPEED_OVERRIDE_ON) ? bc.GetFloat(HIPHANDLE_SPEED_OVERRIDE)
                                                         : bc.GetFloat(HIPHANDLE_SPEED);
}

void BlendGaitAndAdvanceClock(WalkState& w) {
  BaseContainer& bc = *w.bc;
  const Float b = w.base_speed;
  w.run_weight = 0.0;
  WeighGait(b, w.walk_weight, w.run_weight);

  // Climbing draws the speed toward a walk (stepping) or toward a stand (slowing down).
  const Float c = Abs(bc.GetFloat(HIPHANDLE_CLIMB));
  Float s = b;
  Float k = s + 0.5;
  if (c > 0.0) {
    const Float reach = ClampValue(c / 0.2, 0.0, 1.0);
    if (!bc.GetBool(HIPHANDLE_CLIMB_SLOWDOWN)) {
      s = b + reach * (0.5 - b);
      w.run_weight = ClampValue(w.run_weight - c, 0.0, 1.0);
      k = (s + 0.5) + c * (1.0 - (s + 0.5));
    } else {
      s = b - reach * b;
      w.run_weight = ClampValue(w.run_weight - c, 0.0, 1.0);
      k = s + 0.5;
      WeighGait(s, w.walk_weight, w.run_weight);
    }
  }
  w.speed = s;
  w.cycle_factor = k;

  const Float advance =
      bc.GetFloat(HIPHANDLE_CYCLE_RATE) * (bc.GetFloat(HIPHANDLE_TIME) - bc.GetFloat(HIPHANDLE_LAST_TIME)) * k;
  const Float last = bc.GetFloat(HIPHANDLE_CYCLE_POSITION);
  w.walking = s > kIdleSpeed;
  Float p = w.walking ? last + advance : 0.0;
  // A speed or an advance that is not finite keeps the cycle where it stood (at 0 when no
  // finite position was stored): the next frame goes on from there.
  if (!IsFinite(s) || !IsFinite(p)) p = IsFinite(last) ? last : 0.0;

  w.cycle_position = p;
  bc.SetFloat(HIPHANDLE_CYCLE_POSITION, p);
  if (!w.walking) return;
  w.gait_phase = Frac(p);
  bc.SetFloat(HIPHANDLE_PHASE, w.gait_phase);
  w.right_leg_phase = Frac(w.gait_phase + 0.5);
  w.arm_phase = Frac(bc.GetFloat(HIPHANDLE_ARM_PHASE_OFFSET) + p);
  w.right_arm_phase = Frac(w.arm_phase + 0.5);
  w.trunk_phase = Frac(bc.GetFloat(HIPHANDLE_WALK_PHASE_OFFSET) + p);
}

}  // namespace hiphandle::walk
