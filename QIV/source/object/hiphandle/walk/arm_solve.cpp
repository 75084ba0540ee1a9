// One arm with its IK elbow and IK hand controllers. A hand controller that acts solves
// the arm as a two-bone limb toward it; an elbow controller alone moves the elbow target
// and turns the pole.
#include "finite_values.h"
#include "ikcommon.h"
#include "ikuseposition.h"
#include "ohiphandle.h"
#include "oqivikelbow.h"
#include "oqivikhand.h"
#include "walk/arm_action.h"
#include "walk/two_bone_limb.h"
#include "walk/walk_controller.h"
#include "walk/walk_math.h"
#include "walk/walk_stages.h"

namespace hiphandle::walk {

namespace {

// Pole and hand direction handles point 15 units along the controller's z axis.
constexpr Float kDirectionReach = 15.0;

Vector TurnToward(const Vector& v, const ActingController& c) {
  return Lerp(v, c.frame.v3 * kDirectionReach, c.weight);
}

}  // namespace

void ArmSolve(WalkState& w, Side side) {
  if (!ControllersOn(w)) return;
  BaseContainer& bc = *w.bc;
  const ArmIds& ids = ArmIdsOf(side);
  ArmWork& arm = w.arms[side];
  const LinkedController elbowLink = ResolveController(w, ids.elbowLink);
  const LinkedController handLink = ResolveController(w, ids.handLink);

  // The hand can drive the elbow: the elbow controller then carries the hand's weight,
  // and keeps it when the hand stops driving; a weight that is not finite is not carried.
  if (elbowLink.Present() && handLink.Present() && handLink.Flag(IKHAND_DRIVE_ELBOW) &&
      IsFinite(handLink.Weight())) {
    elbowLink.data->SetFloat(IKCTRL_WEIGHT, handLink.Weight());
  }
  const ActingController elbow = Acting(w, elbowLink);
  const ActingController hand = Acting(w, handLink);

  // Elbow alone: a hand controller with a weight of exactly 0 (or none) leaves the elbow
  // to its own controller. A hand weight below 0 leaves the arm alone.
  if (elbow.acts && (!handLink.Present() || handLink.Weight() == 0.0)) {
    if (elbow.Flag(IKCTRL_USE_POSITION)) {
      arm.elbow_target = Lerp(arm.elbow_target, elbow.frame.off, elbow.weight);
      bc.SetVector(ids.elbow, arm.elbow_target);
    }
    if (elbow.Flag(IKELBOW_USE_DIRECTION)) {
      arm.elbow_pole = TurnToward(arm.elbow_pole, elbow);
      bc.SetVector(ids.pole, arm.elbow_pole);
    }
    return;
  }
  if (!hand.acts) return;

  // The swing chain fitted to the bone lengths gives the target and the bend reference.
  const Float l1 = bc.GetFloat(kArmLengths[side].upper);
  const Float l2 = bc.GetFloat(kArmLengths[side].fore);
  const ArmChain swing = BuildArmChain(w.chest_frame, arm.shoulder_offset,
                                       arm.elbow_target, arm.wrist_target, arm.hand_direction, l1, l2);
  const Vector& shoulder = swing.shoulder;
  const Vector& e0 = swing.elbow;
  const Vector target = hand.Flag(IKCTRL_USE_POSITION) ? Lerp(swing.wrist, hand.frame.off, hand.weight) : swing.wrist;
  if (hand.Flag(IKHAND_USE_DIRECTION)) {
    arm.hand_direction = TurnToward(arm.hand_direction, hand);
    bc.SetVector(ids.handDirection, arm.hand_direction);
  }
  arm.elbow_target = e0;
  if (elbow.acts) {
    arm.elbow_target = Lerp(e0, elbow.frame.off, elbow.weight);
    arm.elbow_pole = TurnToward(arm.elbow_pole, elbow);
    bc.SetVector(ids.pole, arm.elbow_pole);
  }
  // The solved elbow and wrist go to the pose; the working values keep the bend reference
  // and the swing wrist for the hand stage.
  const LimbPose limb = SolveTwoBoneLimb(shoulder, target, arm.elbow_target, l1, l2);
  bc.SetVector(ids.elbow, limb.middle);
  bc.SetVector(ids.wrist, limb.end);
}

}  // namespace hiphandle::walk
