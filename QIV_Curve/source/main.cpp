// Library entry of the curve.
#include "plugin_api.h"
#include "motion_plugin.h"
#include "object/qiv_curve.h"

Bool PluginStart() { return RegisterQIVCurve(); }

Bool PluginMessage(Int32 id, void* data) { return qivmotion::HandlePluginMessage(id, data); }

void PluginEnd() {}
