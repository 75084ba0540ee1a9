// SplineData: knots, the Bezier curve y(x), its edges.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <limits>
#include <random>

#include "api_data.h"
#include "finite_values.h"
#include "reference_spline.h"

namespace {

CustomSplineKnot Knot(Float x, Float y, const Vector& left = Vector(), const Vector& right = Vector()) {
  return {{x, y, 0.0}, left, right};
}

// Six knots with mixed tangents.
SplineData Wavy() {
  SplineData s;
  s.AddKnot(Knot(0.0, 0.0, {}, {0.1, 0.3, 0.0}));
  s.AddKnot(Knot(0.2, 0.5, {-0.05, 0.0, 0.0}, {0.05, 0.0, 0.0}));
  s.AddKnot(Knot(0.45, -0.25, {-0.1, -0.1, 0.0}, {0.1, 0.1, 0.0}));
  s.AddKnot(Knot(0.6, 1.0, {-0.02, 0.0, 0.0}, {0.3, 0.0, 0.0}));
  s.AddKnot(Knot(0.85, 0.75, {-0.1, 0.2, 0.0}, {0.05, -0.1, 0.0}));
  s.AddKnot(Knot(1.0, 0.0, {-0.05, 0.1, 0.0}, {}));
  return s;
}

}  // namespace

TEST(SplineCurve, MakeKnotsSpreadsEvenly) {
  SplineData s;
  ASSERT_TRUE(s.MakeKnots(5));
  ASSERT_EQ(s.GetKnotCount(), 5);
  for (Int32 i = 0; i < 5; ++i) {
    EXPECT_EQ(s.GetKnot(i)->pos, Vector(i * 0.25, 0.0, 0.0));
    EXPECT_EQ(s.GetKnot(i)->leftTangent, Vector());
    EXPECT_EQ(s.GetKnot(i)->rightTangent, Vector());
  }
  EXPECT_EQ(s.GetKnot(5), nullptr);
  EXPECT_EQ(s.GetKnot(-1), nullptr);
  ASSERT_TRUE(s.MakeKnots(1));
  ASSERT_EQ(s.GetKnotCount(), 1);
  EXPECT_EQ(s.GetKnot(0)->pos, Vector());
  EXPECT_FALSE(s.MakeKnots(-1));
  EXPECT_EQ(s.GetKnotCount(), 1);
  ASSERT_TRUE(s.MakeKnots(0));
  EXPECT_EQ(s.GetKnotCount(), 0);
}

TEST(SplineCurve, CloneIsADeepCopy) {
  SplineData s = Wavy();
  auto copy = s.Clone();
  CustomSplineKnot knot = *s.GetKnot(0);
  knot.pos.y = 9.0;
  ASSERT_TRUE(s.SetKnot(0, knot));
  auto* c = static_cast<SplineData*>(copy.get());
  EXPECT_EQ(c->GetCustomType(), CUSTOMDATATYPE_SPLINE);
  ASSERT_EQ(c->GetKnotCount(), 6);
  EXPECT_EQ(c->GetKnot(0)->pos.y, 0.0);
}

TEST(SplineCurve, PassesExactlyThroughKnotsAndClampsOutside) {
  const SplineData s = Wavy();
  for (Int32 i = 0; i < s.GetKnotCount(); ++i) {
    EXPECT_EQ(s.GetPoint(s.GetKnot(i)->pos.x), s.GetKnot(i)->pos) << i;
  }
  const Float inf = std::numeric_limits<Float>::infinity();
  EXPECT_EQ(s.GetPoint(-0.5), s.GetKnot(0)->pos);
  EXPECT_EQ(s.GetPoint(-inf), s.GetKnot(0)->pos);
  EXPECT_EQ(s.GetPoint(1.5), s.GetKnot(5)->pos);
  EXPECT_EQ(s.GetPoint(inf), s.GetKnot(5)->pos);
}

