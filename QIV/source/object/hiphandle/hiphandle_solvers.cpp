// The rig's evaluation methods. Their solvers are not part of the rig yet: until then
// each one leaves the rig, its bones and the scene as they are.
#include "hiphandle.h"

void HipHandle::EvaluateWalkCycle(BaseObject*, BaseContainer*, BaseDocument*) {}

void HipHandle::FitMarkersToBones(BaseObject*, BaseContainer*, BaseDocument*) {}

void HipHandle::ReadMarkersFromBones(BaseObject*, BaseContainer*, BaseDocument*) {}

void HipHandle::PoseBonesFromMarkers(const Matrix&, BaseContainer*, BaseDocument*) {}
