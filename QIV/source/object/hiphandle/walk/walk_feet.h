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

}  // namespace hiphandle::walk