TEST(SplineCurve, SolvesXToFullPrecision) {
  const SplineData s = Wavy();
  for (int i = 1; i < 1000; ++i) {
    const Float x = i / 1000.0;
    const Vector p = s.GetPoint(x);
    ASSERT_TRUE(IsFinite(p)) << x;
    ASSERT_NEAR(p.x, x, 1e-15) << x;
  }
}

TEST(SplineCurve, LinearTangentsGiveAStraightLine) {
  // Every control point on y = 2x + 1, so the curve is that line.
  SplineData s;
  s.AddKnot(Knot(0.0, 1.0, {}, {0.1, 0.2, 0.0}));
  s.AddKnot(Knot(0.5, 2.0, {-0.3, -0.6, 0.0}, {0.05, 0.1, 0.0}));
  s.AddKnot(Knot(1.0, 3.0, {-0.25, -0.5, 0.0}, {}));
  for (int i = 0; i <= 64; ++i) {
    const Float x = i / 64.0;
    EXPECT_NEAR(s.GetPoint(x).y, 2.0 * x + 1.0, 1e-14) << x;
  }
}

TEST(SplineCurve, SymmetricCurveGivesSymmetricValues) {
  SplineData s;
  s.AddKnot(Knot(0.0, 0.0, {}, {0.2, 0.4, 0.0}));
  s.AddKnot(Knot(0.5, 1.0, {-0.15, 0.0, 0.0}, {0.15, 0.0, 0.0}));
  s.AddKnot(Knot(1.0, 0.0, {-0.2, 0.4, 0.0}, {}));
  for (int i = 1; i < 50; ++i) {
    const Float x = i / 100.0;
    EXPECT_NEAR(s.GetPoint(x).y, s.GetPoint(1.0 - x).y, 1e-14) << x;
  }
  EXPECT_GT(s.GetPoint(0.25).y, 0.5);
}

TEST(SplineCurve, WildTangentsAreClampedToKeepXMonotone) {
  // Clamped control points: (0,0) (1,0) (0,1) (1,1), so x(t) = 3t - 6t^2 + 4t^3 and
  // y(t) = 3(1-t)t^2 + t^3; at t = 0.25: x = 0.4375, y = 0.15625.
  SplineData s;
  s.AddKnot(Knot(0.0, 0.0, {}, {3.0, 0.0, 0.0}));
  s.AddKnot(Knot(1.0, 1.0, {-6.0, 0.0, 0.0}, {}));
  EXPECT_NEAR(s.GetPoint(0.4375).y, 0.15625, 1e-12);
  Float previous = -1.0;
  for (int i = 0; i <= 100; ++i) {
    const Vector p = s.GetPoint(i / 100.0);
    EXPECT_NEAR(p.x, i / 100.0, 1e-15);
    EXPECT_GE(p.y, previous);  // y(t) rises with t, and t rises with x
    previous = p.y;
  }
}

TEST(SplineCurve, EdgeCases) {
  SplineData empty;
  EXPECT_EQ(empty.GetPoint(0.3), Vector(0.3, 0.0, 0.0));
  EXPECT_TRUE(IsFinite(empty.GetPoint(std::nan(""))));

  SplineData one;
  one.AddKnot(Knot(0.4, 0.7));
  for (Float x : {-1.0, 0.4, 2.0}) EXPECT_EQ(one.GetPoint(x), Vector(0.4, 0.7, 0.0));

  const SplineData s = Wavy();
  EXPECT_EQ(s.GetPoint(std::nan("")), s.GetKnot(0)->pos);

  // A zero-width segment (a step): its end knot.
  SplineData step;
  step.AddKnot(Knot(0.0, 0.0));
  step.AddKnot(Knot(0.5, 0.0));
  step.AddKnot(Knot(0.5, 1.0));
  step.AddKnot(Knot(1.0, 1.0));
  EXPECT_EQ(step.GetPoint(0.5), Vector(0.5, 1.0, 0.0));
  EXPECT_EQ(step.GetPoint(0.25).y, 0.0);
  EXPECT_DOUBLE_EQ(step.GetPoint(0.75).y, 1.0);

  // A NaN x on the last knot: the search stops there and gives that knot, for curves kept
  // inside the object and on the heap.
  for (Int32 count : {3, 9}) {
    SplineData broken;
    for (Int32 i = 0; i < count; ++i) broken.AddKnot(Knot(i + 1 < count ? i * 0.1 : std::nan(""), 0.5 + i));
    EXPECT_EQ(broken.GetPoint(5.0).y, 0.5 + (count - 1)) << count;
    EXPECT_EQ(broken.GetPoint(-1.0).y, 0.5) << count;
  }
}

