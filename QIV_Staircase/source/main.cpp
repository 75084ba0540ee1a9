// Library entry of the staircase.
#include "plugin_api.h"
#include "motion_plugin.h"
#include "object/qiv_staircase.h"

// The library starts only if registration succeeds; messages go to the shared motion handler.
Bool PluginStart() { return RegisterQIVStaircase(); }

Bool PluginMessage(Int32 id, void* data) { return qivmotion::HandlePluginMessage(id, data); }

void PluginEnd() {}
