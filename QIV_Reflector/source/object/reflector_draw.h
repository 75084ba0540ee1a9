// The reflector in the viewport: its reflecting face in red, the softness line across the
// floor and the box before the face.
#pragma once

#include "plugin_api.h"

namespace reflector {

// The outline in the reflector's own space.
void DrawOutline(BaseDraw* bd, const BaseContainer& bc);

}  // namespace reflector
