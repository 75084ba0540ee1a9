// The heading write and the ramps that every motion object steers with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "motion_steer.h"
#include "ohiphandle.h"

namespace {

using qivmotion::Ramp;
using qivmotion::TurnedFrame;

// The expected axes below are unit vectors whose parts are these roots; for instance the heading
// (1, 0, 1), once normalised, is (kH, 0, kH).
constexpr Float kH = 0.70710678118654752;  // 1/sqrt(2)
constexpr Float kT = 0.57735026918962576;  // 1/sqrt(3)
constexpr Float kS = 0.40824829046386302;  // 1/sqrt(6)

// Compares part by part within 1e-12, because the expected axes are written with rounded
// constants; the tests use exact equality only where the result has to match exactly.
void ExpectNear(const Vector& a, const Vector& b) {
  EXPECT_NEAR(a.x, b.x, 1e-12);
  EXPECT_NEAR(a.y, b.y, 1e-12);
  EXPECT_NEAR(a.z, b.z, 1e-12);
}

// The base frame supplies the up axis (v2) that the turn keeps. The heading is the wanted z axis
// before its part along that up axis is taken off.
struct TurnCase {
  const char* what;
  Matrix base;
  Vector heading;
  Matrix expected;  // offset (7, 8, 9) throughout
};

// kTurned has x along -z and z along +x, so a case that keeps the axes can be told apart from one
// that falls back to the identity. kNoUp has a zero up axis.
const Matrix kTurned(Vector(1, 2, 3), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0));
const Matrix kNoUp(Vector(), Vector(1, 0, 0), Vector(), Vector(0, 0, 1));

// Worked example for the leaning frame: the heading (1, 0, 1) minus its part kH along the up axis
// (kH, kH, 0) is (0.5, -0.5, 1), which normalises to (kS, -kS, 2kS). Crossing the up axis with
// that gives (kT, -kT, -kT).
const TurnCase kTurnCases[] = {
    {"heading along z keeps an upright frame", Matrix(), Vector(0, 0, 2), Matrix(Vector(7, 8, 9), {1, 0, 0}, {0, 1, 0}, {0, 0, 1})},
    {"a diagonal heading turns about y", Matrix(), Vector(1, 0, 1),
     Matrix(Vector(7, 8, 9), {kH, 0, -kH}, {0, 1, 0}, {kH, 0, kH})},
    {"a heading with a part along y turns about y only", Matrix(), Vector(0, 1, 1),
     Matrix(Vector(7, 8, 9), {1, 0, 0}, {0, 1, 0}, {0, 0, 1})},
    {"a frame leaning sideways keeps its up axis", Matrix(Vector(), {kH, -kH, 0}, {kH, kH, 0}, {0, 0, 1}),
     Vector(1, 0, 1), Matrix(Vector(7, 8, 9), {kT, -kT, -kT}, {kH, kH, 0}, {kS, -kS, 2 * kS})},
    {"a zero heading keeps the axes", kTurned, Vector(), Matrix(Vector(7, 8, 9), {0, 0, -1}, {0, 1, 0}, {1, 0, 0})},
    {"a heading along y keeps the axes", kTurned, Vector(0, -3, 0), Matrix(Vector(7, 8, 9), {0, 0, -1}, {0, 1, 0}, {1, 0, 0})},
    {"a frame without y keeps its axes", kNoUp, Vector(1, 0, 0), Matrix(Vector(7, 8, 9), {1, 0, 0}, {}, {0, 0, 1})},
};

// In every case the offset is the one passed in. Only the three axes come from the base and the
// heading.
TEST(TurnedFrame, RebuildsTheAxesFromTheHeadingOrKeepsThemForAZeroAxis) {
  for (const TurnCase& c : kTurnCases) {
    SCOPED_TRACE(c.what);
    const Matrix m = TurnedFrame(c.base, c.heading, Vector(7, 8, 9));
    EXPECT_EQ(m.off, Vector(7, 8, 9));
    ExpectNear(m.v1, c.expected.v1);
    ExpectNear(m.v2, c.expected.v2);
    ExpectNear(m.v3, c.expected.v3);
  }
}

// The rebuild as it was before the heading was levelled: the reference for headings that
// already lie in the rig's ground plane.
Matrix PlainRebuild(const Matrix& base, const Vector& heading, const Vector& offset) {
  const Vector z = Normalize(heading);
  // The side axis comes from the base's own up axis and the heading as it is, with no levelling.
  // That is the same as TurnedFrame when the heading has no part along that axis.
  const Vector x = Normalize(Cross(base.v2, z));
  return Matrix(offset, x, Normalize(Cross(z, x)), z);
}

// memcmp compares raw bytes, so -0.0 against 0.0, or a difference in the last bit, counts as a
// mismatch, although operator== would accept it.
bool SameBits(const Matrix& a, const Matrix& b) { return std::memcmp(&a, &b, sizeof(Matrix)) == 0; }

