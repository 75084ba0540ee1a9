// SplineData: a curve y(x) of cubic Bezier segments between knots.
#include <cmath>
#include <memory>

#include "api_data.h"

namespace {

// Control points of one segment, with the inner x values clamped into the segment so
// that x(t) rises monotonically.
struct Segment {
  Vector p0, p1, p2, p3;

  Segment(const CustomSplineKnot& a, const CustomSplineKnot& b)
      : p0(a.pos), p1(a.pos + a.rightTangent), p2(b.pos + b.leftTangent), p3(b.pos) {
    p1.x = ClampValue(p1.x, p0.x, p3.x);
    p2.x = ClampValue(p2.x, p0.x, p3.x);
  }

  Vector At(Float t) const {
    const Float s = 1.0 - t;
    return p0 * (s * s * s) + p1 * (3.0 * s * s * t) + p2 * (3.0 * s * t * t) + p3 * (t * t * t);
  }

  Float XAt(Float t) const {
    const Float s = 1.0 - t;
    return p0.x * (s * s * s) + p1.x * (3.0 * s * s * t) + p2.x * (3.0 * s * t * t) + p3.x * (t * t * t);
  }

  // The point whose x is x, for p0.x < x < p3.x: bisects t until the bracket [lo, hi]
  // (x(lo) < x <= x(hi)) holds two neighbouring doubles, then takes the closer one.
  Vector Solve(Float x) const {
    Float lo = 0.0, hi = 1.0;
    for (;;) {
      const Float mid = lo + (hi - lo) * 0.5;
      if (mid <= lo || mid >= hi) break;
      if (XAt(mid) < x) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    const Float t = x - XAt(lo) < XAt(hi) - x ? lo : hi;
    return At(t);
  }
};

}  // namespace

std::unique_ptr<CustomDataType> SplineData::Clone() const { return std::make_unique<SplineData>(*this); }

Bool SplineData::MakeKnots(Int32 count) {
  if (count < 0) return false;
  knots_.assign(static_cast<size_t>(count), CustomSplineKnot());
  for (Int32 i = 1; i < count; ++i) knots_[static_cast<size_t>(i)].pos.x = static_cast<Float>(i) / (count - 1);
  return true;
}

CustomSplineKnot* SplineData::GetKnot(Int32 i) {
  if (i < 0 || i >= GetKnotCount()) return nullptr;
  return &knots_[static_cast<size_t>(i)];
}

const CustomSplineKnot* SplineData::GetKnot(Int32 i) const {
  if (i < 0 || i >= GetKnotCount()) return nullptr;
  return &knots_[static_cast<size_t>(i)];
}

// Where knots share an x (a segment of zero width) the later knot wins. A NaN x gives the
// first knot, or the zero vector on a curve without knots.
Vector SplineData::GetPoint(Float x) const {
  if (knots_.empty()) return std::isnan(x) ? Vector() : Vector(x, 0.0, 0.0);
  if (std::isnan(x) || x < knots_.front().pos.x) return knots_.front().pos;
  if (x >= knots_.back().pos.x) return knots_.back().pos;
  // First segment whose end lies beyond x: knots_[k].pos.x <= x < knots_[k + 1].pos.x.
  size_t k = 0;
  while (!(x < knots_[k + 1].pos.x)) ++k;
  if (x == knots_[k].pos.x) return knots_[k].pos;
  return Segment(knots_[k], knots_[k + 1]).Solve(x);
}
