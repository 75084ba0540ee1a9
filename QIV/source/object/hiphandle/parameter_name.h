// The name an artist sets a rig parameter by, for the lines the rig prints on the console.
#pragma once

#include "plugin_api.h"

namespace hiphandle {

// The parameter's constant name (HIPHANDLE_MARKER_HIP), or its number when it has none.
String ParameterName(Int32 id);

}  // namespace hiphandle
