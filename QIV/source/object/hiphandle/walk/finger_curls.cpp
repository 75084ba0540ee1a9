// The curl of every finger joint from one grip per hand.
#include "walk/walk_stages.h"

namespace hiphandle::walk {

void FingerCurls(WalkState&) {}

}  // namespace hiphandle::walk
