// The rig refuses numbers that are not finite where the artist gives them, in the panel and
// as a handle's new place, so that they reach neither the parameter nor anything the message
// handlers, the drags and the buttons derive from it; and its refits measure no joint that
// stands at no finite place.
#include "finite_input.h"

#include "finite_values.h"
#include "hiphandle.h"
#include "markers/marker_points.h"
#include "ohiphandle.h"
#include "parameter_name.h"

namespace hiphandle {

bool TakesPanelValue(Int32 id, const GeData& value) {
  if (id == HIPHANDLE_SETUP_OFFSET || IsFinite(value)) return true;
  ConsolePrint(String("Could not set ") + ParameterName(id) + ": the value is not finite");
  return false;
}

bool TakesHandlePoint(Int32 index, const Vector& p) {
  if (IsFinite(p)) return true;
  const Int32 moved = HandleParameter(index);
  const String handle = String::IntToString(index) + (moved ? String(" (") + ParameterName(moved) + ")" : String());
  ConsolePrint(String("Could not drag handle ") + handle + ": the point is not finite");
  return false;
}

bool TakesJoint(const BaseObject* joint) {
  if (!joint || IsFinite(joint->GetMg())) return true;
  ConsolePrint(String("Could not refit the markers to ") + joint->GetName() + ": it stands at no finite place");
  return false;
}

}  // namespace hiphandle

Bool HipHandle::SetDParameter(GeListNode*, const DescID& id, const GeData& value, DESCFLAGS_SET&) {
  return hiphandle::TakesPanelValue(id[0].id, value);
}
