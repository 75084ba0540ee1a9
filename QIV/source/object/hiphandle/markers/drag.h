// Internal to the handle drags: the body frames one drag call builds from the markers as
// they stand at its entry, the call's access to the rig's container, and the move patterns
// that the handle rules of the trunk, the legs and the arms share.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "plugin_api.h"

namespace hiphandle::drag {

// The drag's own body frames. They are not the bone table's: the hip frame takes its z
// axis straight from the front point, so its x and z axes need not be perpendicular (its
// inverse is the full one); the chest frame takes its y axis across the side and front
// points. The collar frames have the chest frame's axes at the collar markers.
struct Frames {
  Matrix hip, chest, leftFoot, rightFoot, leftCollar, rightCollar;
};
Frames BuildFrames(const BaseContainer& bc);

// The reflection in the rig's plane x = 0: a left point's right partner.
inline Vector Mirror(const Vector& v) { return {-v.x, v.y, v.z}; }

// One call of SetHandle. Reads see the call's earlier writes; `frames` stay as at entry.
struct Drag {
  BaseContainer& bc;
  bool mirrored;  // mode 1: left handles also write their right partners
  Frames frames;

  Vector Get(Int32 id) const { return bc.GetVector(id); }
  void Set(Int32 id, const Vector& v) { bc.SetVector(id, v); }

  // Target of a centre-line handle: kept on the plane of symmetry in mode 1.
  Vector CentreTarget(const Vector& p) const;
  // marker := target; each carried marker, in order, moves by the same step, which is
  // returned.
  Vector MoveCarrying(Int32 marker, const Vector& target, std::initializer_list<Int32> carried);
  // marker := anchor + length * normalize(target - anchor). A target on the anchor puts
  // the marker on the anchor.
  void KeepDistance(Int32 marker, Int32 anchor, Float length, const Vector& target);
  // to := mirror(from), from as it stands now.
  void MirrorTo(Int32 from, Int32 to);
  // A limb joint (knee, elbow) and its pole point, `length` from it: dragging the joint
  // carries the pole, dragging the pole keeps its distance. `mirrorTo` (mode 1, left
  // handles) names the right joint and pole, which then become the left pair's mirror image.
  void MoveJointOrPole(bool pole, Int32 joint, Int32 polePoint, Float length, const Vector& target,
                       const Int32* mirrorTo);
};

// The row of a body part's handle table for handle `index`, or null when it has none.
template <typename Row, std::size_t N>
const Row* FindHandle(const Row (&table)[N], Int32 index) {
  for (const Row& row : table)
    if (row.index == index) return &row;
  return nullptr;
}

// The rules of each body part; false when the index is not one of theirs.
bool DragTrunk(Drag& drag, Int32 index, const Vector& p);
bool DragLeg(Drag& drag, Int32 index, const Vector& p);
bool DragArm(Drag& drag, Int32 index, const Vector& p);

}  // namespace hiphandle::drag
