// The bone frame rules of bind, worked out by hand on unit vectors: each case tells the
// rules apart by the order of their cross products. A zero aim gives zero axes; a roll
// vector along the aim (or none) gives way to the next sound direction.
#include <gtest/gtest.h>

#include "ohiphandle.h"
#include "setup/bind_frames.h"

namespace {

using namespace hiphandle;

struct RuleCase {
  const char* name;
  Matrix (*rule)(const Vector&, const Vector&, const Vector&);
  Vector d, v;
  Vector x, y, z;
};

const RuleCase kRuleCases[] = {
    {"pole", PoleFrame, {0, 0, 2}, {1, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {"pole, zero aim", PoleFrame, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {"side", SideFrame, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
    {"pole along the aim: up instead", PoleFrame, {0, 0, 2}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {"pole along an upright aim: back instead", PoleFrame, {0, 3, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {"side along the aim: left instead", SideFrame, {0, 0, 1}, {0, 0, 5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {"side along an aim to the left: back instead", SideFrame, {2, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0},
     {1, 0, 0}},
    {"spine", SpineFrame, {0, 2, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    {"spine without reference: back instead", SpineFrame, {0, 2, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {"upright", UprightFrame, {0, 3, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
    {"upright facing along its aim: back instead", UprightFrame, {0, 3, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0},
     {0, 0, 1}},
};

TEST(BindFrames, RulesCompleteTheAxes) {
  const Vector origin(1, 2, 3);
  for (const RuleCase& c : kRuleCases) {
    SCOPED_TRACE(c.name);
    const Matrix m = c.rule(origin, c.d, c.v);
    EXPECT_EQ(m.off, origin);
    EXPECT_EQ(m.v1, c.x);
    EXPECT_EQ(m.v2, c.y);
    EXPECT_EQ(m.v3, c.z);
  }
}

// The hip frame follows the hip, side and front markers; a hip-down marker off its y axis
// does not bend it.
TEST(BindFrames, HipFrameFromFrontIgnoresTheHipDownMarker) {
  BaseContainer bc;
  bc.SetVector(HIPHANDLE_MARKER_HIP, Vector(0, 100, 0));
  bc.SetVector(HIPHANDLE_MARKER_HIP_SIDE, Vector(45, 100, 0));
  bc.SetVector(HIPHANDLE_MARKER_HIP_FRONT, Vector(0, 100, -45));
  bc.SetVector(HIPHANDLE_MARKER_HIP_DOWN, Vector(0, 85, 0));
  const Matrix front = HipFrameFromFront(bc);
  EXPECT_EQ(front, Matrix(Vector(0, 100, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  bc.SetVector(HIPHANDLE_MARKER_HIP_DOWN, Vector(0, 90, 10));
  EXPECT_EQ(HipFrameFromFront(bc), front);
}

}  // namespace
