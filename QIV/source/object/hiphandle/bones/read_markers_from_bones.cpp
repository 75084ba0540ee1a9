// Mode 4, the markers follow the bones: not built yet.
#include "hiphandle.h"

void HipHandle::ReadMarkersFromBones(BaseObject*, BaseContainer*, BaseDocument*) {}
