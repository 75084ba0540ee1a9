// Comparing two parameter containers value by value: which ids a call changed.
#pragma once

#include <set>

#include "plugin_api.h"

namespace rigtest {

// Equal values of the plain types; values of other types count as equal.
inline bool SameValue(const GeData& a, const GeData& b) {
  if (a.GetType() != b.GetType()) return false;
  switch (a.GetType()) {
    case DA_LONG: return a.GetInt32() == b.GetInt32();
    case DA_REAL: return a.GetFloat() == b.GetFloat();
    case DA_BOOL: return a.GetBool() == b.GetBool();
    case DA_VECTOR: return a.GetVector() == b.GetVector();
    case DA_MATRIX: return a.GetMatrix() == b.GetMatrix();
    default: return true;
  }
}

// Ids whose plain values differ between two containers (present in only one included).
inline std::set<Int32> ChangedIds(const BaseContainer& before, const BaseContainer& after) {
  std::set<Int32> ids;
  for (Int32 i = 0; i < before.GetCount(); ++i) {
    const Int32 id = before.GetIndexId(i);
    if (!SameValue(before.GetIndexData(i), after.GetData(id))) ids.insert(id);
  }
  for (Int32 i = 0; i < after.GetCount(); ++i) {
    const Int32 id = after.GetIndexId(i);
    if (!before.GetDataPointer(id)) ids.insert(id);
  }
  return ids;
}

}  // namespace rigtest
