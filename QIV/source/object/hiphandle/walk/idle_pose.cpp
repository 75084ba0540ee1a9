// Idle pose: sway and noise, head, hand tips and feet.
#include "walk/walk_stages.h"

namespace hiphandle::walk {

void IdleSwayAndNoise(WalkState&) {}
void IdlePlacement(WalkState&) {}

}  // namespace hiphandle::walk
