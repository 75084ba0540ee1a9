// The plain gizmos of the hand, elbow, knee, head and hip controllers, drawn in the
// controller's own space.
#include "ik_test_support.h"
#include "oqivikhand.h"
#include "plugin_env.h"

namespace {

using namespace iktest;

// The libraries are loaded by the environment of ik_frame_test.cpp in this program.

constexpr Int32 kHand = 1037199, kElbow = 1037191, kKnee = 1037150, kHead = 1037152, kHip = 1037033;
// π/2, a quarter turn for the hand's angle.
constexpr Float kHalfPi = 1.5707963267948966;

// One case holds the controller type, the hand's angle and side (ignored for the other types), the
// drawing expected after the matrix call, and the tolerance for coordinate comparisons.
struct GizmoCase {
  const char* name;
  Int32 type;
  Float handAngle;  // hand only
  Int32 handSide;   // hand only
  std::vector<Expected> drawing;
  double tol;
};

// White pen, a radius-2 sphere, a 15-long arrow along +z whose head strokes reach back to z = 11,
// and a line to the handle with a dot on it; only the handle differs between hand cases.
std::vector<Expected> HandDrawing(const Vector& handle) {
  return Join({{Pen(kWhite)}, Sphere(2),
               {Line({}, {0, 0, 15}), Line({0, 0, 15}, {0, 3, 11}), Line({0, 0, 15}, {0, -3, 11}),
                Line({}, handle), Dot(handle)}});
}

const std::vector<GizmoCase>& GizmoCases() {
  // Worked cases: side 0 puts the handle at (15, 0, 0) and side 1 at (-15, 0, 0); a quarter turn
  // puts both at (0, 15, 0), so the side only flips x. Side 7 is expected to draw like side 1. A
  // tolerance of 1e-12 absorbs cos(π/2) not being exactly 0.
  static const std::vector<GizmoCase> cases = {
      {"HandLeft", kHand, 0.0, 0, HandDrawing({15, 0, 0}), 0.0},
      {"HandRight", kHand, 0.0, 1, HandDrawing({-15, 0, 0}), 0.0},
      {"HandLeftQuarterTurn", kHand, kHalfPi, 0, HandDrawing({0, 15, 0}), 1e-12},
      {"HandRightQuarterTurn", kHand, kHalfPi, 1, HandDrawing({0, 15, 0}), 1e-12},
      {"HandRightAngle", kHand, -0.5, 7, HandDrawing({-15 * Cos(-0.5), 15 * Sin(-0.5), 0}), 0.0},
      {"Elbow", kElbow, 0.0, 0,
       Join({{Pen(kWhite)}, Sphere(2),
             {Line({}, {0, 0, 15}), Line({0, 0, 15}, {0, 4, 10}), Line({0, 0, 15}, {0, -4, 10})}}),
       0.0},
      {"Knee", kKnee, 0.0, 0, Join({{Pen(kWhite)}, Sphere(3)}), 0.0},
      {"Head", kHead, 0.0, 0,
       {Pen(kWhite), Line({}, {0, 0, -25}), Line({4, 0, -20}, {0, 0, -25}), Line({-4, 0, -20}, {0, 0, -25})}, 0.0},
  };
  return cases;
}

// Makes gtest print only the case name.
void PrintTo(const GizmoCase& c, std::ostream* os) { *os << c.name; }

class GizmoTest : public qivtest::DocTest, public ::testing::WithParamInterface<GizmoCase> {};

TEST_P(GizmoTest, DrawsItsShapeInTheControllersSpace) {
  const GizmoCase& c = GetParam();
  BaseObject* op = Add(c.type);
  ASSERT_NE(op, nullptr);
  // Moved, turned and scaled: the gizmo follows through the drawing matrix.
  op->SetMl(Matrix(Vector(10, 20, -30), Vector(0, 2, 0), Vector(-2, 0, 0), Vector(0, 0, 2)));
  // Angle and side are written after Add, so they replace the defaults.
  if (c.type == kHand) {
    op->GetDataInstance()->SetFloat(IKHAND_ANGLE, c.handAngle);
    op->GetDataInstance()->SetInt32(IKHAND_SIDE, c.handSide);
  }
  hostlayer::Viewport vp;
  // ExpectGizmo requires the drawing matrix to equal op's global matrix, so the expected
  // coordinates stay in the controller's space whatever SetMl did.
  vp.DrawObject(op);
  ExpectGizmo(vp, op, c.drawing, c.tol);
}

INSTANTIATE_TEST_SUITE_P(PlainGizmos, GizmoTest, ::testing::ValuesIn(GizmoCases()),
                         [](const auto& info) { return std::string(info.param.name); });

using HipGizmoTest = qivtest::DocTest;

// The hip records no drawing call at all, and both passes still report OK.
TEST_F(HipGizmoTest, HipDrawsNothingInAnyPass) {
  BaseObject* op = Add(kHip);
  ASSERT_NE(op, nullptr);
  hostlayer::Viewport vp;
  vp.DrawObject(op);
  EXPECT_TRUE(vp.Calls().empty());
  ASSERT_EQ(vp.Results().size(), 2u);
  for (const auto& r : vp.Results()) EXPECT_EQ(r.result, DRAWRESULT_OK);
}

}  // namespace
