// Modes 0 and 1, the bones follow the markers: not built yet.
#include "hiphandle.h"

void HipHandle::PoseBonesFromMarkers(const Matrix&, BaseContainer*, BaseDocument*) {}
