// SplineData: a curve y(x) of cubic Bezier segments between knots.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "api_data.h"

namespace {

// Newton's answer is used where it provably lies this close to the bisection's in every
// coordinate: how far a faster evaluation may move a curve's point.
constexpr Float kAllowance = 1e-12;
constexpr Float kEps = std::numeric_limits<Float>::epsilon();

// The cubic Bezier weights at t, and a coordinate summed from them, in the one order of
// operations in which the reference evaluates x(t) and the point.
struct Weights {
  Float w0, w1, w2, w3;
  explicit Weights(Float t) {
    const Float s = 1.0 - t;
    w0 = s * s * s;
    w1 = 3.0 * s * s * t;
    w2 = 3.0 * s * t * t;
    w3 = t * t * t;
  }
  Float Sum(Float a, Float b, Float c, Float d) const { return a * w0 + b * w1 + c * w2 + d * w3; }
  Vector Point(const Vector& p0, const Vector& p1, const Vector& p2, const Vector& p3) const {
    return {Sum(p0.x, p1.x, p2.x, p3.x), Sum(p0.y, p1.y, p2.y, p3.y), Sum(p0.z, p1.z, p2.z, p3.z)};
  }
};

// Control points of one segment, with the inner x values clamped into the segment so that
// x(t) rises monotonically.
struct Bezier {
  const Vector &p0, &p1, &p2, &p3;

