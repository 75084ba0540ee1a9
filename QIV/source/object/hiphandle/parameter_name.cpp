/*
 * Returns a parameter's constant name, or its number as text when it has none.
 */
#include "parameter_name.h"

#include "ohiphandle_names.h"

namespace hiphandle {

String ParameterName(Int32 id) {
  const char* name = OhiphandleParameterName(id);
  return name ? String(name) : String::IntToString(id);
}

}  // namespace hiphandle
