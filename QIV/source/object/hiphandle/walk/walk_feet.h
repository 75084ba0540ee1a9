// The feet's markers and offsets, shared by the idle, walking and stair placements.
#pragma once

#include "walk/walk_state.h"

namespace hiphandle::walk {

// Each foot's ground and direction markers, by Side.
struct FootIds {
  Int32 point, direction;
};
extern const FootIds kFootIds[2];

// A foot offset setting for one foot: the right foot takes its mirror when the rig asks
// for mirrored feet, else the same vector as the left.
Vector FootOffset(const BaseContainer& bc, Int32 id, Int32 side);

// One foot's leg phase, the sign of its sideways terms, its ground marker and the
// distance from it to its direction marker.
struct FootBase {
  Float phase, sign;
  Vector marker, to_direction;
};
FootBase FootBaseOf(const WalkState& w, Int32 side);

// The walk layer's swing of a foot's direction point at its phase, amplitudes E.
Vector FootDirectionSwing(const BaseContainer& bc, const FootBase& f, const Vector& E);

}  // namespace hiphandle::walk
