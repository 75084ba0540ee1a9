// Walk and run layers of the feet.
#include "walk/walk_stages.h"

namespace hiphandle::walk {

void FootLayers(WalkState&) {}

}  // namespace hiphandle::walk
