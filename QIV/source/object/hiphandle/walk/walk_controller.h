// The IK controllers as the walk cycle reads them. A controller is present when its link
// holds an object with a container, and acts when the rig's controller strength 10229 and
// its own weight 5000 are above 0; its effective weight is their product and every pull
// is the blend p + w (target - p). Its frame is taken into rig space from the walking base
// frame or from the rig object's frame, as its own base-relative switch 5002 says.
#pragma once

#include "walk/walk_state.h"

namespace hiphandle::walk {

struct LinkedController {
  BaseObject* op = nullptr;
  BaseContainer* data = nullptr;

  Bool Present() const { return data != nullptr; }
  Float Weight() const;
  Matrix Frame(const WalkState& w) const;
  Bool Flag(Int32 id) const { return data->GetBool(id); }
};

LinkedController ResolveController(const WalkState& w, Int32 link);

// A controller that acts, with its effective weight and its rig-space frame; `acts` is
// false, and the rest unset, when it does not.
struct ActingController {
  Bool acts = false;
  Float weight = 0.0;
  Matrix frame;
  LinkedController linked;

  Bool Flag(Int32 id) const { return linked.Flag(id); }
  Vector Point(Int32 id) const { return frame * linked.data->GetVector(id); }
};

ActingController Acting(const WalkState& w, const LinkedController& c);
inline ActingController ActingAt(const WalkState& w, Int32 link) { return Acting(w, ResolveController(w, link)); }

Bool ControllersOn(const WalkState& w);  // the rig's controller strength is above 0

}  // namespace hiphandle::walk
