#include "setup/usable_fields.h"

#include "finite_values.h"

namespace hiphandle {
namespace {

bool Report(const String& action, const String& field) {
  ConsolePrint(String("Could not ") + action + ": " + field + " is not finite");
  return false;
}

}  // namespace

bool FieldsUsable(const MessageContext& m, const String& action, std::initializer_list<std::span<const Field>> fields) {
  for (std::span<const Field> group : fields)
    for (const Field& f : group)
      if (!IsFinite(m.bc->GetData(f.id))) return Report(action, f.name);
  return true;
}

bool FieldsUsable(const MessageContext& m, const String& action, Int32 first, Int32 last) {
  for (Int32 id = first; id <= last; ++id)
    if (!IsFinite(m.bc->GetData(id))) return Report(action, String("parameter ") + String::IntToString(id));
  return true;
}

String RigAction(const MessageContext& m, const char* verb) {
  const String name = m.op->GetName();
  return String(verb) + " " + (name.Content() ? name : String("the rig"));
}

}  // namespace hiphandle
