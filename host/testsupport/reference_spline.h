// The reference answer of a spline curve: the plain bisection of each Bezier segment's t to
// neighbouring doubles from [0, 1], taking the one whose x is closer. The host's fast
// evaluation must stay within kSplineAllowance of it in every coordinate.
#pragma once

#include <algorithm>
#include <cmath>

#include "api_data.h"

namespace qivtest {

constexpr Float kSplineAllowance = 1e-12;

inline Vector ReferenceSegmentPoint(const CustomSplineKnot& a, const CustomSplineKnot& b, Float x) {
  Vector p0 = a.pos, p1 = a.pos + a.rightTangent, p2 = b.pos + b.leftTangent, p3 = b.pos;
  p1.x = ClampValue(p1.x, p0.x, p3.x);
  p2.x = ClampValue(p2.x, p0.x, p3.x);
  auto at = [&](Float t) {
    const Float s = 1.0 - t;
    return p0 * (s * s * s) + p1 * (3.0 * s * s * t) + p2 * (3.0 * s * t * t) + p3 * (t * t * t);
  };
  Float lo = 0.0, hi = 1.0;
  for (;;) {
    const Float mid = lo + (hi - lo) * 0.5;
    if (mid <= lo || mid >= hi) break;
    (at(mid).x < x ? lo : hi) = mid;
  }
  return at(x - at(lo).x < at(hi).x - x ? lo : hi);
}

// The reference point of a whole curve, with the curve's own rules at its knots and edges.
inline Vector ReferencePoint(const SplineData& s, Float x) {
  const Int32 n = s.GetKnotCount();
  if (n == 0 || !(x >= s.GetKnot(0)->pos.x) || x >= s.GetKnot(n - 1)->pos.x) return s.GetPoint(x);
  Int32 k = 0;
  while (!(x < s.GetKnot(k + 1)->pos.x)) ++k;
  if (x == s.GetKnot(k)->pos.x) return s.GetPoint(x);
  return ReferenceSegmentPoint(*s.GetKnot(k), *s.GetKnot(k + 1), x);
}

// The largest coordinate difference between two points; NaN when any coordinate is.
inline Float Farthest(const Vector& a, const Vector& b) {
  const Vector d = a - b;
  Float m = 0.0;
  for (Float c : {d.x, d.y, d.z}) {
    if (std::isnan(c)) return c;
    m = std::max(m, std::abs(c));
  }
  return m;
}

}  // namespace qivtest
