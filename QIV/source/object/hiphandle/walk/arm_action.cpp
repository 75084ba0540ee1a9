/*
 * Lays one arm's gesture over its swing values and stores the result for the arm solve.
 * SelectArmAction picks the default or alternative settings of a side. PoseArmAction first moves
 * the shoulder offset toward its target by A. Then, for each of the four points in
 * kArmPosePresets, it builds rest, raised, key and end poses, blends stand and walk by g, mirrors
 * them for the left arm and steps through them by t. ArmAction runs this with the key-pose blend
 * of the current speed and writes the five values to the container.
 */
#include "walk/arm_action.h"

#include "ohiphandle.h"
#include "walk/walk_math.h"
#include "walk/walk_stages.h"

namespace hiphandle::walk {

namespace {

// Each side's settings are listed id by id, since the two sides' numbers follow no common offset.
constexpr ArmActionIds kLeftAction{
    .alternative = HIPHANDLE_ARM_13012,
    .amount = HIPHANDLE_ARM_13013, .alternativeAmount = HIPHANDLE_ARM_13014,
    .timing = HIPHANDLE_ARM_13015, .alternativeTiming = HIPHANDLE_ARM_13016,
    .raise = HIPHANDLE_PREF_13017, .alternativeRaise = HIPHANDLE_ARM_13018,
    .shoulderTarget = HIPHANDLE_PRESET_13019,
    .restMix = HIPHANDLE_ARM_13066,
};
constexpr ArmActionIds kRightAction{
    .alternative = HIPHANDLE_ARM_13008,
    .amount = HIPHANDLE_ARM_13006, .alternativeAmount = HIPHANDLE_ARM_13007,
    .timing = HIPHANDLE_ARM_13009, .alternativeTiming = HIPHANDLE_ARM_13010,
    .raise = HIPHANDLE_PREF_13004, .alternativeRaise = HIPHANDLE_ARM_13005,
    .shoulderTarget = HIPHANDLE_PRESET_13011,
    .restMix = HIPHANDLE_ARM_13065,
};

// One arm point's presets: rest sets (first and alternative, walk and stand), raised
// poses, the two stored keys, end poses, and the factors of the rest offset 13025 (r) and
// of the action's raise offset (o).
struct ArmPosePresets {
  // Member pointer to the ArmWork vector this row writes, applied as arm.*point.
  Vector ArmWork::*point;
  Int32 restWalk, restAltWalk, restStand, restAltStand;
  Int32 raiseWalk, raiseStand;
  Int32 key1, key2;
  Int32 endWalk, endStand;
  Float restFactor, raiseFactor;
  // Last quarter: up to the amount `split` it carries the point toward K2 by first x A,
  // beyond it along the timed pose from K2 by second x (A - split).
  Float split, first, second;
};

// The elbow rows add a quarter of the rest offset and half of the raise; the wrist and hand rows
// add both whole. In the last quarter an elbow row reaches K2 at A = 0.75 (1.333 x 0.75 ≈ 1) and
// the gesture at A = 1 (4 x 0.25). A wrist or hand row reaches K2 at A = 0.5 (2 x 0.5) and the
// gesture at A = 1 (2 x 0.5).
constexpr ArmPosePresets kArmPosePresets[] = {
    {.point = &ArmWork::elbow_target,
     .restWalk = HIPHANDLE_PRESET_13023, .restAltWalk = HIPHANDLE_PRESET_13063,
     .restStand = HIPHANDLE_PRESET_15023, .restAltStand = HIPHANDLE_PRESET_15063,
     .raiseWalk = HIPHANDLE_PRESET_13002, .raiseStand = HIPHANDLE_PRESET_15002,
     .key1 = HIPHANDLE_PRESET_13033, .key2 = HIPHANDLE_PRESET_13043,
     .endWalk = HIPHANDLE_PRESET_13053, .endStand = HIPHANDLE_PRESET_15053,
     .restFactor = 0.25, .raiseFactor = 0.5,
     .split = 0.75, .first = 1.333, .second = 4.0},
    {.point = &ArmWork::elbow_pole,
     .restWalk = HIPHANDLE_PRESET_13024, .restAltWalk = HIPHANDLE_PRESET_13064,
     .restStand = HIPHANDLE_PRESET_15024, .restAltStand = HIPHANDLE_PRESET_15064,
     .raiseWalk = HIPHANDLE_PRESET_13003, .raiseStand = HIPHANDLE_PRESET_15003,
     .key1 = HIPHANDLE_PRESET_13034, .key2 = HIPHANDLE_PRESET_13044,
     .endWalk = HIPHANDLE_PRESET_13054, .endStand = HIPHANDLE_PRESET_15054,
     .restFactor = 0.25, .raiseFactor = 0.5,
     .split = 0.75, .first = 1.333, .second = 4.0},
    {.point = &ArmWork::wrist_target,
     .restWalk = HIPHANDLE_PRESET_13021, .restAltWalk = HIPHANDLE_PRESET_13061,
     .restStand = HIPHANDLE_PRESET_15021, .restAltStand = HIPHANDLE_PRESET_15061,
     .raiseWalk = HIPHANDLE_PRESET_13000, .raiseStand = HIPHANDLE_PRESET_15000,
     .key1 = HIPHANDLE_PRESET_13031, .key2 = HIPHANDLE_PRESET_13041,
     .endWalk = HIPHANDLE_PRESET_13051, .endStand = HIPHANDLE_PRESET_15051,
     .restFactor = 1.0, .raiseFactor = 1.0,
     .split = 0.5, .first = 2.0, .second = 2.0},
    {.point = &ArmWork::hand_direction,
     .restWalk = HIPHANDLE_PRESET_13022, .restAltWalk = HIPHANDLE_PRESET_13062,
     .restStand = HIPHANDLE_PRESET_15022, .restAltStand = HIPHANDLE_PRESET_15062,
     .raiseWalk = HIPHANDLE_PRESET_13001, .raiseStand = HIPHANDLE_PRESET_15001,
     .key1 = HIPHANDLE_PRESET_13032, .key2 = HIPHANDLE_PRESET_13042,
     .endWalk = HIPHANDLE_PRESET_13052, .endStand = HIPHANDLE_PRESET_15052,
     .restFactor = 1.0, .raiseFactor = 1.0,
     .split = 0.5, .first = 2.0, .second = 2.0},
};

}  // namespace

// Indexed by Side through ArmIdsOf, so the left entry comes first.
constexpr ArmIds kArmIds[2] = {
    {.shoulder = HIPHANDLE_POSE_LEFT_SHOULDER, .elbow = HIPHANDLE_POSE_LEFT_ELBOW,
     .pole = HIPHANDLE_POSE_LEFT_ARM_POLE, .wrist = HIPHANDLE_POSE_LEFT_WRIST,
     .handDirection = HIPHANDLE_POSE_LEFT_FOREARM_TWIST,
     .elbowLink = HIPHANDLE_IK_LEFT_ELBOW, .handLink = HIPHANDLE_IK_LEFT_HAND},
    {.shoulder = HIPHANDLE_POSE_RIGHT_SHOULDER, .elbow = HIPHANDLE_POSE_RIGHT_ELBOW,
     .pole = HIPHANDLE_POSE_RIGHT_ARM_POLE, .wrist = HIPHANDLE_POSE_RIGHT_WRIST,
     .handDirection = HIPHANDLE_POSE_RIGHT_FOREARM_TWIST,
     .elbowLink = HIPHANDLE_IK_RIGHT_ELBOW, .handLink = HIPHANDLE_IK_RIGHT_HAND},
};

// Any side other than kLeft gets the right arm's settings.
const ArmActionIds& ArmActionSettings(Side side) { return side == kLeft ? kLeftAction : kRightAction; }
const ArmIds& ArmIdsOf(Side side) { return kArmIds[side]; }

// One switch chooses every pair, so amount, timing and raise always come from the same variant.
ArmActionChoice SelectArmAction(const BaseContainer& bc, Side side) {
  const ArmActionIds& ids = ArmActionSettings(side);
  ArmActionChoice a;
  const Bool alternative = bc.GetBool(ids.alternative);
  a.amount = bc.GetFloat(alternative ? ids.alternativeAmount : ids.amount);
  a.timing = bc.GetFloat(alternative ? ids.alternativeTiming : ids.timing);
  a.raise = bc.GetVector(alternative ? ids.alternativeRaise : ids.raise);
  a.plays = alternative || a.amount > 0.0;
  return a;
}

// Example: speed 0.3 gives (0.3 - 0.1) / 0.4 = 0.5; speed 0.05 clamps to 0, and speed 0.8 clamps
// to 0.4, giving 1.
Float KeyPoseBlend(Float speed) { return ClampValue(speed - 0.1, 0.0, 0.4) / 0.4; }

void PoseArmAction(const BaseContainer& bc, Side side, Float g, ArmWork& arm) {
  const ArmActionChoice action = SelectArmAction(bc, side);
  if (!action.plays) return;
  const ArmActionIds& ids = ArmActionSettings(side);
  const Float A = action.amount;
  const Float t = action.timing;
  // The shoulder target is not mirrored by PresetForSide. A = 0 keeps the swing offset and A = 1
  // takes the target outright.
  arm.shoulder_offset = Lerp(arm.shoulder_offset, bc.GetVector(ids.shoulderTarget), A);

  // f mixes each rest preset toward its alternative. The shared offset 13025 is then added, scaled
  // by the row's rest factor.
  const Float f = bc.GetFloat(ids.restMix);
  const Vector restOffset = bc.GetVector(HIPHANDLE_PREF_13025);
  auto v = [&bc](Int32 id) { return bc.GetVector(id); };
  for (const ArmPosePresets& p : kArmPosePresets) {
    const Vector rw = v(p.restWalk) + (v(p.restAltWalk) - v(p.restWalk)) * f + restOffset * p.restFactor;
    const Vector rs = v(p.restStand) + (v(p.restAltStand) - v(p.restStand)) * f + restOffset * p.restFactor;
    const Vector uw = v(p.raiseWalk) + action.raise * p.raiseFactor;
    const Vector us = v(p.raiseStand) + action.raise * p.raiseFactor;
    // g = 0 takes the stand presets and g = 1 the walk presets. Mirroring comes after the blend,
    // so the left arm gets the blended pose flipped in x.
    const Vector rest = PresetForSide(side, rs + (rw - rs) * g);
    const Vector raised = PresetForSide(side, us + (uw - us) * g);
    const Vector end = PresetForSide(side, v(p.endStand) + (v(p.endWalk) - v(p.endStand)) * g);
    const Vector k1 = PresetForSide(side, v(p.key1));
    const Vector k2 = PresetForSide(side, v(p.key2));

    Vector gesture;  // the boundaries belong to the lower quarter
    // Each quarter maps t onto 0..1 by 4 x (t - start); for example, t = 0.6 gives Lerp(k1, k2,
    // 0.4). A t below 0 or above 1 is not clamped and extends the first or last segment.
    if (t <= 0.25) gesture = Lerp(rest, raised, 4.0 * t);
    else if (t <= 0.5) gesture = Lerp(raised, k1, 4.0 * (t - 0.25));
    else if (t <= 0.75) gesture = Lerp(k1, k2, 4.0 * (t - 0.5));
    else gesture = Lerp(k2, end, 4.0 * (t - 0.75));

    Vector& point = arm.*p.point;
    // Up to t = 0.75 the amount fades the point straight toward the gesture. In the last quarter
    // the point is first drawn to K2 and only then along the end segment, so the fade passes
    // through K2.
    if (t <= 0.75) {
      point = Lerp(point, gesture, A);
    } else if (A <= p.split) {
      // Example for a wrist row: A = 0.25 moves the point half way to K2 (2 x 0.25).
      point = point + (k2 - point) * (p.first * A);
    } else {
      // Example for an elbow row: A = 0.875 gives K2 plus half of (gesture - K2), since 4 x 0.125
      // = 0.5.
      point = k2 + (gesture - k2) * (p.second * (A - p.split));
    }
  }
}


// The stage: the five arm values written for the arm solve, which reads them back.
void ArmAction(WalkState& w, Side side) {
  // Works on w.arms in place, so ArmSolve, which runs next for the same side, reads the action's
  // values.
  ArmWork& arm = w.arms[side];
  PoseArmAction(*w.bc, side, KeyPoseBlend(w.speed), arm);
  const ArmIds& ids = ArmIdsOf(side);
  // All five values are written even when no action plays, so the pose ids carry the current
  // working values either way.
  w.bc->SetVector(ids.shoulder, arm.shoulder_offset);
  w.bc->SetVector(ids.elbow, arm.elbow_target);
  w.bc->SetVector(ids.pole, arm.elbow_pole);
  w.bc->SetVector(ids.wrist, arm.wrist_target);
  w.bc->SetVector(ids.handDirection, arm.hand_direction);
}

}  // namespace hiphandle::walk
