// The staircase in the viewport and the step size that every draw stores.
#include <cmath>
#include <limits>
#include <vector>

#include "staircase_support.h"

namespace {

using namespace stairtest;
using hostlayer::DrawCall;

// The two pens the tests sort lines by: white for zones and sides, lilac for treads and the other
// mode-specific marks.
const Vector kWhite(1, 1, 1), kLilac(0.66, 0.6, 1);

using StaircaseDrawTest = StaircaseTest;

// Only lines, matched on exact pen colour, kept in drawing order.
std::vector<DrawCall> Lines(const hostlayer::Viewport& vp, const Vector& pen) {
  std::vector<DrawCall> lines;
  for (const DrawCall& c : vp.Calls())
    if (c.kind == DrawCall::Line && c.pen == pen) lines.push_back(c);
  return lines;
}

// Any pen; a line counts in either direction, so endpoint order need not match.
bool HasLine(const hostlayer::Viewport& vp, const Vector& a, const Vector& b) {
  for (const DrawCall& c : vp.Calls())
    if (c.kind == DrawCall::Line && ((c.a == a && c.b == b) || (c.a == b && c.b == a))) return true;
  return false;
}

TEST_F(StaircaseDrawTest, DefaultFlightStoresItsStepSizeAndDrawsZonesSidesAndTenTreads) {
  // A rotated, offset placement; the first call sets this global matrix, so every line below is
  // given in the staircase's own coordinates.
  stair->SetMl(Matrix(Vector(10, 20, 30), Vector(0, 0, 1), Vector(0, 1, 0), Vector(-1, 0, 0)));
  hostlayer::Viewport vp;
  EXPECT_EQ(Draw(vp), DRAWRESULT_OK);
  // Defaults: length 600 over 10 steps, and height 300 over 10 + 1.
  EXPECT_EQ(sc->GetFloat(STAIRCASE_STEP_DEPTH), 60.0);
  EXPECT_EQ(sc->GetFloat(STAIRCASE_STEP_HEIGHT), 300.0 / 11.0);
  ASSERT_FALSE(vp.Calls().empty());
  EXPECT_EQ(vp.Calls()[0].kind, DrawCall::SetMatrix);
  EXPECT_EQ(vp.Calls()[0].matrix, stair->GetMg());
  for (const DrawCall& c : vp.Calls()) {
    if (c.kind == DrawCall::Line) {
      EXPECT_EQ(c.flags, 2);
    }
  }
  EXPECT_EQ(Lines(vp, kWhite).size(), 12u);
  const auto treads = Lines(vp, kLilac);
  // Four lines per tread, ten treads.
  ASSERT_EQ(treads.size(), 40u);
  // Zones widen from the flight to W + 2A; the sides run along the floor and up the far end.
  EXPECT_TRUE(HasLine(vp, Vector(125, 0, 0), Vector(-125, 0, 0)));
  // W = 250 gives ±125 at the entry; at -A = -500 the zone spans W + 2A = 1250, so ±625; the head
  // zone's outer edge lies at L + A = 1100, at height 300.
  EXPECT_TRUE(HasLine(vp, Vector(625, 0, -500), Vector(-625, 0, -500)));
  EXPECT_TRUE(HasLine(vp, Vector(625, 300, 1100), Vector(-625, 300, 1100)));
  EXPECT_TRUE(HasLine(vp, Vector(125, 0, 0), Vector(125, 0, 600)));
  EXPECT_TRUE(HasLine(vp, Vector(-125, 300, 600), Vector(-125, 0, 600)));
  // The top tread lies one step below the upper level and ends at the far end.
  const DrawCall& top = treads[37];
  EXPECT_NEAR(top.a.y, 272.727, 1e-3);
  EXPECT_EQ(top.a, Vector(125, 10 * kStepHeight, 600));
  EXPECT_EQ(top.b, Vector(-125, 10 * kStepHeight, 600));
}

struct StepCase {
  const char* what;
  Int32 mode;
  Float count, landing;
  Float depth, height;
  size_t treads;
};

TEST_F(StaircaseDrawTest, StepSizeAndTreadsFollowTheClampedCountButDrawAsManyAsTheCountSays) {
  const Float nan = std::numeric_limits<Float>::quiet_NaN();
  const Float inf = std::numeric_limits<Float>::infinity();
  // Draw size and tread count part ways: 2.5 steps divide 600 into 240 but draw 3 treads, a huge
  // count is sized as 100 but draws 10000 treads, and landings of 400 leave a clamped run of 0.
  const StepCase cases[] = {
      {"no steps", 0, 0, 100, 600, 150, 0},
      {"more than a hundred", 0, 150, 100, 6, 300.0 / 101, 150},
      {"a fraction rounds up", 0, 2.5, 100, 240, 300.0 / 3.5, 3},
      {"a huge count stops at the cap", 0, 1e9, 100, 6, 300.0 / 101, 10000},
      {"an infinite count", 0, inf, 100, 6, 300.0 / 101, 10000},
      {"a NaN count: no treads, the size of an infinite count", 0, nan, 100, 6, 300.0 / 101, 0},
      {"moving staircase, NaN count", 1, nan, 100, 4, 300.0 / 101, 0},
      {"moving staircase: the landings come off the run", 1, 10, 100, 40, 300.0 / 11, 0},
      {"landings longer than half the run", 1, 10, 400, 0, 300.0 / 11, 0},
      {"lift", 2, 10, 100, 60, 300.0 / 11, 0},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.what);
    sc->SetInt32(STAIRCASE_MODE, c.mode);
    sc->SetFloat(STAIRCASE_STEP_COUNT, c.count);
    sc->SetFloat(STAIRCASE_LANDING, c.landing);
    hostlayer::Viewport vp;
    Draw(vp);
    EXPECT_EQ(sc->GetFloat(STAIRCASE_STEP_DEPTH), c.depth);
    EXPECT_DOUBLE_EQ(sc->GetFloat(STAIRCASE_STEP_HEIGHT), c.height);
    // Tread counts are checked only for stairs; other modes draw other lilac lines.
    if (c.mode == 0) {
      EXPECT_EQ(Lines(vp, kLilac).size(), 4 * c.treads);
    }
  }
  // The NaN case again, on its own, so a failure carries its own message.
  sc->SetInt32(STAIRCASE_MODE, 0);
  sc->SetFloat(STAIRCASE_STEP_COUNT, nan);
  hostlayer::Viewport vp;
  Draw(vp);
  EXPECT_TRUE(Lines(vp, kLilac).empty()) << "a NaN count draws no tread";
}

