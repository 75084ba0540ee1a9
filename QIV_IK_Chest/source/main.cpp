// Library entry of the IK Chest controller.
#include "plugin_api.h"
#include "ik_plugin.h"
#include "object/qiv_ik_chest.h"

Bool PluginStart() { return RegisterQIVIKChest(); }

Bool PluginMessage(Int32 id, void* data) { return qivik::HandlePluginMessage(id, data); }

void PluginEnd() {}
