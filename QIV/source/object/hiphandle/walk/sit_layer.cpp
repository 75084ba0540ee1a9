// Sit layer.
#include "walk/walk_stages.h"

namespace hiphandle::walk {

void SitLayer(WalkState&) {}

}  // namespace hiphandle::walk
