// Library entry of the IK Knee controller.
#include "plugin_api.h"
#include "ik_plugin.h"
#include "object/qiv_ik_knee.h"

Bool PluginStart() { return RegisterQIVIKKnee(); }

Bool PluginMessage(Int32 id, void* data) { return qivik::HandlePluginMessage(id, data); }

void PluginEnd() {}
