// Whether a number, vector, matrix or container value holds only finite values (no NaN, no
// infinity). The plug-ins store what carries over from frame to frame only when it is finite
// (a frame whose result is not keeps the last finite state instead), their commands take
// nothing from a parameter that is not, and the tests check their results with it.
#pragma once

#include <cmath>

#include "api_data.h"
#include "api_math.h"

inline bool IsFinite(Float x) { return std::isfinite(x); }
inline bool IsFinite(const Vector& v) { return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z); }
inline bool IsFinite(const Matrix& m) { return IsFinite(m.off) && IsFinite(m.v1) && IsFinite(m.v2) && IsFinite(m.v3); }

// A Float, Vector or Matrix value holds only finite numbers; values of other kinds (and an
// empty one) hold no numbers and count as finite.
inline bool IsFinite(const GeData& d) {
  switch (d.GetType()) {
    case DA_REAL: return IsFinite(d.GetFloat());
    case DA_VECTOR: return IsFinite(d.GetVector());
    case DA_MATRIX: return IsFinite(d.GetMatrix());
    default: return true;
  }
}
