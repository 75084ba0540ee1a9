// The walk settings the artist edits as single Floats, and the Vectors the walk cycle reads
// them from. Setting one of the Floats rewrites its whole Vector.
#pragma once

#include "plugin_api.h"

namespace hiphandle {

// Rewrites the Vector that the Float parameter `floatId` feeds from the current values of
// all its Floats; nothing for a Float that feeds none.
void MirrorWalkFloat(BaseContainer& bc, Int32 floatId);

}  // namespace hiphandle
