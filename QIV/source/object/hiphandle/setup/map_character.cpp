// Mapping an existing character by hierarchy layout: not built yet, it changes nothing.
#include "hiphandle_message.h"

namespace hiphandle {

void MapCharacter(const MessageContext&) {}

}  // namespace hiphandle
