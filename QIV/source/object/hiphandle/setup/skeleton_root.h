// The skeleton root: the object whose global matrix anchors a mapped character's rig. Bind,
// fitting, the refits and reading markers in mode 4 measure against the same frame, so all
// take it from here.
#pragma once

#include "plugin_api.h"

namespace hiphandle {

// The hip joint's parent; its grandparent for character type 1, its great-grandparent for
// type 4. Null when the hip is null or the needed ancestor is missing.
BaseObject* SkeletonRoot(BaseObject* hip, Int32 characterType);

// The skeleton frame R the joints are measured in: the root's global matrix with its offset
// moved by `setupOffset` along the root's three axes (their lengths included). A hip joint
// without a parent stands in the rig object's own frame, where set-up, bind and the refits
// put it (`GroundBelow`); a root missing further up (types 1 and 4) gives the identity.
Matrix SkeletonFrame(const BaseObject* rig, BaseObject* hip, Int32 characterType, const Vector& setupOffset);

// Where fitting, bind and the refits put the rig object of a hip joint without a parent:
// on the ground below the hip (its x and z, y = 0), with the world's axes. The identity for
// a hip above the origin.
Matrix GroundBelow(const BaseObject* hip);

}  // namespace hiphandle
