// A curve keeps solver data derived from its knots: it follows every change of the knots,
// and the fast evaluation stays within the allowance of the reference bisection on curves
// of every shape and scale.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "api_data.h"
#include "reference_spline.h"

namespace {

constexpr Float kInf = std::numeric_limits<Float>::infinity();

// n knots with rising x over 0..1 (jittered), wavy y and random tangents, from `seed`.
SplineData Curve(Int32 n, UInt32 seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<Float> unit(0.0, 1.0), tangent(-3.0, 3.0);
  SplineData s;
  for (Int32 i = 0; i < n; ++i) {
    const Float x = n == 1 ? 0.5 : (i + (i > 0 && i < n - 1 ? unit(rng) * 0.5 - 0.25 : 0.0)) / (n - 1);
    const Float step = 1.0 / std::max(n - 1, 1);
    s.AddKnot({{x, tangent(rng), tangent(rng)},
               {-unit(rng) * step, tangent(rng), tangent(rng)},
               {unit(rng) * step, tangent(rng), tangent(rng)}});
  }
  return s;
}

// What is wrong with the curve's evaluation, or nothing: every knot's position at its x
// (unless a later knot shares it), the end knots outside, and the reference elsewhere,
// just beside each knot too.
std::string Misses(const SplineData& s) {
  std::ostringstream out;
  const Int32 n = s.GetKnotCount();
  if (n == 0) return s.GetPoint(0.3) == Vector(0.3, 0.0, 0.0) ? "" : "a curve without knots";
  if (s.GetPoint(-kInf) != s.GetKnot(0)->pos) out << "before the first knot; ";
  if (s.GetPoint(kInf) != s.GetKnot(n - 1)->pos) out << "after the last knot; ";
  for (Int32 i = 0; i < n; ++i) {
    const Float x = s.GetKnot(i)->pos.x;
    if ((i == n - 1 || s.GetKnot(i + 1)->pos.x != x) && s.GetPoint(x) != s.GetKnot(i)->pos) out << "at knot " << i << "; ";
  }
  auto check = [&](Float x) {
    const Float d = qivtest::Farthest(s.GetPoint(x), qivtest::ReferencePoint(s, x));
    if (!(d <= qivtest::kSplineAllowance)) out << "x = " << x << " is " << d << " off; ";
  };
  for (Int32 k = 0; k <= 500; ++k) check(k / 500.0 + 1e-7);
  for (Int32 i = 0; i < n; ++i) {
    check(std::nextafter(s.GetKnot(i)->pos.x, -kInf));
    check(std::nextafter(s.GetKnot(i)->pos.x, kInf));
  }
  return out.str();
}

// Knot i of `s` moved and reshaped, keeping x between its neighbours'.
CustomSplineKnot Reshaped(const SplineData& s, Int32 i) {
  CustomSplineKnot k = *s.GetKnot(i);
  const Int32 n = s.GetKnotCount();
  const Float lo = i > 0 ? s.GetKnot(i - 1)->pos.x : k.pos.x - 0.1;
  const Float hi = i < n - 1 ? s.GetKnot(i + 1)->pos.x : k.pos.x + 0.1;
  k.pos = Vector(lo + (hi - lo) * 0.3, k.pos.y + 2.5, -k.pos.z);
  k.leftTangent = Vector(-(k.pos.x - lo) * 0.9, 4.0, 1.0);
  k.rightTangent = Vector((hi - k.pos.x) * 0.9, -4.0, 2.0);
  return k;
}

struct EditCase {
  const char* what;
  std::function<void(SplineData&)> edit;
};

// Each edit on a curve whose knots live inside it (3) and one whose knots live on the
// heap (9): the evaluation must follow.
TEST(SplineDerivedData, FollowsEveryEdit) {
  const EditCase cases[] = {
      {"set the first knot", [](SplineData& s) { ASSERT_TRUE(s.SetKnot(0, Reshaped(s, 0))); }},
      {"set a middle knot", [](SplineData& s) { ASSERT_TRUE(s.SetKnot(1, Reshaped(s, 1))); }},
      {"set the last knot",
       [](SplineData& s) { ASSERT_TRUE(s.SetKnot(s.GetKnotCount() - 1, Reshaped(s, s.GetKnotCount() - 1))); }},
      {"add a knot", [](SplineData& s) { s.AddKnot({{1.5, 3.0, 1.0}, {-0.4, 1.0, 0.0}, {}}); }},
      {"grow past six knots",
       [](SplineData& s) {
         for (Int32 i = 0; i < 5; ++i) s.AddKnot({{1.2 + i * 0.2, i * 0.7, -i * 0.1}, {-0.05, 0.5, 0.0}, {0.05, -0.5, 0.0}});
       }},
      {"make three knots", [](SplineData& s) { ASSERT_TRUE(s.MakeKnots(3)); }},
      {"make ten knots", [](SplineData& s) { ASSERT_TRUE(s.MakeKnots(10)); }},
      {"make knots, then set them",
       [](SplineData& s) {
         const SplineData shape = Curve(s.GetKnotCount(), 99);
         ASSERT_TRUE(s.MakeKnots(shape.GetKnotCount()));
         for (Int32 i = 0; i < shape.GetKnotCount(); ++i) ASSERT_TRUE(s.SetKnot(i, *shape.GetKnot(i)));
       }},
      {"delete all knots", [](SplineData& s) { s.DeleteAllKnots(); }},
      {"delete all knots, then add two",
       [](SplineData& s) {
         s.DeleteAllKnots();
         s.AddKnot({{0.2, 1.0, 0.0}, {}, {0.3, 2.0, 0.0}});
         s.AddKnot({{0.9, -1.0, 0.5}, {-0.1, 0.0, 0.0}, {}});
       }},
      {"assign a curve of four", [](SplineData& s) { s = Curve(4, 7); }},
      {"assign a curve of eight", [](SplineData& s) { s = Curve(8, 8); }},
      {"assign itself",
       [](SplineData& s) {
         SplineData& same = s;
         s = same;
       }},
      {"copy a copy",
       [](SplineData& s) {
         const SplineData copy(s);
         ASSERT_TRUE(s.SetKnot(0, Reshaped(s, 0)));
         s = copy;
       }},
  };
  for (Int32 count : {3, 9}) {
    for (const EditCase& c : cases) {
      SplineData s = Curve(count, 5);
      ASSERT_EQ(Misses(s), "") << count << " knots";
      c.edit(s);
      EXPECT_EQ(Misses(s), "") << count << " knots, " << c.what;
      const SplineData copy(s);  // the copy carries the derived data along
      EXPECT_EQ(Misses(copy), "") << count << " knots, " << c.what << ", copied";
      auto clone = s.Clone();
      EXPECT_EQ(Misses(*static_cast<SplineData*>(clone.get())), "") << count << " knots, " << c.what << ", cloned";
    }
  }
}

// Growing one knot at a time through the inline count and shrinking back: each count
// evaluates as its knots say.
TEST(SplineDerivedData, FollowsEveryCount) {
  const SplineData shape = Curve(12, 3);
  SplineData s;
  for (Int32 n = 1; n <= 12; ++n) {
    s.AddKnot(*shape.GetKnot(n - 1));
    ASSERT_EQ(Misses(s), "") << n << " knots";
  }
  for (Int32 n = 11; n >= 0; --n) {
    const SplineData part = Curve(n, 40 + n);
    s = part;
    ASSERT_EQ(Misses(s), "") << n << " knots";
  }
}

TEST(SplineDerivedData, SetKnotRefusesAnIndexOutsideTheCurve) {
  SplineData s = Curve(4, 11);
  const SplineData before = s;
  const CustomSplineKnot k{{0.5, 9.0, 0.0}, {}, {}};
  EXPECT_FALSE(s.SetKnot(-1, k));
  EXPECT_FALSE(s.SetKnot(4, k));
  SplineData empty;
  EXPECT_FALSE(empty.SetKnot(0, k));
  EXPECT_EQ(empty.GetKnotCount(), 0);
  ASSERT_EQ(s.GetKnotCount(), 4);
  for (Int32 i = 0; i < 4; ++i) EXPECT_EQ(s.GetKnot(i)->pos, before.GetKnot(i)->pos);
  for (Float x : {0.1, 0.4, 0.77}) EXPECT_EQ(s.GetPoint(x), before.GetPoint(x));
}

// Two-knot curves whose solving is hard for a guess or for the proof: both ends flat, the
// inner control points crossed (x(t) stands still in the middle), steep y, narrow, far from
// the origin, and tiny or huge x down into the subnormal range. NaN differences count as
// misses.
TEST(SplineDerivedData, HardSegmentsStayWithinTheAllowance) {
  std::mt19937_64 rng(17);
  std::uniform_real_distribution<Float> unit(0.0, 1.0), tangent(-5.0, 5.0);
  struct Family {
    const char* what;
    Float scale, offset, tall;
    Int32 shape;  // 0 random tangents, 1 both ends flat, 2 crossed, 3 one end vertical-ish
  };
  const Family families[] = {
      {"both ends flat", 1.0, 0.0, 1.0, 1},        {"crossed", 1.0, 0.0, 1.0, 2},
      {"nearly crossed", 1.0, 0.0, 1.0, 3},        {"steep", 1.0, 0.0, 1e6, 0},
      {"steep and crossed", 1.0, 0.0, 1e4, 2},     {"narrow", 1e-12, 0.5, 1.0, 0},
      {"far from the origin", 1.0, 1e6, 1.0, 0},   {"tiny", 1e-300, 0.0, 1.0, 0},
      {"subnormal", 1e-320, 0.0, 1.0, 0},          {"subnormal and flat", 1e-318, 0.0, 1.0, 1},
      {"huge", 1e300, 0.0, 1.0, 0},
  };
  for (const Family& f : families) {
    Int32 misses = 0;
    Float worst = 0.0;
    for (Int32 curve = 0; curve < 400; ++curve) {
      const Float x0 = f.offset + unit(rng) * f.scale, width = (unit(rng) + 0.01) * f.scale;
      Float rx = tangent(rng) * width, lx = tangent(rng) * width;
      if (f.shape == 1) rx = lx = 0.0;
      if (f.shape == 2) rx = width, lx = -width;
      if (f.shape == 3) rx = width * (1.0 - 1e-9), lx = -width * (1.0 - 1e-9);
      const CustomSplineKnot a{{x0, f.tall * tangent(rng), tangent(rng)}, {}, {rx, f.tall * tangent(rng), tangent(rng)}};
      const CustomSplineKnot b{{x0 + width, f.tall * tangent(rng), tangent(rng)}, {lx, f.tall * tangent(rng), 0.0}, {}};
      SplineData s;
      s.AddKnot(a);
      s.AddKnot(b);
      for (Int32 i = 0; i <= 64; ++i) {
        Float x = x0 + width * (i / 64.0);
        if (i == 0) x = std::nextafter(x0, kInf);
        if (i == 64) x = std::nextafter(x0 + width, -kInf);
        if (!(x > x0 && x < x0 + width)) continue;
        const Float d = qivtest::Farthest(s.GetPoint(x), qivtest::ReferenceSegmentPoint(a, b, x));
        if (!(d <= qivtest::kSplineAllowance)) ++misses;
        if (!(d <= worst)) worst = d;
      }
    }
    EXPECT_EQ(misses, 0) << f.what << ": largest difference " << worst;
  }
}

}  // namespace
