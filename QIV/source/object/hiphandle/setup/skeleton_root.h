// The skeleton root: the object whose global matrix anchors a mapped character's rig. Bind
// and fitting markers to bones measure against the same frame, so both take it from here.
#pragma once

#include "plugin_api.h"

namespace hiphandle {

// The hip joint's parent; its grandparent for character type 1, its great-grandparent for
// type 4. Null when the hip is null or the needed ancestor is missing.
BaseObject* SkeletonRoot(BaseObject* hip, Int32 characterType);

// The skeleton frame R: the root's global matrix with its offset moved by `setupOffset`
// along the root's three axes (their lengths included); the identity without a root.
Matrix SkeletonFrame(BaseObject* hip, Int32 characterType, const Vector& setupOffset);

}  // namespace hiphandle
