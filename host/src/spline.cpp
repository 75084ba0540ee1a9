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

// Control points of one segment, with the inner x values clamped into the segment so that
// x(t) rises monotonically: the form in which the reference evaluates x(t) and the point.
struct Bezier {
  const Vector &p0, &p1, &p2, &p3;

  Vector At(Float t) const {
    const Float s = 1.0 - t;
    return p0 * (s * s * s) + p1 * (3.0 * s * s * t) + p2 * (3.0 * s * t * t) + p3 * (t * t * t);
  }

  Float XAt(Float t) const {
    const Float s = 1.0 - t;
    return p0.x * (s * s * s) + p1.x * (3.0 * s * s * t) + p2.x * (3.0 * s * t * t) + p3.x * (t * t * t);
  }

  // dP/dt = 3 ((p1 - p0) (1-t)^2 + 2 (p2 - p1) t (1-t) + (p3 - p2) t^2).
  Vector VelocityAt(Float t) const {
    const Float s = 1.0 - t;
    return ((p1 - p0) * (s * s) + (p2 - p1) * (2.0 * s * t) + (p3 - p2) * (t * t)) * 3.0;
  }

  // dx/dt = 3 (a (1-t)^2 + 2 b t (1-t) + c t^2) with a, c >= 0 (the clamped control points):
  // never negative when b >= 0 or b^2 <= a c.
  Bool RisesEverywhere() const {
    const Float a = p1.x - p0.x, b = p2.x - p1.x, c = p3.x - p2.x;
    return b >= 0.0 || b * b <= a * c;
  }

  // Bisection from [0, 1] only ever holds brackets [k / 2^n, (k + 1) / 2^n].
  struct Bracket { Float lo, hi; };

  // The reference answer: bisect t until the bracket [lo, hi] (x(lo) < x <= x(hi)) holds two
  // neighbouring doubles, take the closer one. Where x(t) < x is known to hold for every t
  // up to `below` and to fail from `above` on, those halvings need no evaluation.
  Float Bisect(Float x, Bracket br, Float below = 0.0, Float above = 1.0) const {
    Float lo = br.lo, hi = br.hi;
    for (;;) {
      const Float mid = lo + (hi - lo) * 0.5;
      if (mid <= lo || mid >= hi) break;
      if (mid <= below) {
        lo = mid;
      } else if (mid >= above) {
        hi = mid;
      } else {
        (XAt(mid) < x ? lo : hi) = mid;
      }
    }
    return x - XAt(lo) < XAt(hi) - x ? lo : hi;
  }
};

// The smallest bisection bracket that holds [a, b], named by the common leading bits of a
// and b in 52-bit fixed point.
Bezier::Bracket BracketAround(Float a, Float b) {
  constexpr Float kUnit = 4503599627370496.0;  // 2^52
  const UInt64 ia = static_cast<UInt64>(a * kUnit);
  const UInt64 ib = std::min(static_cast<UInt64>(b * kUnit), static_cast<UInt64>(kUnit) - 1);
  const UInt64 diff = ia ^ ib;
  const Int32 freeBits = diff == 0 ? 0 : 64 - __builtin_clzll(diff);
  const UInt64 k = ia >> freeBits << freeBits;
  return {static_cast<Float>(k) / kUnit, static_cast<Float>(k + (UInt64{1} << freeBits)) / kUnit};
}

// x(t) - x0 and its derivatives in powers of t: Newton's steps evaluate these (the proof
// below does not rely on their rounding).
struct PowerX {
  Float c1, c2, c3;

  explicit PowerX(const Bezier& c)
      : c1(3.0 * (c.p1.x - c.p0.x)),
        c2(3.0 * ((c.p2.x - c.p1.x) - (c.p1.x - c.p0.x))),
        c3((c.p3.x - c.p0.x) - 3.0 * (c.p2.x - c.p1.x)) {}

  Float At(Float t) const { return ((c3 * t + c2) * t + c1) * t; }
  Float Slope(Float t) const { return (3.0 * c3 * t + 2.0 * c2) * t + c1; }
  Float Bend(Float t) const { return 6.0 * c3 * t + 2.0 * c2; }
};

}  // namespace

