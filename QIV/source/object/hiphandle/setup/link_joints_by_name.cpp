// Linking an existing character's joints by joint-name tables: not built yet.
#include "hiphandle.h"

void HipHandle::LinkJointsByLongNames(BaseContainer*, BaseObject*) {}

void HipHandle::LinkJointsByShortNames(BaseContainer*, BaseObject*) {}
