// The hand frames and the hand tip points the hands aim at: a bend that follows the speed,
// the arm action's key poses and the IK hand controller's direction handle.
#include "ikcommon.h"
#include "ohiphandle.h"
#include "oqivikhand.h"
#include "walk/arm_action.h"
#include "walk/walk_controller.h"
#include "walk/walk_math.h"
#include "walk/walk_stages.h"

namespace hiphandle::walk {

namespace {

// Hand tip key offsets in wrist-frame coordinates: stand and walk presets per key, blended
// by the key-pose blend. The first key mixes toward a second preset by the rest-set mix.
struct HandKey {
  Int32 stand, standMix;
  Int32 walk, walkMix;
};

constexpr HandKey kHandKeys[5] = {
    {HIPHANDLE_PRESET_15020, HIPHANDLE_PRESET_15060, HIPHANDLE_PRESET_13020, HIPHANDLE_PRESET_13060},
    {HIPHANDLE_PRESET_14999, 0, HIPHANDLE_PRESET_12999, 0},
    {HIPHANDLE_PRESET_15025, 0, HIPHANDLE_PRESET_13030, 0},
    {HIPHANDLE_PRESET_15026, 0, HIPHANDLE_PRESET_13040, 0},
    {HIPHANDLE_PRESET_15050, 0, HIPHANDLE_PRESET_13050, 0},
};

// Reach of the IK hand controller's direction handle.
constexpr Float kHandleReach = 15.0;

// A preset (stored for the right hand) as an offset in this hand's wrist frame.
Vector MapPreset(const ArmChain& f, Side side, const Vector& v) {
  const Vector p = PresetForSide(side, v);
  return f.x * p.x + f.y * p.y + f.z * p.z;
}

Vector KeyOffset(const BaseContainer& bc, const ArmChain& f, Side side, const HandKey& k, Float mix, Float g) {
  auto preset = [&](Int32 id, Int32 mixId) {
    Vector v = bc.GetVector(id);
    if (mixId != 0) {  // the mix acts on x and z only
      const Vector m = bc.GetVector(mixId);
      v = Vector(Lerp(v.x, m.x, mix), v.y, Lerp(v.z, m.z, mix));
    }
    return MapPreset(f, side, v);
  };
  return Lerp(preset(k.stand, k.standMix), preset(k.walk, k.walkMix), g);
}

// The hand tip offset of the arm action: the timed pose between the keys, faded in from
// the base offset by the amount; in the second half of the action the amount first
// carries the hand to the fourth key.
Vector ActionOffset(const BaseContainer& bc, const ArmChain& f, Side side, const Vector& base, Float g) {
  const ArmActionChoice action = SelectArmAction(bc, side);
  if (!action.plays) return base;
  const Float mix = bc.GetFloat(ArmActionSettings(side).restMix);
  Vector key[5];
  for (int i = 0; i < 5; ++i) key[i] = KeyOffset(bc, f, side, kHandKeys[i], mix, g);
  const Float t = action.timing;
  const Float A = action.amount;
  if (t <= 0.25) return Lerp(base, Lerp(key[0], key[1], 4.0 * t), A);
  if (t <= 0.5) return Lerp(base, Lerp(key[1], key[2], 4.0 * (t - 0.25)), A);
  if (t <= 0.75) {
    const Vector timed = Lerp(key[2], key[3], 4.0 * (t - 0.5));
    return A <= 0.5 ? Lerp(base, key[3], 2.0 * A) : Lerp(key[3], timed, 2.0 * (A - 0.5));
  }
  const Vector timed = Lerp(key[3], key[4], 4.0 * (t - 0.75));
  return A <= 0.25 ? Lerp(base, key[3], 4.0 * A) : key[3] + (timed - key[3]) * (1.333 * (A - 0.25));
}

// The hand tip point of one hand.
Vector HandTip(const WalkState& w, const ArmChain& f, Side side, Float bend) {
  const BaseContainer& bc = *w.bc;
  Vector base;
  if (w.speed >= 0.1) {
    base = BentHandOffset(f, bend, bc.GetVector(HIPHANDLE_PREF_10608), side == kLeft ? 1.0 : -1.0);
  } else {
    base = w.arms[side].hand_tip - f.wrist;  // keeps aiming at the idle hand tip
  }
  Vector tip = f.wrist + ActionOffset(bc, f, side, base, KeyPoseBlend(w.speed));

  const ActingController hand = ActingAt(w, ArmIdsOf(side).handLink);
  if (hand.acts && hand.Flag(IKHAND_USE_DIRECTION)) {
    const Float a = hand.linked.data->GetFloat(IKHAND_ANGLE);
    const Float along = kHandleReach * Cos(a);
    tip = Lerp(tip, hand.frame * Vector(side == kLeft ? along : -along, kHandleReach * Sin(a), 0), hand.weight);
  }
  return tip;
}

// The hand stage's chest frame blends into the arm stage's while the chest's x (the arm
// stage's) turns from 60 to 90 degrees away from the rig's x axis; this is the cosine of the
// angle where the blend starts. Over the band the frame may have to roll up to a quarter
// turn (a chest rolled onto its side), three times the chest's own pace; a narrower band
// makes the hands snap round.
constexpr Float kBlendStartCos = 0.5;

// The chest frame the hand stage rebuilds the arms in: z back from the chest front point, y
// across the rig's x axis (where the trunk and arm stages take the chest side point). As the
// chest's x turns a quarter away from the rig's x, that frame rolls ever faster, then turns
// over or loses an axis; from there on the hand stage takes the arm stage's chest frame, so
// the wrists stay on the arm stage's however far the chest turns. Over the band before the
// quarter the axis the frame is built across turns from the rig's x to the chest's own x,
// so the hands move on smoothly from one frame to the other. An arm stage frame without
// axes leaves the hand stage's own.
Matrix HandStageChestFrame(const WalkState& w) {
  const Vector rigX(1, 0, 0);
  const Vector z = Normalize(w.chest - w.chest_front);
  const Vector y = Normalize(Cross(z, rigX));
  const Vector x = Normalize(Cross(y, z));
  const Vector none;
  if (x == none || y == none || z == none) return w.chest_frame;
  const Vector& chestX = w.chest_frame.v1;
  const Float across = chestX.x;  // cosine of the angle between the chest's x and the rig's
  if (across >= kBlendStartCos || chestX == none) return Matrix(w.chest, x, y, z);
  if (across <= 0.0) return w.chest_frame;
  const Vector by = Normalize(Cross(z, Lerp(rigX, chestX, 1.0 - across / kBlendStartCos)));
  const Vector bx = Normalize(Cross(by, z));
  if (bx == none || by == none) return w.chest_frame;
  return Matrix(w.chest, bx, by, z);
}

// The hand frame: at the wrist, z toward the hand tip, x across the wrist frame's y.
Matrix HandFrame(const ArmChain& f, const Vector& tip) {
  const Vector z = Normalize(tip - f.wrist);
  const Vector x = Normalize(Cross(f.y, z));
  return Matrix(f.wrist, x, Normalize(Cross(z, x)), z);
}

}  // namespace

void HandFrames(WalkState& w) {
  BaseContainer& bc = *w.bc;
  const Float climb = Abs(bc.GetFloat(HIPHANDLE_CLIMB));
  const Float bend = CurveValue(bc, HIPHANDLE_HAND_BEND_CURVE, ClampValue((w.speed - 0.1) / 0.9 - climb, 0.0, 1.0));
  const Matrix chest = HandStageChestFrame(w);
  auto chain = [&](Side side) {
    const ArmWork& a = w.arms[side];
    return BuildArmChain(chest, a.shoulder_offset, a.elbow_target, a.wrist_target, a.hand_direction,
                         bc.GetFloat(kArmLengths[side].upper), bc.GetFloat(kArmLengths[side].fore));
  };
  const ArmChain left = chain(kLeft);
  const ArmChain right = chain(kRight);
  const Vector leftTip = HandTip(w, left, kLeft, bend);
  bc.SetMatrix(HIPHANDLE_POSE_LEFT_HAND_FRAME, HandFrame(left, leftTip));
  const Vector rightTip = HandTip(w, right, kRight, bend);
  bc.SetMatrix(HIPHANDLE_POSE_RIGHT_HAND_FRAME, HandFrame(right, rightTip));
  bc.SetVector(HIPHANDLE_POSE_LEFT_HAND, leftTip);
  bc.SetVector(HIPHANDLE_POSE_RIGHT_HAND, rightTip);
}

}  // namespace hiphandle::walk
