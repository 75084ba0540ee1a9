// Speed, gait blend, climbing and the cycle clock.
#include "walk/walk_stages.h"

namespace hiphandle::walk {

void ReadBaseSpeed(WalkState&) {}
void BlendGaitAndAdvanceClock(WalkState&) {}

}  // namespace hiphandle::walk
