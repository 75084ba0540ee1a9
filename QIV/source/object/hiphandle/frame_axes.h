// Axes of frames that setting up a character builds from cross products (fitting, the
// refits, bind and the mode switch). A cross product collapses to zero when its operands
// are parallel or one of them is zero, as they are for a character turned exactly a
// quarter or a half about y; such an axis takes the next sound direction instead. The
// fallback applies only where the axis would have exactly zero length, so every other
// result stays as the cross product gives it.
#pragma once

#include "plugin_api.h"

namespace hiphandle {

// The directions the fallbacks fall back on, in the rig's space: y is up, +z is the back
// of a character, +x its left.
inline constexpr Vector kUpAxis(0.0, 1.0, 0.0);
inline constexpr Vector kBackAxis(0.0, 0.0, 1.0);
inline constexpr Vector kLeftAxis(1.0, 0.0, 0.0);

// n(axis), or n(next) when `axis` normalises to exactly zero.
inline Vector AxisOr(const Vector& axis, const Vector& next) {
  const Vector n = Normalize(axis);
  return n == Vector() ? Normalize(next) : n;
}

// The up and back axes of a hip frame whose side axis is x = n(s), facing away from t (from
// the hip front marker back to the hip): y = n(t x s), or up where t runs along s; then
// z = n(x x y), or n(t). Fitting and the refits of the hip and the thighs build it so.
struct HipUpAndBack {
  Vector y, z;
};
inline HipUpAndBack HipAxes(const Vector& t, const Vector& s, const Vector& x) {
  const Vector y = AxisOr(Cross(t, s), kUpAxis);
  return {y, AxisOr(Cross(x, y), t)};
}

}  // namespace hiphandle
