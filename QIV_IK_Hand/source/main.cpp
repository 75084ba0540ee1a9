// Library entry of the IK Hand controller.
#include "plugin_api.h"
#include "ik_plugin.h"
#include "object/qiv_ik_hand.h"

Bool PluginStart() { return RegisterQIVIKHand(); }

Bool PluginMessage(Int32 id, void* data) { return qivik::HandlePluginMessage(id, data); }

void PluginEnd() {}
