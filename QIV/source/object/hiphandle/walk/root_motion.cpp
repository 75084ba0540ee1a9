// Root motion and published values.
#include "walk/walk_stages.h"

namespace hiphandle::walk {

void RootMotion(WalkState&) {}

}  // namespace hiphandle::walk