TEST(TurnedFrame, AHeadingInTheGroundPlaneGivesTheSameFrameToTheLastBit) {
  // The cases include headings with a y of -0.0, an x of 1e-300, and a leaning frame where (1, -1,
  // 0.25) has dot product 0 with the up axis (kH, kH, 0). Levelling must leave all of these
  // untouched, bit for bit.
  const Matrix upright(Vector(1, 2, 3), {0.6, 0, -0.8}, {0, 1, 0}, {0.8, 0, 0.6});
  const Matrix leaning(Vector(), {kH, -kH, 0}, {kH, kH, 0}, {0, 0, 1});
  const struct {
    Matrix base;
    Vector heading;
  } cases[] = {
      {upright, Vector(0.3, 0, -0.7)},  {upright, Vector(-0.3, -0.0, 0.7)}, {upright, Vector(1e-300, 0, -2)},
      {Matrix(), Vector(-0.0, 0, -1)},  {Matrix(), Vector(5, -0.0, 1e-9)},  {leaning, Vector(1, -1, 0.25)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.heading.x << ", " << c.heading.y << ", " << c.heading.z);
    EXPECT_TRUE(SameBits(TurnedFrame(c.base, c.heading, Vector(4, 5, 6)), PlainRebuild(c.base, c.heading, Vector(4, 5, 6))));
  }
}

