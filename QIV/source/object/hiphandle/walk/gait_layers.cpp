// Walk and run layers of trunk, arms and head.
#include "walk/walk_stages.h"

namespace hiphandle::walk {

void GaitLayers(WalkState&) {}

}  // namespace hiphandle::walk
