// The staircase's evaluation: the lift's platform, then every rig of the own and the lent
// rig list, steered on the stairs, the moving staircase or the lift.
#pragma once

#include "plugin_api.h"

namespace staircase {

void Evaluate(BaseObject* op, BaseContainer& bc, BaseDocument* doc);

}  // namespace staircase
