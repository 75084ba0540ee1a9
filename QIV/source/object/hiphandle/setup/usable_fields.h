// The rule the set-up commands keep with the rig's own values (markers, frame points, the
// set-up offset, the bind record): a field that is not finite (NaN or an infinity, however
// it got there: the panel, a script, a drag) is unusable. A command that would read one
// says so on the console in one line, naming the rig and the field, and changes nothing:
// it writes no value, moves and creates no object. So nothing non-finite spreads from the
// field, and once the field is finite again the command works as if it had never been
// spoilt.
#pragma once

#include <initializer_list>
#include <span>

#include "hiphandle_message.h"
#include "ohiphandle.h"

namespace hiphandle {

// True when every field of `fields` (parameter ids) holds finite numbers in the rig's
// container (an absent field counts as finite). Else prints "Could not <action>: <field> is
// not finite", naming the field by its parameter name, where
// `action` names what the rig was asked to do (e.g. "bind", with the rig's name appended:
// "bind Rig"), and gives false.
bool FieldsUsable(const MessageContext& m, const String& action, std::initializer_list<std::span<const Int32>> fields);

// As above for the entries `first` to `last` that the container holds.
bool FieldsUsable(const MessageContext& m, const String& action, Int32 first, Int32 last);

// The chest, neck, collar, arm and head markers, which mapping and bind both measure from.
inline constexpr Int32 kUpperBodyMarkers[] = {
    HIPHANDLE_MARKER_CHEST,               HIPHANDLE_MARKER_CHEST_SIDE,
    HIPHANDLE_MARKER_CHEST_FRONT,         HIPHANDLE_MARKER_NECK,
    HIPHANDLE_MARKER_LEFT_COLLAR,         HIPHANDLE_MARKER_RIGHT_COLLAR,
    HIPHANDLE_MARKER_LEFT_SHOULDER,       HIPHANDLE_MARKER_RIGHT_SHOULDER,
    HIPHANDLE_MARKER_LEFT_ELBOW,          HIPHANDLE_MARKER_RIGHT_ELBOW,
    HIPHANDLE_MARKER_LEFT_ELBOW_POLE,     HIPHANDLE_MARKER_RIGHT_ELBOW_POLE,
    HIPHANDLE_MARKER_LEFT_WRIST,          HIPHANDLE_MARKER_RIGHT_WRIST,
    HIPHANDLE_MARKER_LEFT_HAND_DIRECTION, HIPHANDLE_MARKER_RIGHT_HAND_DIRECTION,
    HIPHANDLE_MARKER_HEAD,                HIPHANDLE_MARKER_HEAD_TOP,
    HIPHANDLE_MARKER_HEAD_DIRECTION,
};

// "<verb> <rig name>": the action of FieldsUsable for a command on this rig.
String RigAction(const MessageContext& m, const char* verb);

}  // namespace hiphandle
