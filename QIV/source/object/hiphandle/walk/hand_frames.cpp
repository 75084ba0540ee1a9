// The hand frames and the hand tip points the hands aim at.
#include "walk/walk_stages.h"

namespace hiphandle::walk {

void HandFrames(WalkState&) {}

}  // namespace hiphandle::walk
