// Creating a new joint rig: not built yet, it changes nothing.
#include "hiphandle_message.h"

namespace hiphandle {

void CreateJointRig(const MessageContext&) {}

}  // namespace hiphandle
