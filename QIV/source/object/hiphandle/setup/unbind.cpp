// The unbind command: not built yet, it changes nothing.
#include "hiphandle_message.h"

namespace hiphandle {

void Unbind(const MessageContext&) {}

}  // namespace hiphandle
