// Library entry of the pose tag.
#include "plugin_api.h"
#include "tag/tqiv/tqiv.h"

Bool PluginStart() { return RegisterQivIK(); }

// Loads the string resource on the host's first system message. The library handles no
// message of its own, so the answer is always false.
Bool PluginMessage(Int32 id, void*) {
  if (id == HOSTMSG_INIT_RESOURCES) g_resource.Init();
  return false;
}

void PluginEnd() {}
