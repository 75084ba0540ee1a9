// The seat in the viewport: its box, capture circle, front line and exit arrow.
#pragma once

#include "plugin_api.h"

namespace sit {

// The outline in the seat's own space.
void DrawOutline(BaseDraw* bd, const BaseContainer& bc);

}  // namespace sit
