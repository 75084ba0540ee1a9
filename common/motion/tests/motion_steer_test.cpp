// The heading write and the ramps that every motion object steers with.
#include <gtest/gtest.h>

#include <cmath>

#include "motion_steer.h"
#include "ohiphandle.h"

namespace {

using qivmotion::Ramp;
using qivmotion::TurnedFrame;

constexpr Float kH = 0.70710678118654752;  // 1/sqrt(2)

void ExpectNear(const Vector& a, const Vector& b) {
  EXPECT_NEAR(a.x, b.x, 1e-12);
  EXPECT_NEAR(a.y, b.y, 1e-12);
  EXPECT_NEAR(a.z, b.z, 1e-12);
}

struct TurnCase {
  const char* what;
  Matrix base;
  Vector heading;
  Matrix expected;  // offset (7, 8, 9) throughout
};

const Matrix kTurned(Vector(1, 2, 3), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0));
const Matrix kNoUp(Vector(), Vector(1, 0, 0), Vector(), Vector(0, 0, 1));

const TurnCase kTurnCases[] = {
    {"heading along z keeps an upright frame", Matrix(), Vector(0, 0, 2), Matrix(Vector(7, 8, 9), {1, 0, 0}, {0, 1, 0}, {0, 0, 1})},
    {"a diagonal heading turns about y", Matrix(), Vector(1, 0, 1),
     Matrix(Vector(7, 8, 9), {kH, 0, -kH}, {0, 1, 0}, {kH, 0, kH})},
    {"a tilted heading tilts y with it", Matrix(), Vector(0, 1, 1),
     Matrix(Vector(7, 8, 9), {1, 0, 0}, {0, kH, -kH}, {0, kH, kH})},
    {"a zero heading keeps the axes", kTurned, Vector(), Matrix(Vector(7, 8, 9), {0, 0, -1}, {0, 1, 0}, {1, 0, 0})},
    {"a heading along y keeps the axes", kTurned, Vector(0, -3, 0), Matrix(Vector(7, 8, 9), {0, 0, -1}, {0, 1, 0}, {1, 0, 0})},
    {"a frame without y keeps its axes", kNoUp, Vector(1, 0, 0), Matrix(Vector(7, 8, 9), {1, 0, 0}, {}, {0, 0, 1})},
};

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

TEST(TurnedFrame, ARepeatedZeroHeadingNeverSpreadsAZeroAxis) {
  Matrix m = TurnedFrame(Matrix(), Vector(), Vector(1, 0, 0));
  m = TurnedFrame(m, Vector(0, 0, -1), Vector(2, 0, 0));
  EXPECT_EQ(m, Matrix(Vector(2, 0, 0), {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}));
}

TEST(TurnedFrameBySide, TurnsXAndZAboutTheUnchangedYOrKeepsTheAxesForAZeroAxis) {
  const Matrix tall(Vector(1, 2, 3), Vector(1, 0, 0), Vector(0, 2, 0), Vector(0, 0, 1));
  const Matrix turned = qivmotion::TurnedFrameBySide(tall, Vector(3, 0, -3));
  EXPECT_EQ(turned.off, tall.off);
  EXPECT_EQ(turned.v2, Vector(0, 2, 0));  // neither normalised nor made orthogonal
  ExpectNear(turned.v1, Vector(kH, 0, -kH));
  ExpectNear(turned.v3, Vector(kH, 0, kH));
  EXPECT_EQ(qivmotion::TurnedFrameBySide(tall, Vector()), tall);
  EXPECT_EQ(qivmotion::TurnedFrameBySide(tall, Vector(0, -1, 0)), tall);  // x along y: no z
}

TEST(WriteHeading, StoresTheTurnedFrameAsTheRigsBaseMatrixOnly) {
  BaseContainer rig;
  rig.SetFloat(HIPHANDLE_SPEED, 0.5);
  qivmotion::WriteHeading(rig, kTurned, Vector(0, 0, 1), Vector(4, 5, 6));
  EXPECT_EQ(rig.GetCount(), 2);
  EXPECT_EQ(rig.GetMatrix(HIPHANDLE_BASE_MATRIX), TurnedFrame(kTurned, Vector(0, 0, 1), Vector(4, 5, 6)));
}

struct RampCase {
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
    EXPECT_FALSE(std::isnan(r));
    EXPECT_EQ(r, c.expected);
  }
}

}  // namespace
