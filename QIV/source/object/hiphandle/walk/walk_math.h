// Small helpers shared by the walk-cycle stages.
#pragma once

#include <cmath>

#include "plugin_api.h"

namespace hiphandle::walk {

// x minus x truncated toward zero, plus 1 when that is negative: a phase in [0, 1).
inline Float Frac(Float x) {
  const Float f = x - std::trunc(x);
  return f < 0.0 ? f + 1.0 : f;
}

// A left-side vector's right-side partner.
inline Vector Mirror(const Vector& v) { return {-v.x, v.y, v.z}; }

// a + t (b - a), t not clamped.
inline Vector Lerp(const Vector& a, const Vector& b, Float t) { return a + (b - a) * t; }
inline Float Lerp(Float a, Float b, Float t) { return a + t * (b - a); }

// The y of motion curve `id` at x; 0 when the rig holds no curve there.
Float CurveValue(const BaseContainer& bc, Int32 id, Float x);

// The walk cycle's chest frame: origin the chest point, z from the chest front point back
// to the chest point, y perpendicular to z and the chest side direction, x = y × z.
Matrix ChestFrame(const Vector& chest, const Vector& chest_front, const Vector& chest_side);

}  // namespace hiphandle::walk
