// The bind command: not built yet, it changes nothing.
#include "hiphandle_message.h"

namespace hiphandle {

void Bind(const MessageContext&) {}

}  // namespace hiphandle
