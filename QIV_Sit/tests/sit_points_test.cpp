// The seat's tables: where a captured rig is sent first, and where it steps off to.
#include <gtest/gtest.h>

#include "sit_stages.h"

namespace {

// The three sizes passed to both tables' calls. Every expected point below holds only for these
// values.
constexpr Float kW = 50, kD = 60, kF = 20;

TEST(SeatPoints, ApproachPointBySideAndMode) {
  struct Case {
    const char* what;
    Vector q0;
    bool stand;
    Vector want;
  };
  // A positive z counts as behind, while zero or negative z counts as in front. The sign of x
  // picks the side, except for a standing rig in front, which always gets the single point (37.5,
  // 0, -110).
  const Case cases[] = {
      {"behind, +x side", {10, 0, 5}, false, {50, 0, -35}},
      {"behind, -x side", {-10, 0, 5}, false, {-50, 0, -35}},
      {"behind, standing", {-10, 0, 5}, true, {-50, 0, -35}},
      {"in front, +x side", {10, 0, -5}, false, {50, 0, -50}},
      {"in front, -x side", {-10, 0, -5}, false, {-50, 0, -50}},
      {"on the front plane counts as in front", {0, 0, 0}, false, {50, 0, -50}},
      {"in front, standing", {10, 0, -5}, true, {37.5, 0, -110}},
      {"in front, -x side, standing: not mirrored", {-10, 0, -5}, true, {37.5, 0, -110}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sit::ApproachPoint(c.q0, kW, kD, kF, c.stand), c.want);
  }
}

TEST(SeatPoints, StepOffPointByExitAngleAndMode) {
  struct Case {
    Float a;
    Vector stand, sit;
  };
  // Pairs just inside and just past ±PI/5 pin that bound. At exactly ±PI/5 the rig still steps
  // straight out, and 1e-9 beyond it switches to the side whose sign matches the angle. The
  // straight-out standing point keeps x = 12.5 for negative angles as well.
  const Case cases[] = {
      {3.0, {25, 0, -20}, {50, 0, -20}},
      {3 * PI / 4, {25, 0, -80}, {50, 0, -40}},
      {PI / 5 + 1e-9, {25, 0, -80}, {50, 0, -40}},
      {PI / 5, {12.5, 0, -80}, {0, 0, -80}},
      {0, {12.5, 0, -80}, {0, 0, -80}},
      {-PI / 5, {12.5, 0, -80}, {0, 0, -80}},
      {-PI / 5 - 1e-9, {-25, 0, -80}, {-50, 0, -40}},
      {-3 * PI / 4, {-25, 0, -80}, {-50, 0, -40}},
      {-3.0, {-25, 0, -20}, {-50, 0, -20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    // Each angle is checked in both modes, so a single case covers the standing point and the
    // sitting point.
    EXPECT_EQ(sit::StepOffPoint(c.a, kW, kD, kF, true), c.stand);
    EXPECT_EQ(sit::StepOffPoint(c.a, kW, kD, kF, false), c.sit);
  }
}

}  // namespace
