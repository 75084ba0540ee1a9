// The library's only exported entry: the host calls it to check the API version, deliver
// messages, start and end the plug-in.
#include <cstdint>

#include "plugin_api.h"

extern "C" __attribute__((visibility("default"))) Int32 c4d_main(Int32 action, void* p1, void* p2, void*) {
  switch (action) {
    case PLUGINCALL_INIT_SYS: {
      const auto* info = static_cast<const HostInfo*>(p1);
      return info && info->apiVersion >= HOST_API_VERSION_MIN;
    }
    case PLUGINCALL_MESSAGE: return PluginMessage(static_cast<Int32>(reinterpret_cast<intptr_t>(p1)), p2);
    case PLUGINCALL_INIT: return PluginStart();
    case PLUGINCALL_END: PluginEnd(); return 1;
    default: return 0;
  }
}
