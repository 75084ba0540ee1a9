// The hip frame and both legs, solved toward the feet with the IK foot and knee controllers.
#include "walk/walk_stages.h"

namespace hiphandle::walk {

void HipFrameAndLegs(WalkState&) {}

}  // namespace hiphandle::walk
