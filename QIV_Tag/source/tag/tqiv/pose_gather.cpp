// The evaluation entry of the pose tag: the gate, the links, the follow flags and the hand
// inputs, then the pose from the root outwards.
#include <cmath>

#include "pose.h"

namespace qivtag {

Bool ControllerFollows(const BaseObject* ctrl, const FollowRow& row) {
  if (!ctrl) return false;
  if (row.requiredType != 0 && ctrl->GetType() != row.requiredType) return false;
  const BaseContainer* cbc = ctrl->GetDataInstance();
  // A NaN weight compares unequal to 0 and so does not follow; -0.0 does.
  return cbc && cbc->GetBool(IKCTRL_BASE_RELATIVE) && cbc->GetBool(row.followSwitch) &&
         cbc->GetFloat(IKCTRL_WEIGHT) == 0.0;
}

HandInput ReadHandInput(const BaseObject* hand, Float controllerInfluence) {
  HandInput in;
  const BaseContainer* hbc = hand && hand->GetType() == kIKHandType ? hand->GetDataInstance() : nullptr;
  if (hbc) in.weight = hbc->GetFloat(IKHAND_FINGER_WEIGHT) * controllerInfluence;
  // A NaN or infinite weight would put NaN into every finger joint: it counts as no weight.
  if (!std::isfinite(in.weight)) in.weight = 0.0;
  if (in.weight > 0.0) {
    for (Int32 i = 0; i < kHandValueCount; ++i) in.values[i] = hbc->GetFloat(kHandValueIds[i]);
    in.thumbOffset1 = hbc->GetVector(IKHAND_THUMB_OFFSET_1);
    in.thumbOffset2 = hbc->GetVector(IKHAND_THUMB_OFFSET_2);
  } else {
    for (Int32 i = 0; i < kHandValueCount; ++i) in.values[i] = kRestHandValues[i];
  }
  return in;
}

// Only a rig outside the marker-editing modes (0, 1) and the bones-to-markers mode (4) is
// posed; its bound flag is not consulted.
Bool GatherPose(QivIK* tag, BaseTag* node, BaseDocument* doc, BaseObject* op, Pose* p) {
  const BaseContainer* tbc = node->GetDataInstance();
  if (!tbc || !tbc->GetBool(IKTAG_ENABLED)) return false;
  if (!op || op->GetType() != kRigType) return false;
  const BaseContainer* rig = op->GetDataInstance();
  if (!rig) return false;
  const Int32 mode = rig->GetInt32(HIPHANDLE_MODE);
  if (mode == 0 || mode == 1 || mode == 4) return false;

  p->tag = tag;
  p->doc = doc;
  p->tagData = tbc;
  p->rig = rig;
  p->record = tbc->GetBool(IKTAG_RECORD_KEYS);
  for (Int32 i = 0; i < kLinkCount; ++i) p->links[i] = rig->GetObjectLink(kLinkIds[i], doc);
  for (Int32 c = 0; c < kControllerCount; ++c)
    p->follows[c] = ControllerFollows(p->links[kFollowRows[c].link], kFollowRows[c]);
  const Float influence = rig->GetFloat(HIPHANDLE_CONTROLLER_INFLUENCE);
  p->hands[0] = ReadHandInput(p->links[L_IK_LEFT_HAND], influence);
  p->hands[1] = ReadHandInput(p->links[L_IK_RIGHT_HAND], influence);
  p->base = rig->GetMatrix(HIPHANDLE_BASE_MATRIX);
  return p->links[L_HIP] != nullptr;
}

}  // namespace qivtag

EXECUTIONRESULT QivIK::Execute(BaseTag* tag, BaseDocument* doc, BaseObject* op, BaseThread*, Int32, EXECUTIONFLAGS) {
  qivtag::Pose pose;
  if (!qivtag::GatherPose(this, tag, doc, op, &pose)) return EXECUTIONRESULT_OK;
  qivtag::PoseRootAndLegs(pose);
  qivtag::PoseTrunkAndArms(pose);
  return EXECUTIONRESULT_OK;
}
