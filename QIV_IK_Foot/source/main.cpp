// Library entry of the IK Foot controller.
#include "plugin_api.h"
#include "ik_plugin.h"
#include "object/qiv_ik_foot.h"

Bool PluginStart() { return RegisterQIVIKFoot(); }

Bool PluginMessage(Int32 id, void* data) { return qivik::HandlePluginMessage(id, data); }

void PluginEnd() {}
