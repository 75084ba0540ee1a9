// Library entry of the reflector.
#include "plugin_api.h"
#include "motion_plugin.h"
#include "object/qiv_reflector.h"

// Start-up reports whatever registering the reflector returns.
Bool PluginStart() { return RegisterQIVReflector(); }

// Messages go to the shared motion handler.
Bool PluginMessage(Int32 id, void* data) { return qivmotion::HandlePluginMessage(id, data); }

void PluginEnd() {}
