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

}  // namespace hiphandle