SplineData::Segment SplineData::Describe(const CustomSplineKnot& a, const CustomSplineKnot& b) {
  Vector p1 = a.pos + a.rightTangent, p2 = b.pos + b.leftTangent;
  p1.x = ClampValue(p1.x, a.pos.x, b.pos.x);
  p2.x = ClampValue(p2.x, a.pos.x, b.pos.x);
  const Bezier c{a.pos, p1, p2, b.pos};
  Segment seg;
  seg.p1 = c.p1;
  seg.p2 = c.p2;
  seg.rises = c.RisesEverywhere();
  const Float scale = std::max({std::abs(c.p0.x), std::abs(c.p1.x), std::abs(c.p2.x), std::abs(c.p3.x)});
  seg.margin = 8.0 * kEps * scale;
  // |x''| is at most 6 times the largest second difference of the control points' x.
  seg.bend = 3.0 * std::max(std::abs(c.p2.x - 2.0 * c.p1.x + c.p0.x), std::abs(c.p3.x - 2.0 * c.p2.x + c.p1.x));
  Float accel = 0.0, size = 0.0;
  const Vector* p[4] = {&c.p0, &c.p1, &c.p2, &c.p3};
  for (Int32 i = 0; i < 4; ++i) {
    size = std::max({size, std::abs(p[i]->x), std::abs(p[i]->y), std::abs(p[i]->z)});
    if (i < 2) continue;
    const Vector d = *p[i] - *p[i - 1] * 2.0 + *p[i - 2];
    accel = std::max({accel, std::abs(d.x), std::abs(d.y), std::abs(d.z)});
  }
  seg.accel6 = 6.0 * accel;
  seg.rounding = 32.0 * kEps * size;
  // The guesses need not be exact: twenty halvings of t.
  const Float width = c.p3.x - c.p0.x;
  seg.guessScale = width > 0.0 ? Segment::kGuessSteps / width : 0.0;
  if (!std::isfinite(seg.guessScale)) seg.guessScale = 0.0;
  seg.guess[Segment::kGuessSteps] = 1.0f;
  for (Int32 j = 1; j < Segment::kGuessSteps; ++j) {
    const Float x = c.p0.x + width * j / Segment::kGuessSteps;
    Float lo = 0.0, hi = 1.0;
    for (Int32 n = 0; n < 20; ++n) {
      const Float mid = lo + (hi - lo) * 0.5;
      (c.XAt(mid) < x ? lo : hi) = mid;
    }
    seg.guess[j] = static_cast<float>(lo + (hi - lo) * 0.5);
  }
  return seg;
}

// The point of the segment from p0 to p3 whose x is x, for p0.x < x < p3.x. The reference
// answer bisects t from [0, 1]. Newton's answer is taken instead where it provably lies
// within kAllowance of that in every coordinate; elsewhere the bisection runs, started from
// the smallest bracket Newton's steps have proven.
//
// Where x(t) rises everywhere, Newton steps find the answer t* with an interval [a, b]
// around it outside which every comparison x(t) < x comes out the same however x(t) is
// rounded. The bisection's answer then lies in [a, b] (give or take one ulp of t), and its
// first steps are known without evaluating them.
Vector SplineData::Solve(const Vector& p0, const Segment& seg, const Vector& p3, Float x) {
  const Bezier c{p0, seg.p1, seg.p2, p3};
  if (!seg.rises) return c.At(c.Bisect(x, {0.0, 1.0}));
  // The start: t between the guesses at the neighbouring evenly spaced x.
  constexpr Int32 kSteps = Segment::kGuessSteps;
  Float u = (x - p0.x) * seg.guessScale;
  if (!(u > 0.0)) u = 0.0;
  if (!(u < kSteps)) u = kSteps;
  const Int32 i = std::min(static_cast<Int32>(u), kSteps - 1);
  const Float g0 = seg.guess[i], g1 = seg.guess[i + 1];
  Float t = g0 + (u - i) * (g1 - g0);
  // Near the answer a Newton step of size h leaves an error in x of about |x''| h^2 / 2,
  // at most `seg.bend` h^2: the steps stop once that is below a quarter of the rounding
  // margin (or at a step below 1e-15). The check of [a, b] below is what proves the
  // answer; the estimate only sizes [a, b].
  const PowerX px(c);
  const Float dx = x - p0.x;
  Float h = 1.0, xLeft = 0.0;
  Bool settled = false;
  for (Int32 n = 0; n < 8 && h > 1e-15; ++n) {
    const Float f = px.At(t) - dx, f1 = px.Slope(t), f2 = px.Bend(t);
    const Float ff2 = f * f2, f1f1 = f1 * f1;
    const Float step = std::abs(ff2) < f1f1 ? f * f1 / (f1f1 - 0.5 * ff2) : f / f1;
    t = ClampValue(t - step, 0.0, 1.0);
    h = std::abs(step);
    xLeft = seg.bend * h * h;
    settled = h < 1e-4 && xLeft <= 0.25 * seg.margin;
    if (settled) break;
  }
  const Vector v = c.VelocityAt(t);
  if (!(v.x > 0.0)) return c.At(c.Bisect(x, {0.0, 1.0}));
  const Float e = 2.0 * (seg.margin + (settled ? xLeft : 0.0)) / v.x + (settled ? 0.0 : 2.0 * h);
  const Float a = std::max(t - e, 0.0), b = std::min(t + e, 1.0);
  if (!(a == 0.0 || c.XAt(a) < x - seg.margin) || !(b == 1.0 || c.XAt(b) > x + seg.margin))
    return c.At(c.Bisect(x, {0.0, 1.0}));
  // How far At(t) can lie from At(bisection's answer) in any coordinate. That answer lies
  // in [t - e, t + e] give or take one ulp; over that distance the curve moves at most its
  // speed at t plus its largest acceleration times the distance. Add the rounding of both
  // evaluations.
  const Float gap = e + kEps;
  const Float speed = std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}) * (1.0 + kEps * 16.0);
  if ((speed + seg.accel6 * gap) * gap + seg.rounding <= kAllowance) return c.At(t);
  return c.At(c.Bisect(x, BracketAround(a, b), a, b));
}

