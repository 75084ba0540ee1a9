// Rest working points from the markers and the posture settings.
#include "walk/walk_stages.h"

namespace hiphandle::walk {

void BuildRestPoints(WalkState&) {}

}  // namespace hiphandle::walk
