// What the staircase stands for (STAIRCASE_MODE); any other value draws the zones and sides
// and steers as a flight that never carries nor climbs.
#pragma once

#include "plugin_api.h"

namespace staircase {

enum Mode : Int32 { kStairs = 0, kMoving = 1, kLift = 2 };

}  // namespace staircase
