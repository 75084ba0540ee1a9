// Library entry of the IK Hip controller.
#include "plugin_api.h"
#include "ik_plugin.h"
#include "object/qiv_ik_hip.h"

Bool PluginStart() { return RegisterQIVIKHip(); }

Bool PluginMessage(Int32 id, void* data) { return qivik::HandlePluginMessage(id, data); }

void PluginEnd() {}
