// The staircase in the viewport: its approach zones, the flight's sides and treads, the
// moving staircase's landings and travel arrow, the lift's shaft and stop lines; and the
// step size of the flight, stored for the panel.
#pragma once

#include "plugin_api.h"

namespace staircase {

// Treads drawn at most: a huge step count must not stall the viewport.
inline constexpr Int32 kMaxTreads = 10000;

// Stores the step depth and height of the flight in the staircase's own container.
void StoreStepSize(BaseContainer& bc);

// The outline in the staircase's own space.
void DrawOutline(BaseDraw* bd, const BaseContainer& bc);

}  // namespace staircase
