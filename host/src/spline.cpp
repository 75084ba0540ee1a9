// SplineData: a curve y(x) of cubic Bezier segments between knots.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "api_data.h"

namespace {

// Newton's answer is used where it lies this close to the bisection's.
constexpr Float kAllowance = 1e-13;
constexpr Float kEps = std::numeric_limits<Float>::epsilon();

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

  // The point whose x is x, for p0.x < x < p3.x. The reference answer bisects t until the
  // bracket [lo, hi] (x(lo) < x <= x(hi)) holds two neighbouring doubles and takes the
  // closer one. Newton's answer is taken instead where it provably lies within
  // kAllowance of that in every coordinate; elsewhere the bisection runs, started from
  // the smallest bracket Newton's steps have proven.
  Vector Solve(Float x) const {
    const Located l = Locate(x);
    if (!l.proven) return At(Bisect(x, Bracket{0.0, 1.0}));
    if (NewtonErrorBound(l) <= kAllowance) return At(l.t);
    return At(Bisect(x, BracketAround(l.a, l.b)));
  }

  // Where x(t) rises everywhere, Newton steps find the answer t* with an interval [a, b]
  // around it outside which every comparison x(t) < x comes out the same however x(t) is
  // rounded. The bisection's answer then lies in [a, b] (give or take one ulp of t), and
  // its first steps are known without evaluating them.
  struct Located {
    Bool proven = false;
    Float t = 0.0, a = 0.0, b = 1.0;
    Float e = 1.0;  // the half-width of [a, b] before clamping
  };

  Located Locate(Float x) const {
    Located l;
    if (!RisesEverywhere()) return l;
    // Rounding error of XAt: far below this bound for any t in [0, 1].
    const Float scale = std::max({std::abs(p0.x), std::abs(p1.x), std::abs(p2.x), std::abs(p3.x)});
    const Float margin = 8.0 * std::numeric_limits<Float>::epsilon() * scale;
    // Near the answer a Newton step of size h leaves an error in x of about |x''| h^2 / 2,
    // and |x''| is at most 6 times the largest second difference of the control points'
    // x: the steps stop once that is below a quarter of the rounding margin (or at a step
    // below 1e-15). The check of [a, b] below is what proves the answer; the estimate only
    // sizes [a, b].
    const Float bend = 3.0 * std::max(std::abs(p2.x - 2.0 * p1.x + p0.x), std::abs(p3.x - 2.0 * p2.x + p1.x));
    Float t = (x - p0.x) / (p3.x - p0.x), h = 1.0, xLeft = 0.0;
    Bool settled = false;
    for (Int32 i = 0; i < 8 && h > 1e-15; ++i) {
      const Float step = (XAt(t) - x) / DxAt(t);
      t = ClampValue(t - step, 0.0, 1.0);
      h = std::abs(step);
      xLeft = bend * h * h;
      settled = h < 1e-4 && xLeft <= 0.25 * margin;
      if (settled) break;
    }
    const Float slope = DxAt(t);
    if (!(slope > 0.0)) return l;
    const Float e = 2.0 * (margin + (settled ? xLeft : 0.0)) / slope + (settled ? 0.0 : 2.0 * h);
    const Float a = std::max(t - e, 0.0), b = std::min(t + e, 1.0);
    if (!(a == 0.0 || XAt(a) < x - margin) || !(b == 1.0 || XAt(b) > x + margin)) return l;
    return {true, t, a, b, e};
  }