TEST(TurnedFrame, NeverTiltsTheUpAxisWhateverTheHeadingAndKeepsTheGroundPlane) {
  // A rig on flat ground turned toward headings that climb or dive steeply, again and again:
  // its up axis stays up and its heading level, so walking along it keeps its height.
  Matrix m(Vector(0, 0, 0), {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  for (Int32 i = 0; i < 200; ++i) {
    const Float a = 0.1 * i;
    // Each step moves the heading a tenth of the way toward (sin a, ±3, cos a). Because the
    // asserts hold v3.y at 0, the new heading's y is exactly +0.3 or -0.3, alternating, and
    // levelling must take all of it off.
    m = TurnedFrame(m, m.v3 + (Vector(std::sin(a), (i % 2 ? 3.0 : -3.0), std::cos(a)) - m.v3) * 0.1, m.off);
    // Exact equality, not a tolerance: after 200 turns the up axis must still be exactly (0, 1,
    // 0), with no rounding drift building up.
    ASSERT_EQ(m.v2, Vector(0, 1, 0)) << i;
    ASSERT_EQ(m.v3.y, 0.0) << i;
    ASSERT_EQ(m.v1.y, 0.0) << i;
  }
}

TEST(TurnedFrame, ANonFiniteHeadingKeepsTheAxes) {
  const Float nan = std::numeric_limits<Float>::quiet_NaN(), inf = std::numeric_limits<Float>::infinity();
  for (const Vector& h : {Vector(nan, 0, 1), Vector(0, 0, inf), Vector(inf, 0, inf)}) {
    // The offset is still replaced by (7, 8, 9), while the axes stay those of kTurned.
    const Matrix m = TurnedFrame(kTurned, h, Vector(7, 8, 9));
    EXPECT_EQ(m, Matrix(Vector(7, 8, 9), kTurned.v1, kTurned.v2, kTurned.v3));
  }
}

TEST(Level, TakesOffThePartAlongTheUpAxisOnlyWhenThereIsOne) {
  EXPECT_EQ(qivmotion::Level(Vector(1, 2, 3), Vector(0, 1, 0)), Vector(1, 0, 3));
  // The part along the up axis depends on its direction, not its length: the up axis (0, 2, 0)
  // gives the same (1, 0, 3) as (0, 1, 0).
  EXPECT_EQ(qivmotion::Level(Vector(1, 2, 3), Vector(0, 2, 0)), Vector(1, 0, 3));  // a scaled up axis
  // (1, 0, 0) has part kH along (kH, kH, 0), and (1, 0, 0) - kH·(kH, kH, 0) = (0.5, -0.5, 0).
  ExpectNear(qivmotion::Level(Vector(1, 0, 0), Vector(kH, kH, 0)), Vector(0.5, -0.5, 0));
  // Nothing along the up axis, or no up axis: the very same vector, signs of zero included.
  const Vector signedZeros(-0.0, 0.0, -0.0);
  const Vector kept = qivmotion::Level(signedZeros, Vector(0, 1, 0));
  // memcmp, because == would treat -0.0 and 0.0 as equal.
  EXPECT_EQ(std::memcmp(&kept, &signedZeros, sizeof(Vector)), 0);
  EXPECT_EQ(qivmotion::Level(Vector(1, 2, 3), Vector()), Vector(1, 2, 3));
}

TEST(TurnedFrame, ARepeatedZeroHeadingNeverSpreadsAZeroAxis) {
  // A zero heading keeps the identity's axes. The second turn then shows that the up axis is still
  // (0, 1, 0) and not zero: x = Cross((0, 1, 0), (0, 0, -1)) = (-1, 0, 0).
  Matrix m = TurnedFrame(Matrix(), Vector(), Vector(1, 0, 0));
  m = TurnedFrame(m, Vector(0, 0, -1), Vector(2, 0, 0));
  EXPECT_EQ(m, Matrix(Vector(2, 0, 0), {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}));
}

TEST(TurnedFrameBySide, TurnsXAndZAboutTheUnchangedYOrKeepsTheAxesForAZeroAxis) {
  const Matrix tall(Vector(1, 2, 3), Vector(1, 0, 0), Vector(0, 2, 0), Vector(0, 0, 1));
  // The side axis (3, 0, -3) normalises to (kH, 0, -kH). Crossed with the up direction (0, 1, 0)
  // it gives the expected z, (kH, 0, kH).
  const Matrix turned = qivmotion::TurnedFrameBySide(tall, Vector(3, 0, -3));
  EXPECT_EQ(turned.off, tall.off);
  EXPECT_EQ(turned.v2, Vector(0, 2, 0));  // neither normalised nor made orthogonal
  ExpectNear(turned.v1, Vector(kH, 0, -kH));
  ExpectNear(turned.v3, Vector(kH, 0, kH));
  // A side axis that rises is levelled: the frame turns about y and never leans.
  EXPECT_EQ(qivmotion::TurnedFrameBySide(tall, Vector(3, 1, -3)), turned);
  EXPECT_EQ(qivmotion::TurnedFrameBySide(tall, Vector()), tall);
  // A side axis along y has no level part, so no turn can be built from it, and the frame is
  // returned unchanged.
  EXPECT_EQ(qivmotion::TurnedFrameBySide(tall, Vector(0, -1, 0)), tall);  // x along y: no z
  EXPECT_EQ(qivmotion::TurnedFrameBySide(tall, Vector(std::numeric_limits<Float>::quiet_NaN(), 0, 1)), tall);
}

TEST(WriteHeading, StoresTheTurnedFrameAsTheRigsBaseMatrixOnly) {
  BaseContainer rig;
  rig.SetFloat(HIPHANDLE_SPEED, 0.5);
  qivmotion::WriteHeading(rig, kTurned, Vector(0, 0, 1), Vector(4, 5, 6));
  // Two entries: the speed that was already there and the new base matrix. Nothing else is added
  // to the container.
  EXPECT_EQ(rig.GetCount(), 2);
  EXPECT_EQ(rig.GetMatrix(HIPHANDLE_BASE_MATRIX), TurnedFrame(kTurned, Vector(0, 0, 1), Vector(4, 5, 6)));
}

TEST(WriteHeading, ANonFiniteFrameOrValueKeepsWhatTheRigHas) {
  const Float nan = std::numeric_limits<Float>::quiet_NaN(), inf = std::numeric_limits<Float>::infinity();
  BaseContainer rig;
  rig.SetMatrix(HIPHANDLE_BASE_MATRIX, kTurned);
  rig.SetFloat(HIPHANDLE_SPEED_OVERRIDE, 0.25);
  rig.SetVector(HIPHANDLE_HEAD_TARGET, Vector(1, 2, 3));
  // Each of these writes carries a NaN or an infinity, in the offset, a matrix axis, a float or a
  // vector part. The asserts that follow check that none of them replaced the stored entry.
  qivmotion::WriteHeading(rig, kTurned, Vector(0, 0, 1), Vector(nan, 0, 0));
  qivmotion::WriteBase(rig, Matrix(Vector(), {1, 0, 0}, {0, inf, 0}, {0, 0, 1}));
  qivmotion::WriteFinite(rig, HIPHANDLE_SPEED_OVERRIDE, nan);
  qivmotion::WriteFinite(rig, HIPHANDLE_SPEED_OVERRIDE, -inf);
  qivmotion::WriteFinite(rig, HIPHANDLE_HEAD_TARGET, Vector(0, nan, 0));
  EXPECT_EQ(rig.GetMatrix(HIPHANDLE_BASE_MATRIX), kTurned);
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_SPEED_OVERRIDE), 0.25);
  EXPECT_EQ(rig.GetVector(HIPHANDLE_HEAD_TARGET), Vector(1, 2, 3));
  // Finite again: written as usual.
  qivmotion::WriteFinite(rig, HIPHANDLE_SPEED_OVERRIDE, 0.5);
  qivmotion::WriteHeading(rig, kTurned, Vector(0, 0, 1), Vector(4, 5, 6));
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_SPEED_OVERRIDE), 0.5);
  EXPECT_EQ(rig.GetMatrix(HIPHANDLE_BASE_MATRIX).off, Vector(4, 5, 6));
}

struct RampCase {
  // The ramp's input x, its denominator (the ramp's depth) and the result expected for them.
  Float x, den, expected;
};

TEST(Ramp, ClampsTheRatioAndGivesAStepForADenominatorOfNoDepth) {
  const RampCase cases[] = {
      {1, 2, 0.5}, {-1, 2, 0}, {3, 2, 1}, {2, 2, 1},  // ordinary ramps
      {0, 0, 1},   {5, 0, 1},  {-5, 0, 0},             // zero depth: a step at x = 0
      {2, -1, 1},  {-2, -1, 0},                         // a negative depth alike
  };
  for (const RampCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " / " << c.den);
    const Float r = Ramp(c.x, c.den);
    // A plain 0 / 0 would be NaN; the step case must never give one.
    EXPECT_FALSE(std::isnan(r));
    EXPECT_EQ(r, c.expected);
  }
}

}  // namespace
