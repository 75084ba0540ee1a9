// The magnet in the viewport: the mouth, the far end and the two curved side walls.
#pragma once

#include "plugin_api.h"

namespace magnet {

// Straight segments per side-wall edge.
inline constexpr Int32 kWallSegments = 20;

// The outline in the magnet's own space.
void DrawOutline(BaseDraw* bd, const BaseContainer& bc);

}  // namespace magnet
