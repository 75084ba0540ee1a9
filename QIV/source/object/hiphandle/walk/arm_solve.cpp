// One arm with its IK elbow and IK hand controllers, solved as a two-bone limb.
#include "walk/walk_stages.h"

namespace hiphandle::walk {

void ArmSolve(WalkState&, Side) {}

}  // namespace hiphandle::walk