std::unique_ptr<CustomDataType> SplineData::Clone() const { return std::make_unique<SplineData>(*this); }

SplineData::SplineData(const SplineData& b) : CustomDataType(b) { *this = b; }

SplineData& SplineData::operator=(const SplineData& b) {
  if (this == &b) return *this;
  Resize(b.count_);
  std::copy(b.Knots(), b.Knots() + b.count_, Knots());
  std::copy(b.Points(), b.Points() + b.count_, Points());
  std::copy(b.Segments(), b.Segments() + std::max(b.count_ - 1, 0), Segments());
  return *this;
}

void SplineData::Resize(Int32 count) {
  const Int32 old = count_, kept = std::min(old, count);
  const Int32 keptSegments = std::max(kept - 1, 0);
  if (count > kInlineKnots) {
    if (old <= kInlineKnots) {
      more_.assign(inline_, inline_ + old);
      morePoints_.assign(inlinePoints_, inlinePoints_ + old);
      moreSegments_.assign(inlineSegments_, inlineSegments_ + std::max(old - 1, 0));
    }
    more_.resize(static_cast<size_t>(count));
    morePoints_.resize(static_cast<size_t>(count));
    moreSegments_.resize(static_cast<size_t>(count - 1));
  } else {
    if (old > kInlineKnots) {
      std::copy(more_.begin(), more_.begin() + kept, inline_);
      std::copy(morePoints_.begin(), morePoints_.begin() + kept, inlinePoints_);
      std::copy(moreSegments_.begin(), moreSegments_.begin() + keptSegments, inlineSegments_);
    }
    more_.clear();
    morePoints_.clear();
    moreSegments_.clear();
    std::fill(inline_ + kept, inline_ + count, CustomSplineKnot());
  }
  count_ = count;
}

void SplineData::Derive(Int32 first, Int32 last) {
  const CustomSplineKnot* knots = Knots();
  Vector* points = Points();
  Segment* segments = Segments();
  for (Int32 i = first; i <= last; ++i) points[i] = knots[i].pos;
  for (Int32 i = std::max(first - 1, 0); i <= last && i + 1 < count_; ++i) segments[i] = Describe(knots[i], knots[i + 1]);
}

void SplineData::AddKnot(const CustomSplineKnot& k) {
  const CustomSplineKnot copy = k;  // `k` may be one of this curve's own knots
  Resize(count_ + 1);
  Knots()[count_ - 1] = copy;
  Derive(count_ - 1, count_ - 1);
}

Bool SplineData::MakeKnots(Int32 count) {
  if (count < 0) return false;
  Resize(0);
  Resize(count);
  CustomSplineKnot* knots = Knots();
  for (Int32 i = 1; i < count; ++i) knots[i].pos.x = static_cast<Float>(i) / (count - 1);
  Derive(0, count - 1);
  return true;
}

Bool SplineData::SetKnot(Int32 i, const CustomSplineKnot& k) {
  if (i < 0 || i >= count_) return false;
  Knots()[i] = k;
  Derive(i, i);
  return true;
}

const CustomSplineKnot* SplineData::GetKnot(Int32 i) const {
  if (i < 0 || i >= count_) return nullptr;
  return &Knots()[i];
}

// Where knots share an x (a segment of zero width) the later knot wins. A NaN x gives the
// first knot, or the zero vector on a curve without knots.
Vector SplineData::GetPoint(Float x) const {
  const Vector* points = Points();
  if (count_ == 0) return std::isnan(x) ? Vector() : Vector(x, 0.0, 0.0);
  if (std::isnan(x) || x < points[0].x) return points[0];
  if (x >= points[count_ - 1].x) return points[count_ - 1];
  // First segment whose end lies beyond x: points[k].x <= x < points[k + 1].x.
  Int32 k = 0;
  while (!(x < points[k + 1].x)) ++k;
  if (x == points[k].x) return points[k];
  return Solve(points[k], Segments()[k], points[k + 1], x);
}
