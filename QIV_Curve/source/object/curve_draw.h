// The curve in the viewport: the band's floor and top edges along the arc, closed at both
// ends, with the start and end radii from the centre.
#pragma once

#include "plugin_api.h"

namespace curve {

// Straight segments per arc edge.
inline constexpr Int32 kArcSegments = 20;

// The outline in the curve's own space; nothing while the band is not defined.
void DrawOutline(BaseDraw* bd, const BaseContainer& bc);

}  // namespace curve
