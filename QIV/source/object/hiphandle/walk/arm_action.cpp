// An arm's timed gesture laid over its swing: the five arm values written for the arm solve.
#include "walk/walk_stages.h"

namespace hiphandle::walk {

void ArmAction(WalkState&, Side) {}

}  // namespace hiphandle::walk
