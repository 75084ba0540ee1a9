// The walk cycle (mode 3): not built yet, it leaves the rig as it is.
#include "hiphandle.h"

void HipHandle::EvaluateWalkCycle(BaseObject*, BaseContainer*, BaseDocument*) {}
