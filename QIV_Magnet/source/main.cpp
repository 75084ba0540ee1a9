// Library entry of the magnet.
#include "plugin_api.h"
#include "motion_plugin.h"
#include "object/qiv_magnet.h"

Bool PluginStart() { return RegisterQIVMagnet(); }

Bool PluginMessage(Int32 id, void* data) { return qivmotion::HandlePluginMessage(id, data); }

void PluginEnd() {}
