// Library entry of the seat.
#include "plugin_api.h"
#include "motion_plugin.h"
#include "object/qiv_sit.h"

Bool PluginStart() { return RegisterQIVSit(); }

Bool PluginMessage(Int32 id, void* data) { return qivmotion::HandlePluginMessage(id, data); }

void PluginEnd() {}
