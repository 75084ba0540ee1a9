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

// The band over which the hands go over from the hand stage's chest frame to the arm
// stage's: while the chest's own x turns from 60 to 90 degrees away from the rig's x axis.
// This is the cosine of the angle where the band starts.
constexpr Float kBandStartCos = 0.5;

// The chest frames the hand stage rebuilds the arms in. Its own: z back from the chest front
// point, y across the rig's x axis (where the trunk and arm stages take the chest side
// point). It shares z with the arm stage's and differs from it by a roll about z; as the
// chest's x turns a quarter away from the rig's x, it rolls ever faster, then turns over or
// loses an axis. So from there on the hands are placed in the arm stage's frame, and the
// wrists stay on the arm stage's however far the chest turns. Over the band before the
// quarter the hands placed in both frames are blended, by a share that follows the chest's
// own turn. Blending the frames instead would sweep the shoulders round through every roll
// in between, and where one passes the path of its elbow aim point the arm turns over
// within a frame.
struct HandChests {
  Matrix own;
  const Matrix& armStage;
  Float share;  // of the hands placed in the arm stage's frame: 0 own frame only, 1 that one only
};

// Across the band the share rises from 0 to 1 with no slope at either end: at the start
// the hands in the arm stage's frame may still move fast (a rolled chest can have just
// carried a shoulder past its elbow aim point), at the end those in the own frame do (it
// rolls ever faster), and each comes in or goes out with a weight that changes slowly there.
Float ArmStageShare(Float across) {
  if (across >= kBandStartCos) return 0.0;
  if (across <= 0.0) return 1.0;
  const Float u = 1.0 - across / kBandStartCos;
  return u * u * (3.0 - 2.0 * u);
}

HandChests HandStageChests(const WalkState& w) {
  const Vector z = Normalize(w.chest - w.chest_front);
  const Vector y = Normalize(Cross(z, Vector(1, 0, 0)));
  const Vector x = Normalize(Cross(y, z));
  const Vector none;
  const Vector& chestX = w.chest_frame.v1;
  HandChests c{Matrix(w.chest, x, y, z), w.chest_frame, 0.0};
  if (x == none || y == none || z == none) {
    c.share = 1.0;
  } else if (chestX != none) {  // an arm stage frame without axes leaves the own one
    c.share = ArmStageShare(chestX.x);  // the cosine of the angle between the chest's x and the rig's
  }
  return c;
}

// A hand as the hand stage places it: the rebuilt wrist, the wrist frame's y axis and the
// hand tip point.
struct PlacedHand {
  Vector wrist, y, tip;
};

// The hand frame: at the wrist, z toward the hand tip, x across the wrist frame's y.
Matrix HandFrame(const PlacedHand& h) {
  const Vector z = Normalize(h.tip - h.wrist);
  const Vector x = Normalize(Cross(h.y, z));
  return Matrix(h.wrist, x, Normalize(Cross(z, x)), z);
}

}  // namespace

void HandFrames(WalkState& w) {
  BaseContainer& bc = *w.bc;
  const Float climb = Abs(bc.GetFloat(HIPHANDLE_CLIMB));
  const Float bend = CurveValue(bc, HIPHANDLE_HAND_BEND_CURVE, ClampValue((w.speed - 0.1) / 0.9 - climb, 0.0, 1.0));
  const HandChests chests = HandStageChests(w);
  auto placeIn = [&](const Matrix& chest, Side side) {
    const ArmWork& a = w.arms[side];
    const ArmChain arm = BuildArmChain(chest, a.shoulder_offset, a.elbow_target, a.wrist_target, a.hand_direction,
                                       bc.GetFloat(kArmLengths[side].upper), bc.GetFloat(kArmLengths[side].fore));
    return PlacedHand{arm.wrist, arm.y, HandTip(w, arm, side, bend)};
  };
  auto place = [&](Side side) {
    if (chests.share == 0.0) return placeIn(chests.own, side);
    const PlacedHand inArmStage = placeIn(chests.armStage, side);
    if (chests.share == 1.0) return inArmStage;
    const PlacedHand inOwn = placeIn(chests.own, side);
    return PlacedHand{Lerp(inOwn.wrist, inArmStage.wrist, chests.share), Lerp(inOwn.y, inArmStage.y, chests.share),
                      Lerp(inOwn.tip, inArmStage.tip, chests.share)};
  };
  const PlacedHand left = place(kLeft);
  const PlacedHand right = place(kRight);
  bc.SetMatrix(HIPHANDLE_POSE_LEFT_HAND_FRAME, HandFrame(left));
  bc.SetMatrix(HIPHANDLE_POSE_RIGHT_HAND_FRAME, HandFrame(right));
  bc.SetVector(HIPHANDLE_POSE_LEFT_HAND, left.tip);
  bc.SetVector(HIPHANDLE_POSE_RIGHT_HAND, right.tip);
}

}  // namespace hiphandle::walk
