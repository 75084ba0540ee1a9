// Library entry of the rig object.
#include "plugin_api.h"
#include "object/hiphandle/hiphandle.h"

Bool PluginStart() { return RegisterHipHandle(); }

// Loads the string resource on the host's first system message. The library handles no
// message of its own, so the answer is always false.
Bool PluginMessage(Int32 id, void*) {
  if (id == HOSTMSG_INIT_RESOURCES) g_resource.Init();
  return false;
}

void PluginEnd() {}
