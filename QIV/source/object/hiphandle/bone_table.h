// The rig's bone table: the 29 joints the rig places, each with its bone link, the name and
// parent it gets in a new joint rig, and the rule that builds its frame from the markers;
// and the marker frames (hip, chest, left and right foot) those rules use. Everything is
// rig-local and rebuilt from the rig's current markers on every call.
#pragma once

#include <array>

#include "plugin_api.h"

namespace hiphandle {

// Marker frames: offset = origin, v1/v2/v3 = x/y/z axes. A point p stored in a frame F
// stands at F * p. Degenerate markers give zero axes (normalising never fails).
//
// Foot frame: origin at the foot ground point, z = n(direction - ground),
// x = n((0, 10, 0) x z), y = n(z x x). A vertical foot direction leaves x and y zero.
Matrix FootFrame(const Vector& ground, const Vector& direction);
Matrix LeftFootFrame(const BaseContainer& bc);
Matrix RightFootFrame(const BaseContainer& bc);
// Hip frame: origin at the hip marker, x toward the hip side marker, y normal to the plane
// of the side and front markers, z = n(x x y).
Matrix HipFrame(const BaseContainer& bc);
// Chest frame: origin at the chest marker, x toward the chest side marker, z from the chest
// front marker back to the chest, y = n(z x x), or up where that is exactly zero; x is not
// made perpendicular to z.
Matrix ChestFrame(const BaseContainer& bc);

// Rows of the bone table, in the order the joints are placed (every parent before its
// children).
enum BoneRowIndex : Int32 {
  kBoneHip,
  kBoneRightThigh, kBoneRightKnee, kBoneRightFoot, kBoneRightToes, kBoneRightToesEnd,
  kBoneLeftThigh, kBoneLeftKnee, kBoneLeftFoot, kBoneLeftToes, kBoneLeftToesEnd,
  kBoneLowerSpine, kBoneUpperSpine, kBoneChest,
  kBoneRightCollar, kBoneRightShoulder, kBoneRightElbow, kBoneRightForearm, kBoneRightHand,
  kBoneRightHandTip,
  kBoneLeftCollar, kBoneLeftShoulder, kBoneLeftElbow, kBoneLeftForearm, kBoneLeftHand,
  kBoneLeftHandTip,
  kBoneNeck, kBoneHead, kBoneHeadTip,
  kBoneCount
};

// Parent of the hip joint: the null object at the top of a new joint rig.
constexpr Int32 kRigRoot = -1;
constexpr const char* kRigRootName = "Character Rig";

// Where a row's point comes from.
enum class Place : unsigned char {
  None,
  Marker,     // the rig-local marker a
  LeftFoot,   // left foot frame * [a]
  RightFoot,  // right foot frame * [a]
  Chest,      // chest frame * [a]
  Midpoint,   // ([a] + [b]) / 2
};
struct PointRef {
  Place place;
  Int32 a, b;
};

// How a row's axes are built; z = n(aim - origin) for Pole and the References.
enum class Rule : unsigned char {
  HipFrame,           // the hip frame itself
  ChestFrame,         // the chest frame itself
  Pole,               // x = n(V x z), y = n(z x x)
  Reference,          // y = n(V x z), x = n(y x z)
  MirroredReference,  // y = n(z x V), x = n(y x z): the right arm, mirroring the left
  Tip,                // at its origin with the axes of row `from`
};

// The row's pole or reference vector V.
enum class Roll : unsigned char {
  None,
  MinusOrigin,  // [a] - origin
  Difference,   // [a] - [b]
  LeftFootY,    // the left foot frame's y axis
  RightFootY,   // the right foot frame's y axis
};
struct RollRef {
  Roll kind;
  Int32 a, b;
};

struct BoneRow {
  Int32 link;        // bone link parameter of the rig
  const char* name;  // joint name in a new joint rig
  Int32 parent;      // row of the parent joint, or kRigRoot
  Rule rule;
  PointRef origin;
  PointRef aim;      // Place::None: keeps the z axis of row `from` (the forearms)
  RollRef roll;
  Int32 from;        // Tip: row whose axes it takes; forearm: row whose z it keeps; else -1
};

extern const BoneRow kBoneTable[kBoneCount];

// Every joint's frame from the rig's markers, indexed by BoneRowIndex.
using BoneFrames = std::array<Matrix, kBoneCount>;
BoneFrames ComputeBoneFrames(const BaseContainer& bc);

}  // namespace hiphandle
