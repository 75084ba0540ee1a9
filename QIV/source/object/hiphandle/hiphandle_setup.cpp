// Mapping of an existing character's joints by joint-name tables. The name tables are not
// part of the rig yet: until then no joint is linked.
#include "hiphandle.h"

void HipHandle::LinkJointsByLongNames(BaseContainer*, BaseObject*) {}

void HipHandle::LinkJointsByShortNames(BaseContainer*, BaseObject*) {}
