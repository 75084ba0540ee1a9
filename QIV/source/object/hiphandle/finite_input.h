// What the rig takes from the artist: a number that is not finite, set in the panel or
// given as a handle's new place, is refused with one line on the console, and what it
// would have set keeps its value. Nothing the panel's and the drags' handlers derive, nor
// what the buttons read later, can then take a NaN or an infinity from the artist's input.
// A refit set off in the panel likewise measures no joint that stands at no finite place.
#pragma once

#include "plugin_api.h"

namespace hiphandle {

// Whether the rig takes `value` for its parameter `id` from the panel. A Float, Vector
// or Matrix that is not finite is refused, but for the set-up offset, which the set-up
// commands and its own refit judge where they use it.
bool TakesPanelValue(Int32 id, const GeData& value);

// Whether the rig's handle `index` can be dragged to `p`: only to a finite point.
bool TakesHandlePoint(Int32 index, const Vector& p);

// Whether the rig can refit its markers to `joint`: only when it stands at a finite place
// (its global matrix). True for a missing joint, which no refit measures.
bool TakesJoint(const BaseObject* joint);

}  // namespace hiphandle
