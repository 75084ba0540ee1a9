// The bind record kept in the rig's container: which ids hold each bone's rest offset,
// bind offset and local bind matrix, the finger chains, the per-side ids of legs and arms,
// the marker pairs kept in hip and chest coordinates, and the order in which a return to
// marker editing puts the joints back. Bind, unbind and the mode switch all read these.
#pragma once

#include "plugin_api.h"

namespace hiphandle {

// Bones of the record, in the order of their rest offsets (10300 + bone).
enum BindBone : Int32 {
  kBindHip, kBindLeftThigh, kBindRightThigh, kBindLeftFoot, kBindRightFoot,
  kBindLeftToes, kBindRightToes, kBindLeftKnee, kBindRightKnee, kBindChest,
  kBindLeftShoulder, kBindRightShoulder, kBindLeftElbow, kBindRightElbow,
  kBindLeftHand, kBindRightHand, kBindNeck, kBindHead, kBindLeftCollar, kBindRightCollar,
  kBindLeftForearm, kBindRightForearm, kBindLowerSpine, kBindUpperSpine,
  kBindBoneCount
};

struct BindBoneRow {
  Int32 link;        // the joint's link
  Int32 restOffset;  // marker frame^-1 * joint
  Int32 bindOffset;  // joint^-1 * marker frame; 0 for the feet and toes, which have none
  Int32 localBind;   // the joint's local matrix at bind
};
extern const BindBoneRow kBindBones[kBindBoneCount];

// A finger chain: its first joint's link, its block of points and rest offsets (points
// base+0..3, rest offsets base+4..6) and the first of its three local bind matrices.
struct FingerChainRow {
  Int32 link;
  Int32 base;
  Int32 localBind;
};
inline constexpr Int32 kFingerChainCount = 10;
inline constexpr Int32 kFingersPerHand = 5;
extern const FingerChainRow kFingerChains[kFingerChainCount];  // left pinky..thumb, then right

// One leg's ids; the right leg is the left one with its own ids substituted.
struct LegSide {
  BindBone thigh, knee, foot, toes;
  Int32 toesEndLink, toesEndLocalBind;
  Matrix (*footFrame)(const BaseContainer& bc);  // the foot frame of the side's foot markers
  Int32 thighMarker, kneeMarker, kneePole;
  Int32 ankle, ball, toe;  // points kept in the foot frame
  Int32 thighLength, shinLength, footLength;
};
extern const LegSide kLegSides[2];  // left, right

// One arm's ids; the right arm is the left one with its own ids substituted.
struct ArmSide {
  BindBone collar, shoulder, elbow, forearm, hand;
  Int32 collarMarker, shoulderMarker, elbowMarker, elbowPole, wrist, handTip, handDirection;
  Int32 collarBone;  // the shoulder marker in the collar frame (chest axes at the collar)
  Int32 upperArmLength, forearmLength, twistLength;
  Int32 firstChain;  // index of the side's pinky in kFingerChains
};
extern const ArmSide kArmSides[2];  // left, right

// A point kept in a local frame and the rig-space marker it comes from.
struct LocalMarker {
  Int32 local;
  Int32 marker;
};
// Kept in the hip frame: the lower spine first, then the thighs.
extern const LocalMarker kHipLocalMarkers[3];
// Kept in the chest frame: the neck, the collars and the shoulders.
extern const LocalMarker kChestLocalMarkers[5];

// The blocks that unbind resets to the identity, as [first, last] id ranges. The spine
// offsets 10322, 10323, 10372 and 10373 lie outside them and are kept.
struct IdRange {
  Int32 first, last;
};
extern const IdRange kUnbindResetRanges[3];  // rest offsets, bind offsets, local bind matrices
// The local bind matrices 17000-17061: bind clears them before it stores the linked joints'.
extern const IdRange kLocalBindMatrices;

// Which joint a restore row puts back.
enum class RestoreJoint : unsigned char {
  Link,            // the object at `link`
  HipParent,       // character type 4 only: the hip joint's parent
  HipGrandparent,  // character type 4 only: that parent's parent
  Chain,           // the finger chain at `link`: three joints from `localBind` on
};
struct RestoreRow {
  RestoreJoint joint;
  Int32 link;
  Int32 localBind;
};
inline constexpr Int32 kRestoreRowCount = 40;
extern const RestoreRow kRestoreOrder[kRestoreRowCount];

}  // namespace hiphandle