  Vector At(Float t) const { return Weights(t).Point(p0, p1, p2, p3); }
  Float XAt(Float t) const { return Weights(t).Sum(p0.x, p1.x, p2.x, p3.x); }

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

// The float at or above v (infinity above the float range).
float UpToFloat(Float v) {
  const float f = static_cast<float>(v);
  return f < v ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
}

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
  // Evaluated as the reference does, x(t) carries at most 9 roundings of a sum of
  // non-negative weights (summing to 1) times the control points' x; the last term covers
  // products that underflow.
  const Float scale = std::max({std::abs(c.p0.x), std::abs(c.p1.x), std::abs(c.p2.x), std::abs(c.p3.x)});
  seg.roundX = 5.0 * kEps * scale + 32.0 * std::numeric_limits<Float>::denorm_min();
  // |x''| is at most 6 times the largest second difference of the control points' x.
  seg.bend = UpToFloat(3.0 * std::max(std::abs(c.p2.x - 2.0 * c.p1.x + c.p0.x), std::abs(c.p3.x - 2.0 * c.p2.x + c.p1.x)));
  // The curve's speed in any coordinate is at most 3 times the largest difference of
  // neighbouring control points, its acceleration at most 6 times the largest second
  // difference. Rounding the point at t and at the reference's answer costs at most
  // `rounding`: an answer within gapMax of the reference's lies within kAllowance of it
  // (gapMax is capped far above any proven gap, to bound the acceleration's share).
  constexpr Float kGapCap = 1e-6;
  Float speed = 0.0, accel = 0.0, size = 0.0;
  const Vector* p[4] = {&c.p0, &c.p1, &c.p2, &c.p3};
  for (Int32 i = 0; i < 4; ++i) {
    size = std::max({size, std::abs(p[i]->x), std::abs(p[i]->y), std::abs(p[i]->z)});
    if (i < 1) continue;
    const Vector d = *p[i] - *p[i - 1];
    speed = std::max({speed, std::abs(d.x), std::abs(d.y), std::abs(d.z)});
    if (i < 2) continue;
    const Vector dd = *p[i] - *p[i - 1] * 2.0 + *p[i - 2];
    accel = std::max({accel, std::abs(dd.x), std::abs(dd.y), std::abs(dd.z)});
  }
  seg.accel6 = 6.0 * accel;
  seg.rounding = UpToFloat(32.0 * kEps * size);
  const Float room = kAllowance - seg.rounding;
  const Float gapMax = room / (3.0 * speed * (1.0 + 4.0 * kEps) + seg.accel6 * kGapCap) * (1.0 - 16.0 * kEps);
  seg.gapMax = room > 0.0 ? std::min(gapMax, kGapCap) : 0.0;
  // The guesses need not be exact: sixteen halvings of t, as fine as their unit.
  const Float width = c.p3.x - c.p0.x;
  seg.guessScale = width > 0.0 ? Segment::kGuessSteps / width : 0.0;
  if (!std::isfinite(seg.guessScale)) seg.guessScale = 0.0;
  seg.guess[Segment::kGuessSteps] = static_cast<uint16_t>(Segment::kGuessUnit);
  for (Int32 j = 1; j < Segment::kGuessSteps; ++j) {
    const Float x = c.p0.x + width * j / Segment::kGuessSteps;
    Float lo = 0.0, hi = 1.0;
    for (Int32 n = 0; n < 16; ++n) {
      const Float mid = lo + (hi - lo) * 0.5;
      (c.XAt(mid) < x ? lo : hi) = mid;
    }
    seg.guess[j] = static_cast<uint16_t>(std::lround((lo + (hi - lo) * 0.5) * Segment::kGuessUnit));
  }
  return seg;
}

namespace {

// The reference's point, bisected from `br` (kept out of line: most evaluations never
// come here).
[[gnu::noinline, gnu::cold]] Vector BisectedPoint(const Vector& p0, const Vector& p1, const Vector& p2,
                                                  const Vector& p3, Float x, Bezier::Bracket br, Float below,
                                                  Float above) {
  const Bezier c{p0, p1, p2, p3};
  return c.At(c.Bisect(x, br, below, above));
}

// The proof. The reference's x(t) lies within E = roundX of the exact x(t) for any t, and
// so does `xt`, evaluated as the reference does: the exact x(t) lies within |xt - x| + E
// of x. With a lower bound on the exact slope at t (the rounding of `vx` is far below
// 8 E) and |x''| / 2 <= bend (8 E covers the rounding of the second differences), the
// exact x at distance d before or after t lies at least d (slope - bend d) lower or
// higher. Where that exceeds |xt - x| + 2 E, every t before a = t - d compares x(t) < x
// in the reference and none after b = t + d does: its answer lies in [a, b], give or take
// one ulp, and its halvings outside [a, b] are known.
struct Proof {
  Weights w;
  Float xt, s, ss, st2, tt, vx, slope, bend, need;
  Proof(const Vector& p0, const Vector& p1, const Vector& p2, const Vector& p3, Float roundX, Float segBend,
        Float t, Float x)
      : w(t), xt(w.Sum(p0.x, p1.x, p2.x, p3.x)), s(1.0 - t), ss(s * s), st2(2.0 * s * t), tt(t * t),
        vx(Speed(p0.x, p1.x, p2.x, p3.x)), slope(vx - 8.0 * roundX), bend(segBend + 8.0 * roundX),
        need((std::abs(xt - x) + 2.0 * roundX) * (1.0 + 16.0 * kEps)) {}
  // dP/dt = 3 ((p1 - p0) (1-t)^2 + 2 (p2 - p1) t (1-t) + (p3 - p2) t^2), in one coordinate.
  Float Speed(Float a, Float b, Float c, Float d) const { return ((b - a) * ss + (c - b) * st2 + (d - c) * tt) * 3.0; }
  // The reach tried first, from Newton's last slope.
  Float FirstReach(Float slopeInverse) const { return need * 1.01 * slopeInverse + 2.0 * kEps; }
  // a and b lie within a quarter eps of t -+ e (or at 0 or 1, where nothing is to prove):
  // d = e - eps is safe; the factor covers the rounding of the product.
  Bool Proves(Float e) const {
    const Float rest = slope - bend * (e + kEps);
    return rest >= 0.5 * slope && (e - kEps) * rest * (1.0 - 8.0 * kEps) > need;
  }
  Vector Point(const Vector& p0, const Vector& p1, const Vector& p2, const Vector& p3) const {
    return {xt, w.Sum(p0.y, p1.y, p2.y, p3.y), w.Sum(p0.z, p1.z, p2.z, p3.z)};
  }
};

}  // namespace

// The point of the segment from p0 to p3 whose x is x, for p0.x < x < p3.x. The reference
// answer bisects t from [0, 1]. Newton's answer is taken instead where it provably lies
// within kAllowance of that in every coordinate; elsewhere the bisection runs, started from
// the smallest bracket that Newton's answer proves.
Vector SplineData::Solve(const Vector& p0, const Segment& seg, const Vector& p3, Float x) {
  const Vector &p1 = seg.p1, &p2 = seg.p2;
  if (!seg.rises) return BisectedPoint(p0, p1, p2, p3, x, {0.0, 1.0}, 0.0, 1.0);
  const Float x0 = p0.x, x1 = p1.x, x2 = p2.x, x3 = p3.x;
  // The start: t between the guesses at the neighbouring evenly spaced x.
  constexpr Int32 kSteps = Segment::kGuessSteps;
  const Float dx = x - x0;
  const Float u = dx * seg.guessScale;  // 0 <= u <= kSteps, give or take a rounding
  const Int32 i = std::min(static_cast<Int32>(u), kSteps - 1);
  const Float g0 = seg.guess[i], g1 = seg.guess[i + 1];
  Float t = (g0 + (u - i) * (g1 - g0)) * (1.0 / Segment::kGuessUnit);
  // One Halley step (Newton's where its correction would be large), then Newton steps on
  // x(t) - x0 in powers of t: near the answer a step of size h leaves an error in x of
  // about |x''| h^2 / 2, at most `seg.bend` h^2, and the steps stop once that is below a
  // quarter of the rounding bound. Only what is proven below counts.
  const Float c1 = 3.0 * (x1 - x0), c2 = 3.0 * ((x2 - x1) - (x1 - x0)), c3 = (x3 - x0) - 3.0 * (x2 - x1);
  const Float c2x2 = 2.0 * c2, c3x3 = 3.0 * c3;
  auto settled = [&](Float step) {
    const Float h = std::abs(step);
    return !(h > 1e-15) || (h < 1e-4 && seg.bend * h * h <= 0.25 * seg.roundX);
  };
  Float f = ((c3 * t + c2) * t + c1) * t - dx, f1 = (c3x3 * t + c2x2) * t + c1;
  const Float ff2 = f * (2.0 * c3x3 * t + c2x2), f1f1 = f1 * f1;
  Float step = std::abs(ff2) < f1f1 ? f * f1 / (f1f1 - 0.5 * ff2) : f / f1;
  t = ClampValue(t - step, 0.0, 1.0);
  // At least one Newton step: from a guess off by about 1e-4, Halley's answer is rarely
  // close enough on its own.
  Float slopeInverse;  // also sizes the proof's interval, without another division
  for (Int32 n = 1;; ++n) {
    f = ((c3 * t + c2) * t + c1) * t - dx;
    slopeInverse = 1.0 / ((c3x3 * t + c2x2) * t + c1);
    step = f * slopeInverse;
    t = ClampValue(t - step, 0.0, 1.0);
    if (n == 8 || settled(step)) break;
  }
  // Most answers are proven at once (see Proof); the rest take the careful way.
  const Proof proof(p0, p1, p2, p3, seg.roundX, seg.bend, t, x);
  const Float e = proof.FirstReach(slopeInverse);
  if (proof.Proves(e) && e + kEps <= seg.gapMax) return proof.Point(p0, p1, p2, p3);
  return SolveCarefully(p0, seg, p3, x, t, slopeInverse);
}

// Newton's answer t where the quick proof in Solve did not hold: proven with a second reach
// or against the speed at t, else the bisection. It works the proof out again from t: taking
// Solve's would make every solve store its proof for this rare call.
Vector SplineData::SolveCarefully(const Vector& p0, const Segment& seg, const Vector& p3, Float x, Float t,
                                  Float slopeInverse) {
  const Vector &p1 = seg.p1, &p2 = seg.p2;
  const Proof proof(p0, p1, p2, p3, seg.roundX, seg.bend, t, x);
  Float e = proof.FirstReach(slopeInverse);
  if (!proof.Proves(e)) {
    e = proof.need * 1.001 / proof.slope + 2.0 * kEps;
    if (!(proof.slope > 0.0) || !proof.Proves(e)) return BisectedPoint(p0, p1, p2, p3, x, {0.0, 1.0}, 0.0, 1.0);
  }
  const Float a = std::max(t - e, 0.0), b = std::min(t + e, 1.0);
  // How far the point at t can lie from the point at the bisection's answer in any
  // coordinate. That answer lies within gap of t; over that distance the curve moves at
  // most its speed at t plus its largest acceleration times the distance (at most its
  // largest speed: `seg.gapMax`). Add the rounding of both evaluations.
  const Float gap = e + kEps;
  if (!(gap <= seg.gapMax)) {
    const Float speed = std::max({std::abs(proof.vx), std::abs(proof.Speed(p0.y, p1.y, p2.y, p3.y)),
                                  std::abs(proof.Speed(p0.z, p1.z, p2.z, p3.z))}) *
                        (1.0 + kEps * 16.0);
    if (!((speed + seg.accel6 * gap) * gap + seg.rounding <= kAllowance))
      return BisectedPoint(p0, p1, p2, p3, x, BracketAround(a, b), a, b);
  }
  return proof.Point(p0, p1, p2, p3);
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
// first knot, or the zero vector on a curve without knots; where no knot after the first
// lies beyond x (a NaN x on the last knot), the last knot.
Vector SplineData::GetPoint(Float x) const {
  if (count_ == 0) return std::isnan(x) ? Vector() : Vector(x, 0.0, 0.0);
  const Vector* points = Points();
  if (!(x >= points[0].x)) return points[0];
  if (x >= points[count_ - 1].x) return points[count_ - 1];
  // First segment whose end lies beyond x: points[k].x <= x < points[k + 1].x.
  Int32 k = 0;
  while (k + 1 < count_ && !(x < points[k + 1].x)) ++k;
  if (k + 1 == count_) return points[count_ - 1];
  if (x == points[k].x) return points[k];
  return Solve(points[k], Segments()[k], points[k + 1], x);
}
