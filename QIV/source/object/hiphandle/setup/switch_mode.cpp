// The evaluation-mode switch (message 17 for the mode): not built yet, it changes nothing.
#include "hiphandle_message.h"

namespace hiphandle {

void SwitchMode(const MessageContext&, Int32) {}

}  // namespace hiphandle
