// Library entry of the IK Head controller.
#include "plugin_api.h"
#include "ik_plugin.h"
#include "object/qiv_ik_head.h"

Bool PluginStart() { return RegisterQIVIKHead(); }

Bool PluginMessage(Int32 id, void* data) { return qivik::HandlePluginMessage(id, data); }

void PluginEnd() {}
