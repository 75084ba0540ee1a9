// The step size of the flight, worked out from the staircase's own size: the evaluation
// climbs by it, and the drawing stores it for the panel.
#pragma once

#include "plugin_api.h"

namespace staircase {

struct StepSize {
  Float depth, height;
};

// N steps rise one step height each and the upper level lies one more step height above the
// top tread; the run is shared by at most 100 steps, and on a moving staircase the landings
// at both ends come off it. A NaN count divides as an infinite one.
StepSize StepSizeOf(const BaseContainer& bc);

}  // namespace staircase
