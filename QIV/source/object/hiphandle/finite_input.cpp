// The rig refuses numbers that are not finite where the artist gives them: in the panel and
// as a handle's new place. Refused there, they reach neither the parameter nor anything the
// message handlers, the drags and the buttons derive from it.
#include "finite_input.h"

#include "finite_values.h"
#include "hiphandle.h"
#include "markers/marker_points.h"
#include "ohiphandle.h"
#include "ohiphandle_names.h"

namespace hiphandle {
namespace {

bool Finite(const GeData& value) {
  switch (value.GetType()) {
    case DA_REAL: return IsFinite(value.GetFloat());
    case DA_VECTOR: return IsFinite(value.GetVector());
    case DA_MATRIX: return IsFinite(value.GetMatrix());
    default: return true;
  }
}

String ParameterName(Int32 id) {
  const char* name = OhiphandleParameterName(id);
  return name ? String(name) : String::IntToString(id);
}

}  // namespace

bool TakesPanelValue(BaseObject* op, Int32 id, const GeData& value) {
  if (id == HIPHANDLE_SETUP_OFFSET || Finite(value)) return true;
  ConsolePrint(String("Could not set ") + ParameterName(id) + " of " + op->GetName() + ": the value is not finite");
  return false;
}

bool TakesHandlePoint(BaseObject* op, Int32 index, const Vector& p) {
  if (IsFinite(p)) return true;
  const Int32 moved = HandleParameter(index);
  const String handle = String::IntToString(index) + (moved ? String(" (") + ParameterName(moved) + ")" : String());
  ConsolePrint(String("Could not drag handle ") + handle + " of " + op->GetName() + ": the point is not finite");
  return false;
}

bool TakesJoints(BaseObject* op, std::initializer_list<const BaseObject*> objects) {
  for (const BaseObject* joint : objects) {
    if (!joint || IsFinite(joint->GetMg())) continue;
    ConsolePrint(String("Could not refit the markers of ") + op->GetName() + " to " + joint->GetName() +
                 ": it stands at no finite place");
    return false;
  }
  return true;
}

}  // namespace hiphandle

Bool HipHandle::SetDParameter(GeListNode* node, const DescID& id, const GeData& value, DESCFLAGS_SET&) {
  return hiphandle::TakesPanelValue(static_cast<BaseObject*>(node), id[0].id, value);
}
