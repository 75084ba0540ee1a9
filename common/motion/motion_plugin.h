// Library start and registration shared by the motion-object libraries.
#pragma once

#include "plugin_api.h"

namespace qivmotion {

// Registers the library's one motion-object type, for which the host calls AddToExecution,
// listed under string 10000 of the library's string resource with the icon "icon.tif".
Bool RegisterMotionObject(Int32 id, DataAllocator* alloc, const char* description);

// A host message to the library: the first system message loads the string resource;
// every other message is declined.
Bool HandlePluginMessage(Int32 id, void* data);

}  // namespace qivmotion
