/*
 * Turns a controller link into its object and container, then decides whether it acts, with what
 * weight and in which rig-space frame; ActingAt chains both steps.
 */
#include "walk/walk_controller.h"

#include "ikcommon.h"
#include "ohiphandle.h"

namespace hiphandle::walk {

Float LinkedController::Weight() const { return data->GetFloat(IKCTRL_WEIGHT); }

Matrix LinkedController::Frame(const WalkState& w) const {
  return (data->GetBool(IKCTRL_BASE_RELATIVE) ? w.base_inverse : w.rig_inverse) * op->GetMg();
}

LinkedController ResolveController(const WalkState& w, Int32 link) {
  LinkedController c;
  c.op = w.bc->GetObjectLink(link, w.doc);
  if (c.op != nullptr) c.data = c.op->GetDataInstance();
  return c;
}

Bool ControllersOn(const WalkState& w) { return w.bc->GetFloat(HIPHANDLE_CONTROLLER_INFLUENCE) > 0.0; }

ActingController Acting(const WalkState& w, const LinkedController& c) {
  ActingController a;
  // Returns the default, with acts false, for zero strength, an empty link or a weight that is not
  // above 0, NaN included; strength 0.5 and weight 0.8 act at 0.4.
  if (!ControllersOn(w) || !c.Present() || !(c.Weight() > 0.0)) return a;
  a.acts = true;
  a.weight = w.bc->GetFloat(HIPHANDLE_CONTROLLER_INFLUENCE) * c.Weight();
  a.frame = c.Frame(w);
  a.linked = c;
  return a;
}

}  // namespace hiphandle::walk
