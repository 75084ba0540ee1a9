// Turbulence: range, determinism, lattice points, continuity, absolute mode, test hook.
#include <gtest/gtest.h>

#include <cmath>

#include "plugin_api.h"
#include "hostlayer/host.h"

namespace {

// Resets the hooks before and after every test, so a noise replacement installed by one test
// cannot change what Turbulence returns in another.
class TurbulenceTest : public ::testing::Test {
 protected:
  void SetUp() override { hostlayer::hooks::Reset(); }
  void TearDown() override { hostlayer::hooks::Reset(); }
};

// Sample points spread over space and time, negative coordinates included.
Vector SamplePoint(int i) { return {std::sin(i * 1.7) * 83.0, std::cos(i * 0.37) * 41.0, i * 0.61 - 300.0}; }
Float SampleTime(int i) { return std::sin(i * 0.13) * 12.0; }

}  // namespace

// For each octave count, all 4000 samples must lie in [-1, 1], and the spread must reach below
// -0.2 and above 0.2, so a constant or nearly flat output fails.
TEST_F(TurbulenceTest, StaysInRangeAndVaries) {
  for (Float octaves : {1.0, 2.5, 4.0, 8.0}) {
    Float lo = 1.0, hi = -1.0;
    for (int i = 0; i < 4000; ++i) {
      const Float v = Turbulence(SamplePoint(i), SampleTime(i), octaves, false);
      ASSERT_GE(v, -1.0);
      ASSERT_LE(v, 1.0);
      lo = Min(lo, v);
      hi = Max(hi, v);
    }
    EXPECT_LT(lo, -0.2) << octaves;
    EXPECT_GT(hi, 0.2) << octaves;
  }
}

TEST_F(TurbulenceTest, IsDeterministic) {
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(Turbulence(SamplePoint(i), SampleTime(i), 3.0, false),
              Turbulence(SamplePoint(i), SampleTime(i), 3.0, false));
  }
}

TEST_F(TurbulenceTest, NonZeroAtIntegerPoints) {
  for (Float octaves : {1.0, 2.0, 5.0, 30.0}) {
    for (int x = -3; x <= 12; ++x) {
      EXPECT_NE(Turbulence({Float(x), 10.0, 10.0}, 0.0, octaves, false), 0.0) << x << " " << octaves;
      EXPECT_NE(Turbulence({10.0, Float(x), -4.0}, Float(x), octaves, true), 0.0) << x << " " << octaves;
    }
  }
  // One octave gives the lattice values themselves: odd multiples of 1/65536.
  for (int x = -20; x <= 20; ++x) {
    // Scaled by 65536, a lattice value is an odd whole number, so its absolute value modulo 2 is
    // exactly 1; for example 3/65536 gives 3 steps and fmod(3, 2) = 1.
    const Float steps = Turbulence({Float(x), 3.0, -7.0}, 1.0, 1.0, false) * 65536.0;
    EXPECT_EQ(std::fmod(std::fabs(steps), 2.0), 1.0) << x;
  }
}

TEST_F(TurbulenceTest, ChangesSmoothlyAlongAPath) {
  // A walk through many cells in space and time: small steps give small changes (no
  // jumps) and the slope turns gradually (no kinks at cell faces).
  const Float h = 1e-3;
  // Each step moves dir * h in space and 0.5 * h in time, so the 5000 steps cross about five units
  // in x and many cells.
  const Vector p0(0.3, -1.1, 2.2), dir(1.0, 0.7, 0.3);
  auto at = [&](int i) { return Turbulence(p0 + dir * (i * h), 0.4 + 0.5 * i * h, 1.0, false); };
  Float before = at(0), current = at(1);
  for (int i = 2; i < 5000; ++i) {
    const Float next = at(i);
    ASSERT_LT(Abs(next - current), 1e-2) << i;
    // The second difference is about h times a jump in slope, so with h = 1e-3 any kink where the
    // slope turns by 0.1 or more fails.
    ASSERT_LT(Abs(next - 2.0 * current + before), 1e-4) << i;
    before = current;
    current = next;
  }
}

TEST_F(TurbulenceTest, AbsoluteIsTheMagnitudeOfThePlainValue) {
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(Turbulence(SamplePoint(i), SampleTime(i), 3.0, true),
              Abs(Turbulence(SamplePoint(i), SampleTime(i), 3.0, false)));
  }
}

TEST_F(TurbulenceTest, FractionalOctavesRoundDownToAtLeastOne) {
  const Vector p(1.3, 2.7, -0.4);
  EXPECT_EQ(Turbulence(p, 0.2, 2.9, false), Turbulence(p, 0.2, 2.0, false));
  EXPECT_EQ(Turbulence(p, 0.2, 0.0, false), Turbulence(p, 0.2, 1.0, false));
  // Two and one octaves differ here, so the equalities above cannot pass merely because the octave
  // count is ignored.
  EXPECT_NE(Turbulence(p, 0.2, 2.0, false), Turbulence(p, 0.2, 1.0, false));
}

TEST_F(TurbulenceTest, HookReplacesTheNoiseUntilCleared) {
  const Vector p(1.5, 2.5, 3.5);
  const Float real = Turbulence(p, 0.25, 2.0, false);
  Vector seenP;
  Float seenT = 0.0, seenOctaves = 0.0;
  Bool seenAbsolute = false;
  // The hook sees the arguments as passed, including absolute = true, and its 0.125 comes back
  // unchanged.
  hostlayer::hooks::SetNoise([&](const Vector& q, Float t, Float octaves, Bool absolute) {
    seenP = q;
    seenT = t;
    seenOctaves = octaves;
    seenAbsolute = absolute;
    return 0.125;
  });
  EXPECT_EQ(Turbulence(p, 0.25, 2.0, true), 0.125);
  EXPECT_EQ(seenP, p);
  EXPECT_EQ(seenT, 0.25);
  EXPECT_EQ(seenOctaves, 2.0);
  EXPECT_TRUE(seenAbsolute);
  // Both a null hook and Reset restore the real noise, checked against the value taken before any
  // hook was set.
  hostlayer::hooks::SetNoise(nullptr);
  EXPECT_EQ(Turbulence(p, 0.25, 2.0, false), real);
  hostlayer::hooks::SetNoise([](const Vector&, Float, Float, Bool) { return 0.5; });
  hostlayer::hooks::Reset();
  EXPECT_EQ(Turbulence(p, 0.25, 2.0, false), real);
}
