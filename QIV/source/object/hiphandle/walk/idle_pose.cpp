// Idle pose (effective speed at most 0.1): a slow sway from the idle curves and smooth
// noise move the rest working points, fading out as the speed rises to 0.1 and, for the
// body, as the figure sits down; then the head, the idle hand tips and the feet are placed.
#include "ohiphandle.h"
#include "walk/walk_math.h"
#include "walk/walk_feet.h"
#include "walk/walk_stages.h"

namespace hiphandle::walk {

namespace {

constexpr Int32 kOctaves = 3;


}  // namespace

void IdleSwayAndNoise(WalkState& w) {
  const BaseContainer& bc = *w.bc;
  const Float offset = bc.GetFloat(HIPHANDLE_TIME_OFFSET);
  const Float sigma = bc.GetFloat(HIPHANDLE_SIT_BLEND);
  w.sit_blend = sigma;

  // The idle clock runs on the document's own time, shifted per rig by the time offset.
  const Float tau = w.doc->GetTime().Get() * 0.05;
  const Float idlePhase = Frac(offset + tau);
  const Float headPhase = Frac(offset + 2.5 * tau);

  // Clamped so that a negative speed override cannot amplify the motion.
  const Float f = ClampValue(1.0 - 10.0 * w.speed, 0.0, 1.0);
  const Float g = (1.0 - sigma) * f;

  const Vector A = bc.GetVector(HIPHANDLE_WALK_10507);
  const Vector B = bc.GetVector(HIPHANDLE_WALK_10508);
  const Vector D = bc.GetVector(HIPHANDLE_WALK_10569);

  const Vector sway = g * Vector(CurveValue(bc, HIPHANDLE_IDLE_CURVE_10633, idlePhase) * A.x, -0.25, 0.0);
  const Vector tilt = (1.0 - sigma) * Vector(0.0, B.y * 0.3 * sway.x, 0.0);
  const Float sideNoise = Turbulence(Vector(1.0, 0.0, 0.0), offset + 6.0 * tau, kOctaves, false);
  const Float forwardNoise = Turbulence(Vector(100.0, 0.0, 50.0), offset + 5.0 * tau, kOctaves, true);
  const Vector noise = g * Vector(sideNoise * A.x, 0.0, -forwardNoise * A.z);
  const Vector leftHandNoise =
      g * Vector(Turbulence(Vector(10.0, 10.0, 10.0), tau, kOctaves, false) * A.x, 0.0,
                 Turbulence(Vector(50.0, 0.0, -10.0), offset + 7.0 * tau, kOctaves, false) * A.z);
  const Vector rightHandNoise =
      g * Vector(Turbulence(Vector(30.0, -50.0, 10.0), tau, kOctaves, false) * A.x, 0.0,
                 Turbulence(Vector(-50.0, 0.0, -10.0), offset + 7.0 * tau, kOctaves, false) * A.z);
  const Vector twist = g * Vector(CurveValue(bc, HIPHANDLE_IDLE_CURVE_10634, idlePhase) * D.x, 0.0, 0.0);
  // The look fades with the speed only: a seated figure still looks around.
  w.idle_look = f * Vector(CurveValue(bc, HIPHANDLE_IDLE_CURVE_10635, headPhase), 0.0, 0.0);

  w.hip += sway + noise;
  w.hip_front += sway + noise;
  w.spine += sway + noise;
  w.chest += sway + noise;
  w.hip_side += sway + tilt + noise;
  w.chest_front += sway + noise + twist;
  w.chest_side += sway + noise + Vector(0.0, 0.0, twist.x);
  w.arms[kLeft].elbow_target += sway + noise;
  w.arms[kRight].elbow_target += sway + noise;
  w.arms[kLeft].wrist_target += sway + noise + leftHandNoise;
  w.arms[kRight].wrist_target += sway + noise + rightHandNoise;
}

void IdlePlacement(WalkState& w) {
  const BaseContainer& bc = *w.bc;
  const Matrix c = ChestFrame(w.chest, w.chest_front, w.chest_side);
  const HeadPoints head = PlaceHead(bc, c, w.idle_look, 0.0);
  w.head = head.head;
  w.head_top = head.top;
  w.head_direction = head.direction;

  // The hand tips the hands aim at while idling: each arm rebuilt to its lengths, the
  // hand bent by the sit blend's curve.
  const Float bend = CurveValue(bc, HIPHANDLE_IDLE_HAND_BEND_CURVE, w.sit_blend);
  const Vector tipOffset = bc.GetVector(HIPHANDLE_PREF_10608);
  for (Int32 side : {kLeft, kRight}) {
    ArmWork& arm = w.arms[side];
    const ArmChain chain = BuildArmChain(c, arm.shoulder_offset, arm.elbow_target, arm.wrist_target,
                                         arm.hand_direction, bc.GetFloat(kArmLengths[side].upper),
                                         bc.GetFloat(kArmLengths[side].fore));
    arm.hand_tip = chain.wrist + BentHandOffset(chain, bend, tipOffset, side == kLeft ? 1.0 : -1.0);
  }

  // Feet at their markers plus the standing offset, mirrored for the right foot on request.
  const Float toeLift = bc.GetFloat(HIPHANDLE_GAIT_14015);
  for (Int32 side : {kLeft, kRight}) {
    FootWork& foot = w.feet[side];
    const FootBase f = FootBaseOf(w, side);
    const Vector o = FootOffset(bc, HIPHANDLE_PREF_12071, side);
    foot.point = f.marker + o;
    foot.toe_lift = toeLift;
    // The left direction point carries the offset itself, the right one keeps its marker
    // distance from the moved foot point.
    foot.direction = side == kLeft ? bc.GetVector(kFootIds[side].direction) + o : foot.point + f.to_direction;
  }
}

}  // namespace hiphandle::walk
