// The two-bone limb solver: the law-of-cosines bend, reach limits, degenerate limbs.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "walk/two_bone_limb.h"
#include "walk_stage_fixture.h"

namespace {

using hiphandle::walk::LimbPose;
using hiphandle::walk::LimbRootAngle;
using hiphandle::walk::SolveTwoBoneLimb;

using walktest::ExpectNear;

// An arm of two 26-unit bones reaching 40 units down, bending toward -z.
TEST(TwoBoneLimb, BendsByTheLawOfCosinesTowardTheBendPoint) {
  const Vector s(20, 120, 0), t(20, 80, 0), e(20, 100, -30);
  const LimbPose p = SolveTwoBoneLimb(s, t, e, 26, 26);
  EXPECT_NEAR(LimbRootAngle(40, 26, 26), std::acos(40.0 / 52.0), 1e-15);
  ExpectNear(p.end, t);
  EXPECT_NEAR(Len(p.middle - s), 26, 1e-9);
  EXPECT_NEAR(Len(p.middle - p.end), 26, 1e-9);
  EXPECT_LT(p.middle.z, 0);
  EXPECT_EQ(p.middle.x, 20);
  // The upper bone leaves the reach line at the root angle.
  EXPECT_NEAR(std::acos(Dot(Normalize(p.middle - s), Normalize(t - s))), std::acos(40.0 / 52.0), 1e-9);
}

struct LimbCase {
  const char* name;
  Vector target, bend;
  Float l1, l2;
  Vector middle, end;  // expected, root at the origin
};

void PrintTo(const LimbCase& c, std::ostream* os) { *os << c.name; }

class TwoBoneLimbCases : public ::testing::TestWithParam<LimbCase> {};

TEST_P(TwoBoneLimbCases, PlacesMiddleAndEnd) {
  const LimbCase& c = GetParam();
  const LimbPose p = SolveTwoBoneLimb(Vector(), c.target, c.bend, c.l1, c.l2);
  ExpectNear(p.middle, c.middle, 1e-6);
  ExpectNear(p.end, c.end, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    TwoBoneLimb, TwoBoneLimbCases,
    ::testing::Values(
        // Beyond reach: straight along the reach line, 52 long.
        LimbCase{"beyond_reach", Vector(0, -100, 0), Vector(0, -50, -10), 26, 26, Vector(0, -26, 0),
                 Vector(0, -52, 0)},
        // A lower bone longer than the upper one plus the reach folds the limb back.
        LimbCase{"folded", Vector(5, 0, 0), Vector(2, 0, -3), 10, 30, Vector(-10, 0, 0), Vector(5, 0, 0)},
        // An upper bone longer than the lower one plus the reach stays straight.
        LimbCase{"upper_too_long", Vector(5, 0, 0), Vector(2, 0, -3), 30, 10, Vector(30, 0, 0),
                 Vector(5, 0, 0)},
        // Closer than 1: the end stays one unit out.
        LimbCase{"closer_than_one", Vector(0, 0, -0.25), Vector(0, 1, 0), 0.5, 0.5, Vector(0, 0, -0.5),
                 Vector(0, 0, -1)},
        LimbCase{"bend_point_on_the_line", Vector(30, 0, 0), Vector(60, 0, 0), 26, 26, Vector(26, 0, 0),
                 Vector(30, 0, 0)},
        LimbCase{"bend_point_on_the_root", Vector(30, 0, 0), Vector(), 26, 26, Vector(26, 0, 0),
                 Vector(30, 0, 0)},
        LimbCase{"target_on_the_root", Vector(), Vector(0, 0, -5), 26, 26, Vector(), Vector()},
        LimbCase{"zero_lengths_far", Vector(0, 7, 0), Vector(0, 0, -5), 0, 0, Vector(), Vector()},
        LimbCase{"zero_lengths_near", Vector(0, 0.5, 0), Vector(0, 0, -5), 0, 0, Vector(), Vector(0, 1, 0)},
        LimbCase{"zero_upper_bone", Vector(0, -20, 0), Vector(0, 0, -5), 0, 26, Vector(), Vector(0, -20, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

// A cosine below -1 (lower bone longer than upper bone plus reach) has no arc cosine: the
// angle is pi, never a NaN that would reach the pose.
TEST(TwoBoneLimb, RootAngleIsFiniteForEveryCosine) {
  EXPECT_EQ(LimbRootAngle(5, 10, 30), PI);
  EXPECT_EQ(LimbRootAngle(5, 30, 10), 0.0);
  EXPECT_EQ(LimbRootAngle(0, 10, 30), 0.0);
  EXPECT_EQ(LimbRootAngle(5, 0, 30), 0.0);
}

TEST(TwoBoneLimb, RandomLimbsStayFinite) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> pos(-200, 200), len(0, 80);
  std::uniform_int_distribution<int> pick(0, 4);
  for (int i = 0; i < 20000; ++i) {
    const Vector s(pos(rng), pos(rng), pos(rng));
    Vector t(pos(rng), pos(rng), pos(rng)), e(pos(rng), pos(rng), pos(rng));
    Float l1 = len(rng), l2 = len(rng);
    switch (pick(rng)) {  // mix in the degenerate shapes
      case 0: t = s; break;
      case 1: e = s + (t - s) * 0.5; break;
      case 2: l1 = 0; break;
      case 3: t = s + Vector(0, 0, 0.1); break;
      default: break;
    }
    const LimbPose p = SolveTwoBoneLimb(s, t, e, l1, l2);
    ASSERT_TRUE(Finite(p.middle) && Finite(p.end)) << "limb " << i;
    ASSERT_NEAR(Len(p.middle - s), Len(t - s) == 0 ? 0 : l1, 1e-6) << "limb " << i;
  }
}

}  // namespace
