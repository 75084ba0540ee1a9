// The lift: the platform follows the lift's level; rigs are led to the shaft, wait for the
// lift, stop in it, ride with it and leave it at the other level.
#pragma once

#include "staircase_rig.h"

namespace staircase {

// Moves the linked platform to the middle of the run at the lift's current level.
void MovePlatform(const Stair& s);
// One rig near or in the shaft.
void SteerOnLift(const Stair& s, Rig& r);

}  // namespace staircase
