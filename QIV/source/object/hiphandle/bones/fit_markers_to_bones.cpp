// Fitting the markers to a mapped character's bones: not built yet.
#include "hiphandle.h"

void HipHandle::FitMarkersToBones(BaseObject*, BaseContainer*, BaseDocument*) {}
