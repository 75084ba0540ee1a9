// Arm actions: a gesture of one arm, timed by t through key poses at t = 0, 0.25, 0.5,
// 0.75 and 1 and faded in over the swing by an amount A. Each arm has a default action
// and an alternative one that a switch selects. The same settings time the head nod, the
// finger grip and the hand tip's key poses.
#pragma once

#include "walk/walk_math.h"
#include "walk/walk_state.h"

namespace hiphandle::walk {

// The rig's action settings of one arm.
struct ArmActionIds {
  Int32 alternative;                // switch: the alternative action is selected
  Int32 amount, alternativeAmount;  // A
  Int32 timing, alternativeTiming;  // t
  Int32 raise, alternativeRaise;    // raise offset O
  Int32 shoulderTarget;             // chest-frame coordinates, both variants
  Int32 restMix;                    // f, mix toward the alternative rest sets
};

const ArmActionIds& ArmActionSettings(Side side);

// The rig's ids of one arm: the posed arm values (shoulder offset, elbow target or solved
// elbow, elbow pole offset, wrist target or solved wrist, hand direction) and its elbow and
// hand controller links.
struct ArmIds {
  Int32 shoulder, elbow, pole, wrist, handDirection;
  Int32 elbowLink, handLink;
};

const ArmIds& ArmIdsOf(Side side);

// The selected action of an arm: the alternative one whenever its switch is on, which
// always plays, else the default one, which plays only while its amount is above 0.
struct ArmActionChoice {
  Bool plays = false;
  Float amount = 0.0;
  Float timing = 0.0;
  Vector raise;
};

ArmActionChoice SelectArmAction(const BaseContainer& bc, Side side);

// The pose presets are stored for the right arm (the character's right is -x); the left
// arm uses them mirrored in x.
inline Vector PresetForSide(Side side, const Vector& v) { return side == kLeft ? Mirror(v) : v; }

// The key-pose blend clamp(s - 0.1, 0, 0.4) / 0.4 of the effective speed s: 0 standing,
// 1 from walking speed 0.5 on. Stand and walk presets are blended by it.
Float KeyPoseBlend(Float speed);

// Lays the arm's action over its swing values (shoulder offset, elbow target, elbow pole,
// wrist target, hand direction); g is the key-pose blend. Without an action they stay.
void PoseArmAction(const BaseContainer& bc, Side side, Float g, ArmWork& arm);

}  // namespace hiphandle::walk
