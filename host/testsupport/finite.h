// Whether a vector or a matrix holds only finite numbers (no NaN, no infinity): the check
// the plug-ins make before they store what carries over to the next frame, under the name
// the tests use; and the entries of a container that are not finite.
#pragma once

#include <limits>
#include <string>

#include "finite_values.h"
#include "plugin_api.h"

inline constexpr Float kNaN = std::numeric_limits<Float>::quiet_NaN();
inline constexpr Float kInfinity = std::numeric_limits<Float>::infinity();

inline bool Finite(const Vector& v) { return IsFinite(v); }
inline bool Finite(const Matrix& m) { return IsFinite(m); }

// A Float, Vector or Matrix value holds only finite numbers; values of other types count as finite.
inline bool Finite(const GeData& d) {
  switch (d.GetType()) {
    case DA_REAL: return IsFinite(d.GetFloat());
    case DA_VECTOR: return IsFinite(d.GetVector());
    case DA_MATRIX: return IsFinite(d.GetMatrix());
    default: return true;
  }
}

// The ids of the entries of `bc` that are not finite, but `except`, each followed by a
// space; "" when every one is.
inline std::string NonFiniteEntries(const BaseContainer& bc, Int32 except = 0) {
  std::string found;
  for (Int32 i = 0; i < bc.GetCount(); ++i)
    if (bc.GetIndexId(i) != except && !Finite(bc.GetIndexData(i))) found += std::to_string(bc.GetIndexId(i)) + " ";
  return found;
}