// The fast evaluation against the reference bisection on any curve: steep, narrow,
// flat-ended or folding back in x. NaN differences count as misses.
TEST(SplineCurve, FastSolverStaysWithinTheAllowanceOfTheBisection) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<Float> unit(0.0, 1.0), tangent(-5.0, 5.0);
  int mismatches = 0;
  for (int curve = 0; curve < 4000; ++curve) {
    const Float x0 = unit(rng), width = curve % 10 == 0 ? 1e-9 : unit(rng) * unit(rng) + 1e-4;
    // Every fourth curve has a flat end (tangent x of 0) where x(t) has a double root.
    const Float rx = curve % 4 == 0 ? 0.0 : tangent(rng), lx = curve % 4 == 1 ? 0.0 : tangent(rng);
    // Every third curve is a thousand times taller (steep: Newton's answer is often refused).
    const Float tall = curve % 3 == 0 ? 1000.0 : 1.0;
    const CustomSplineKnot a = Knot(x0, tall * tangent(rng), {}, {rx, tall * tangent(rng), 0.0});
    const CustomSplineKnot b = Knot(x0 + width, tall * tangent(rng), {lx, tall * tangent(rng), 0.0}, {});
    SplineData s;
    s.AddKnot(a);
    s.AddKnot(b);
    for (int i = 1; i < 50; ++i) {
      const Float x = x0 + width * (i / 50.0 + (i == 1 ? -0.0199999 : 0.0));
      if (!(qivtest::Farthest(s.GetPoint(x), qivtest::ReferenceSegmentPoint(a, b, x)) <= qivtest::kSplineAllowance))
        ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Knots live inside the curve up to a few and on the heap beyond: every count keeps them,
// across growing, shrinking, copying and adding a curve's own knot.
TEST(SplineCurve, KnotsSurviveEveryCountAndCopy) {
  SplineData s;
  for (Int32 n = 1; n <= 12; ++n) {
    s.AddKnot(Knot((n - 1) / 11.0, n * 0.5, {-0.01, 0.0, 0.0}, {0.01, 0.0, 0.0}));
    ASSERT_EQ(s.GetKnotCount(), n);
    for (Int32 i = 0; i < n; ++i) ASSERT_EQ(s.GetKnot(i)->pos.y, (i + 1) * 0.5) << n << " " << i;
    const SplineData copy = s;
    SplineData assigned;
    assigned.MakeKnots(9);
    assigned = copy;
    for (Float x : {0.0, 0.13, 0.5, 0.77, 1.0}) {
      EXPECT_EQ(copy.GetPoint(x), s.GetPoint(x));
      EXPECT_EQ(assigned.GetPoint(x), s.GetPoint(x));
    }
  }
  s.AddKnot(*s.GetKnot(0));  // its own knot, while the knots move
  EXPECT_EQ(s.GetKnot(12)->pos, s.GetKnot(0)->pos);
  ASSERT_TRUE(s.MakeKnots(3));  // back inside: fresh knots
  EXPECT_EQ(s.GetKnot(1)->pos, Vector(0.5, 0.0, 0.0));
  EXPECT_EQ(s.GetKnot(2)->rightTangent, Vector());
  s.DeleteAllKnots();
  EXPECT_EQ(s.GetKnotCount(), 0);
  EXPECT_EQ(s.GetKnot(0), nullptr);
  s.AddKnot(Knot(0.25, 1.0));
  EXPECT_EQ(s.GetPoint(0.7), Vector(0.25, 1.0, 0.0));
}
