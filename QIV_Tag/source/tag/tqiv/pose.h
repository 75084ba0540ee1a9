// What one evaluation of the pose tag works with, gathered once at its start: the resolved
// links, which controllers follow, the two hands' finger inputs, the base frame and the
// record flag. Lives on the stack: an evaluation allocates nothing.
#pragma once

#include "finite_values.h"
#include "plugin_api.h"
#include "tqiv.h"
#include "tqiv_tables.h"

namespace qivtag {

// Finger inputs of one IK Hand: its effective weight, its ten values (or the rest values)
// and the two thumb offsets.
struct HandInput {
  Float weight = 0.0;
  Float values[kHandValueCount] = {};
  Vector thumbOffset1, thumbOffset2;
};

struct Pose {
  QivIK* tag = nullptr;
  BaseDocument* doc = nullptr;
  const BaseContainer* tagData = nullptr;
  const BaseContainer* rig = nullptr;
  Bool record = false;
  Matrix base;  // B: the rig's walking frame
  BaseObject* links[kLinkCount] = {};
  Bool follows[kControllerCount] = {};
  HandInput hands[2];

  BaseObject* Link(LinkIndex i) const { return links[i]; }
  // The controller when it follows the pose, else null.
  BaseObject* Follower(ControllerIndex c) const { return follows[c] ? links[kFollowRows[c].link] : nullptr; }
  Bool Skipped(Int32 skipSwitch) const { return tagData->GetBool(skipSwitch); }

  Matrix M(Int32 id) const { return rig->GetMatrix(id); }
  Vector V(Int32 id) const { return rig->GetVector(id); }
  Float F(Int32 id) const { return rig->GetFloat(id); }

  // B * frame * rest offset: where a joint posed by `frame` goes.
  Matrix Place(const Matrix& frame, Int32 restOffset) const { return base * frame * M(restOffset); }
  // Sets a joint or a controller to `mg`. A matrix that is not finite (a NaN in the rig's
  // pose or base frame) is not set: the object keeps its last finite place, which the next
  // evaluation may read back (the neck does).
  void Set(BaseObject* op, const Matrix& mg) const {
    if (IsFinite(mg)) op->SetMg(mg);
  }
  // Keys the joint when recording.
  void Key(BaseObject* joint, Bool withPosition = false) const {
    if (record) tag->RecordKeys(doc, joint, withPosition);
  }
  void SetAndKey(BaseObject* joint, const Matrix& mg) const {
    Set(joint, mg);
    Key(joint);
  }
};

// The gate and the gathering: false when the tag does nothing in this evaluation.
Bool GatherPose(QivIK* tag, BaseTag* node, BaseDocument* doc, BaseObject* op, Pose* pose);
Bool ControllerFollows(const BaseObject* ctrl, const FollowRow& row);
HandInput ReadHandInput(const BaseObject* hand, Float controllerInfluence);

void PoseRootAndLegs(const Pose& p);
// Trunk, neck, head and both arms with their hands; ends early as the links say.
void PoseTrunkAndArms(const Pose& p);
// The hand, hand controller and fingers of one arm, from the computed wrist (the elbow
// joint plus the forearm length along the forearm) and the forearm's twist axis Ty.
void PoseHand(const Pose& p, const ArmRow& arm, const Vector& wrist, const Vector& twistY);

}  // namespace qivtag