TEST_F(StaircaseDrawTest, MovingStaircaseDrawsLandingsInclineAndTheTravelArrow) {
  sc->SetInt32(STAIRCASE_MODE, 1);
  // Speed 0 draws the arrow as a positive speed does; only the sign picks its direction, while the
  // step depth stays 40 from the 400-long run.
  for (Float speed : {1.0, 0.0, -2.0}) {
    SCOPED_TRACE(speed);
    sc->SetFloat(STAIRCASE_SPEED, speed);
    hostlayer::Viewport vp;
    Draw(vp);
    EXPECT_EQ(sc->GetFloat(STAIRCASE_STEP_DEPTH), 40.0);
    EXPECT_EQ(Lines(vp, kWhite).size() + Lines(vp, kLilac).size(), 23u);
    EXPECT_EQ(Lines(vp, kLilac).size(), 8u);
    // The incline runs from the bottom landing's end at z = 100 to z = 500, 300 up.
    EXPECT_TRUE(HasLine(vp, Vector(125, 0, 100), Vector(125, 300, 500)));  // incline
    const Float tip = speed >= 0 ? 390 : 210, base = speed >= 0 ? 210 : 390;
    EXPECT_TRUE(HasLine(vp, Vector(0, 0, tip), Vector(62.5, 0, base)));
    EXPECT_TRUE(HasLine(vp, Vector(62.5, 0, base), Vector(-62.5, 0, base)));
  }
}

TEST_F(StaircaseDrawTest, LiftDrawsItsShaftWithTheUpperZoneWhereRigsLeaveAtTheTop) {
  sc->SetInt32(STAIRCASE_MODE, 2);
  // Position 0.3 puts the stop line at 0.3 × 600 = 180; with the through option a second line
  // appears at 420, and the upper zone moves from the foot side to the head.
  sc->SetFloat(STAIRCASE_LIFT_POSITION, 0.3);
  struct Case {
    bool through;
    size_t white;
    Vector upperOuterA, upperOuterB, closedA, closedB;
  };
  const Case cases[] = {
      {false, 9, {625, 300, -500}, {-625, 300, -500}, {125, 300, 600}, {-125, 300, 600}},
      {true, 10, {625, 300, 1100}, {-625, 300, 1100}, {125, 300, 0}, {-125, 300, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.through);
    sc->SetBool(STAIRCASE_LIFT_OPTION, c.through);
    hostlayer::Viewport vp;
    Draw(vp);
    EXPECT_EQ(Lines(vp, kWhite).size(), c.white);
    EXPECT_EQ(Lines(vp, kLilac).size(), 10u);
    EXPECT_TRUE(HasLine(vp, c.upperOuterA, c.upperOuterB));
    EXPECT_TRUE(HasLine(vp, c.closedA, c.closedB));
    EXPECT_TRUE(HasLine(vp, Vector(125, 0, 180), Vector(-125, 0, 180)));  // the stop line
    EXPECT_EQ(HasLine(vp, Vector(125, 300, 420), Vector(-125, 300, 420)), c.through);
  }
}

TEST_F(StaircaseDrawTest, AnUnknownModeDrawsZonesAndSidesOnly) {
  sc->SetInt32(STAIRCASE_MODE, 3);
  hostlayer::Viewport vp;
  Draw(vp);
  EXPECT_EQ(Lines(vp, kWhite).size(), 12u);
  EXPECT_TRUE(Lines(vp, kLilac).empty());
}

TEST_F(StaircaseDrawTest, DisabledOrAnotherPassStoresTheStepSizeButDrawsNothing) {
  struct Case {
    const char* what;
    bool enabled;
    DRAWPASS pass;
  };
  // The step size is primed with stale values 25 and 20, so the checks show that each call
  // rewrites it before drawing nothing.
  for (const Case& c : {Case{"disabled", false, DRAWPASS_OBJECT}, Case{"handles pass", true, DRAWPASS_HANDLES},
                        Case{"box pass", true, DRAWPASS_BOX}}) {
    SCOPED_TRACE(c.what);
    sc->SetBool(STAIRCASE_ENABLED, c.enabled);
    sc->SetFloat(STAIRCASE_STEP_DEPTH, 25);
    sc->SetFloat(STAIRCASE_STEP_HEIGHT, 20);
    hostlayer::Viewport vp;
    hostlayer::ObjectDrawHelp help(stair);
    EXPECT_EQ(Plugin(stair)->Draw(stair, c.pass, &vp, &help), DRAWRESULT_OK);
    EXPECT_TRUE(vp.Calls().empty());
    EXPECT_EQ(sc->GetFloat(STAIRCASE_STEP_DEPTH), 60.0);
    EXPECT_EQ(sc->GetFloat(STAIRCASE_STEP_HEIGHT), 300.0 / 11.0);
  }
}

}  // namespace
