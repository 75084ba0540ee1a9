// Modes 0 and 1, the bones follow the markers: every linked joint gets the frame the bone
// table builds from the current markers, carried into the world by the rig object's
// matrix, so the joints stand on the markers the rig draws wherever the rig stands. The
// hip joint's parent takes the rig object's matrix itself; a figure made by the joint-rig
// command (which places its joints the same way) and a posed figure agree.
#include "bone_table.h"
#include "hiphandle.h"
#include "ohiphandle.h"

namespace hiphandle {
namespace {

// A joint carried by another row's step is placed only when that step ran: the toes end
// by the toes, the forearm and the hand by the elbow, the hand tip by the hand, the head
// tip by the head. -1: the row's own link decides alone.
constexpr Int32 CarrierOf(Int32 row) {
  switch (row) {
    case kBoneRightToesEnd: return kBoneRightToes;
    case kBoneLeftToesEnd: return kBoneLeftToes;
    case kBoneRightForearm:
    case kBoneRightHand: return kBoneRightElbow;
    case kBoneRightHandTip: return kBoneRightHand;
    case kBoneLeftForearm:
    case kBoneLeftHand: return kBoneLeftElbow;
    case kBoneLeftHandTip: return kBoneLeftHand;
    case kBoneHeadTip: return kBoneHead;
    default: return -1;
  }
}

}  // namespace
}  // namespace hiphandle

void HipHandle::PoseBonesFromMarkers(const Matrix& mg, BaseContainer* bc, BaseDocument* doc) {
  using namespace hiphandle;
  const BoneFrames frames = ComputeBoneFrames(*bc);
  bool stepRan[kBoneCount] = {};
  for (Int32 i = 0; i < kBoneCount; ++i) {
    const Int32 carrier = CarrierOf(i);
    if (carrier >= 0 && !stepRan[carrier]) continue;
    BaseObject* joint = bc->GetObjectLink(kBoneTable[i].link, doc);
    if (!joint) continue;
    stepRan[i] = true;
    if (i == kBoneHip) {
      if (BaseObject* parent = joint->GetUp()) parent->SetMg(mg);
    }
    joint->SetMg(mg * frames[i]);
  }
}
