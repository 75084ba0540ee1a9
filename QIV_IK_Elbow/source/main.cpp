// Library entry of the IK Elbow controller.
#include "plugin_api.h"
#include "ik_plugin.h"
#include "object/qiv_ik_elbow.h"

Bool PluginStart() { return RegisterQIVIKElbow(); }

Bool PluginMessage(Int32 id, void* data) { return qivik::HandlePluginMessage(id, data); }

void PluginEnd() {}