  // How far At(t) can lie from At(bisection's answer) in any coordinate. That answer lies
  // in [a, b] = [t - e, t + e] give or take one ulp; over that distance the curve moves at
  // most its speed at t plus its largest acceleration times the distance. Add the
  // rounding of both evaluations.
  Float NewtonErrorBound(const Located& l) const {
    const Float gap = l.e + kEps;
    const Vector v = VelocityAt(l.t);
    Float accel = 0.0, size = 0.0;
    const Vector* p[4] = {&p0, &p1, &p2, &p3};
    for (Int32 i = 0; i < 4; ++i) {
      size = std::max({size, std::abs(p[i]->x), std::abs(p[i]->y), std::abs(p[i]->z)});
      if (i < 2) continue;
      const Vector d = *p[i] - *p[i - 1] * 2.0 + *p[i - 2];
      accel = std::max({accel, std::abs(d.x), std::abs(d.y), std::abs(d.z)});
    }
    const Float speed = std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}) * (1.0 + kEps * 16.0);
    return (speed + 6.0 * accel * gap) * gap + 32.0 * kEps * size;
  }

  // dP/dt = 3 ((p1 - p0) (1-t)^2 + 2 (p2 - p1) t (1-t) + (p3 - p2) t^2).
  Vector VelocityAt(Float t) const {
    const Float s = 1.0 - t;
    return ((p1 - p0) * (s * s) + (p2 - p1) * (2.0 * s * t) + (p3 - p2) * (t * t)) * 3.0;
  }

  // Bisection from [0, 1] only ever holds brackets [k / 2^n, (k + 1) / 2^n]: the smallest
  // of them that holds [a, b], named by the common leading bits of a and b in 52-bit
  // fixed point.
  struct Bracket { Float lo, hi; };

  static Bracket BracketAround(Float a, Float b) {
    constexpr Float kUnit = 4503599627370496.0;  // 2^52
    const UInt64 ia = static_cast<UInt64>(a * kUnit);
    const UInt64 ib = std::min(static_cast<UInt64>(b * kUnit), static_cast<UInt64>(kUnit) - 1);
    const UInt64 diff = ia ^ ib;
    const Int32 freeBits = diff == 0 ? 0 : 64 - __builtin_clzll(diff);
    const UInt64 k = ia >> freeBits << freeBits;
    return {static_cast<Float>(k) / kUnit, static_cast<Float>(k + (UInt64{1} << freeBits)) / kUnit};
  }

  // dx/dt = 3 (a (1-t)^2 + 2 b t (1-t) + c t^2) with a, c >= 0 (the clamped control points):
  // never negative when b >= 0 or b^2 <= a c.
  Bool RisesEverywhere() const {
    const Float a = p1.x - p0.x, b = p2.x - p1.x, c = p3.x - p2.x;
    return b >= 0.0 || b * b <= a * c;
  }

  Float DxAt(Float t) const {
    const Float s = 1.0 - t;
    return 3.0 * (s * s * (p1.x - p0.x) + 2.0 * s * t * (p2.x - p1.x) + t * t * (p3.x - p2.x));
  }

  Float Bisect(Float x, Bracket br) const {
    Float lo = br.lo, hi = br.hi;
    for (;;) {
      const Float mid = lo + (hi - lo) * 0.5;
      if (mid <= lo || mid >= hi) break;
      (XAt(mid) < x ? lo : hi) = mid;
    }
    return x - XAt(lo) < XAt(hi) - x ? lo : hi;
  }
};

}  // namespace

std::unique_ptr<CustomDataType> SplineData::Clone() const { return std::make_unique<SplineData>(*this); }

SplineData::SplineData(const SplineData& b) : CustomDataType(b) { *this = b; }

SplineData& SplineData::operator=(const SplineData& b) {
  if (this == &b) return *this;
  Resize(b.count_);
  std::copy(b.Knots(), b.Knots() + b.count_, Knots());
  return *this;
}

void SplineData::Resize(Int32 count) {
  const Int32 old = count_;
  if (count > kInlineKnots) {
    if (old <= kInlineKnots) more_.assign(inline_, inline_ + old);
    more_.resize(static_cast<size_t>(count));
  } else {
    if (old > kInlineKnots) std::copy(more_.begin(), more_.begin() + count, inline_);
    more_.clear();
    std::fill(inline_ + std::min(old, count), inline_ + count, CustomSplineKnot());
  }
  count_ = count;
}

void SplineData::AddKnot(const CustomSplineKnot& k) {
  const CustomSplineKnot copy = k;  // `k` may be one of this curve's own knots
  Resize(count_ + 1);
  Knots()[count_ - 1] = copy;
}

Bool SplineData::MakeKnots(Int32 count) {
  if (count < 0) return false;
  Resize(0);
  Resize(count);
  CustomSplineKnot* knots = Knots();
  for (Int32 i = 1; i < count; ++i) knots[i].pos.x = static_cast<Float>(i) / (count - 1);
  return true;
}

CustomSplineKnot* SplineData::GetKnot(Int32 i) {
  if (i < 0 || i >= count_) return nullptr;
  return &Knots()[i];
}

const CustomSplineKnot* SplineData::GetKnot(Int32 i) const {
  if (i < 0 || i >= count_) return nullptr;
  return &Knots()[i];
}

// Where knots share an x (a segment of zero width) the later knot wins. A NaN x gives the
// first knot, or the zero vector on a curve without knots.
Vector SplineData::GetPoint(Float x) const {
  const CustomSplineKnot* knots = Knots();
  if (count_ == 0) return std::isnan(x) ? Vector() : Vector(x, 0.0, 0.0);
  if (std::isnan(x) || x < knots[0].pos.x) return knots[0].pos;
  if (x >= knots[count_ - 1].pos.x) return knots[count_ - 1].pos;
  // First segment whose end lies beyond x: knots[k].pos.x <= x < knots[k + 1].pos.x.
  Int32 k = 0;
  while (!(x < knots[k + 1].pos.x)) ++k;
  if (x == knots[k].pos.x) return knots[k].pos;
  return Segment(knots[k], knots[k + 1]).Solve(x);
}
