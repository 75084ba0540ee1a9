// Set-up commands that are reached through the message dispatch but not built yet: the
// evaluation-mode switch, the marker refits from linked bones, the joint-rig creation,
// the character mapping, the controller creation, bind and unbind. Each does nothing
// until its own work replaces it here.
#include "hiphandle_message.h"

namespace hiphandle {

void SwitchMode(const MessageContext&, Int32) {}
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

void CreateJointRig(const MessageContext&) {}
void MapCharacter(const MessageContext&) {}
void CreateControllers(const MessageContext&) {}
void Bind(const MessageContext&) {}
void Unbind(const MessageContext&) {}

}  // namespace hiphandle
