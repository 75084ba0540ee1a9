/*
 * Forwards motion-object registration and host messages to the IK controller frame, registering
 * with the add-execution flag.
 */
#include "motion_plugin.h"

#include "ik_plugin.h"

namespace qivmotion {

Bool RegisterMotionObject(Int32 id, DataAllocator* alloc, const char* description) {
  return qivik::RegisterController(id, OBJECT_CALL_ADDEXECUTION, alloc, description);
}

Bool HandlePluginMessage(Int32 id, void* data) { return qivik::HandlePluginMessage(id, data); }

}  // namespace qivmotion
