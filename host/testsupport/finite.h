// Whether a vector, a matrix or a container value holds only finite numbers (no NaN, no
// infinity): the check the plug-ins make before they store what carries over to the next
// frame, under the name the tests use; and the entries of a container that are not finite.
#pragma once

#include <limits>
#include <string>

#include "finite_values.h"
#include "plugin_api.h"

inline constexpr Float kNaN = std::numeric_limits<Float>::quiet_NaN();
inline constexpr Float kInfinity = std::numeric_limits<Float>::infinity();

inline bool Finite(const Vector& v) { return IsFinite(v); }
inline bool Finite(const Matrix& m) { return IsFinite(m); }
inline bool Finite(const GeData& d) { return IsFinite(d); }

// The ids of the entries of `bc` that are not finite, but `except`, each followed by a
// space; "" when every one is.
inline std::string NonFiniteEntries(const BaseContainer& bc, Int32 except = 0) {
  std::string found;
  for (Int32 i = 0; i < bc.GetCount(); ++i)
    if (bc.GetIndexId(i) != except && !Finite(bc.GetIndexData(i))) found += std::to_string(bc.GetIndexId(i)) + " ";
  return found;
}
