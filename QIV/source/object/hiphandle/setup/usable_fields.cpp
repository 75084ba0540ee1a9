/*
 * Checks rig fields for non-finite values before a set-up command acts: both FieldsUsable
 * overloads walk their ids in order and stop at the first bad one, which Report prints and turns
 * into false. RigAction builds the action text they print.
 */
#include "setup/usable_fields.h"

#include "finite_values.h"
#include "parameter_name.h"

namespace hiphandle {
namespace {

// Gives false so that each check can end with return Report(...).
bool Report(const String& action, Int32 field) {
  ConsolePrint(String("Could not ") + action + ": " + ParameterName(field) + " is not finite");
  return false;
}

}  // namespace

bool FieldsUsable(const MessageContext& m, const String& action, std::initializer_list<std::span<const Int32>> fields) {
  for (std::span<const Int32> group : fields)
    for (Int32 id : group)
      if (!IsFinite(m.bc->GetData(id))) return Report(action, id);
  return true;
}

bool FieldsUsable(const MessageContext& m, const String& action, Int32 first, Int32 last) {
  // With first greater than last the loop never runs and the range counts as usable.
  for (Int32 id = first; id <= last; ++id)
    if (!IsFinite(m.bc->GetData(id))) return Report(action, id);
  return true;
}

String RigAction(const MessageContext& m, const char* verb) {
  const String name = m.op->GetName();
  // A name with no content falls back to "the rig".
  return String(verb) + " " + (name.Content() ? name : String("the rig"));
}

}  // namespace hiphandle
