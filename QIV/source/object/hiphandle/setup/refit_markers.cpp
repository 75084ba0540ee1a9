// Marker refits when a bone link, the root reference or the set-up offset is set in the
// panel: not built yet, they change nothing.
#include "hiphandle_message.h"

namespace hiphandle {

void RefitHead(const MessageContext&, Int32) {}
void RefitLeftArm(const MessageContext&, Int32) {}
void RefitRightArm(const MessageContext&, Int32) {}
void RefitHip(const MessageContext&, Int32) {}
void RefitSpine(const MessageContext&, Int32) {}
void RefitChest(const MessageContext&, Int32) {}
void RefitThighs(const MessageContext&, Int32) {}
void RefitLeftKnee(const MessageContext&, Int32) {}
void RefitRightKnee(const MessageContext&, Int32) {}
void RefitLeftFoot(const MessageContext&, Int32) {}
void RefitRightFoot(const MessageContext&, Int32) {}

}  // namespace hiphandle
