// Stair layer.
#include "walk/walk_stages.h"

namespace hiphandle::walk {

void StairLayer(WalkState&) {}

}  // namespace hiphandle::walk
