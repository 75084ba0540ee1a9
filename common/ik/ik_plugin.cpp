/*
 * Registers a controller under its library's name string and icon, and loads the string resource
 * when the init message arrives.
 */
#include "ik_plugin.h"

namespace qivik {

Bool RegisterController(Int32 id, Int32 info, DataAllocator* alloc, const char* description) {
  return RegisterObjectPlugin(id, GeLoadString(10000), info, alloc, description, AutoBitmap("icon.tif", 1.0), 0);
}

Bool HandlePluginMessage(Int32 id, void*) {
  if (id == HOSTMSG_INIT_RESOURCES) return g_resource.Init();
  return false;
}

}  // namespace qivik
