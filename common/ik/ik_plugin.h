// Library start and registration shared by the IK controller libraries.
#pragma once

#include "plugin_api.h"

namespace qivik {

// Registers the library's one controller type, listed under string 10000 of the library's
// string resource with the icon "icon.tif". The host's result.
Bool RegisterController(Int32 id, Int32 info, DataAllocator* alloc, const char* description);

// A host message to the library: the first system message loads the string resource;
// every other message is declined.
Bool HandlePluginMessage(Int32 id, void* data);

}  // namespace qivik
