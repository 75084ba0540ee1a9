// Creating the IK controllers: not built yet, it changes nothing.
#include "hiphandle_message.h"

namespace hiphandle {

void CreateControllers(const MessageContext&) {}

}  // namespace hiphandle
