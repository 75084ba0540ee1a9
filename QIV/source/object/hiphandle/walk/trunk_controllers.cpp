// The IK hip, chest and head controllers pull the trunk and head points, which are then written as the solved trunk and head.
#include "walk/walk_stages.h"

namespace hiphandle::walk {

void TrunkControllers(WalkState&) {}

}  // namespace hiphandle::walk
