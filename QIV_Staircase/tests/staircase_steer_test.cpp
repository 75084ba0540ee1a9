// Steering on stairs and on a moving staircase: the zones, the approach (lane, speed, climb
// arming on the gait phase), the flight, the leaving (the step target released), and the two
// rig lists.
#include <cmath>
#include <limits>

#include "staircase_support.h"

namespace {

using namespace stairtest;
using iktest::ExpectVectorNear;

// A rig at `at` facing `heading`, in gait phase `phase` with climb `before`, after one
// evaluation has its climb at `after`.
struct ClimbCase {
  const char* what;
  Vector at, heading;
  Float phase, before, after;
};

// Fixture for stairs and the moving staircase. Its helpers place a single rig with a gait phase
// and a climb, and the tests read what one evaluation wrote into that rig.
class StairSteerTest : public StaircaseTest {
 protected:
  void SetUp() override {
    StaircaseTest::SetUp();
    Draw();  // as in a viewport; the flight steps 60 deep and 300/11 high, drawn or not
  }
  // A rig that waits for the arming: near the foot edge, stride (4, 18, 80).
  BaseContainer& RigAtFootEdge(Float phase) {
    // At z = −50 the rig is 50 before the foot edge at z = 0, close enough for a phase window to
    // arm the climb. OnlyTheTwoPhaseWindowsArmTheClimb checks this phase by phase.
    BaseContainer& rig = Alone(Vector(0, 0, -50), kTowardPlusZ);
    rig.SetFloat(HIPHANDLE_PHASE, phase);
    return rig;
  }
  // Runs exactly one evaluation, so each expected climb is a single step from the one given.
  BaseContainer& StepOnce(const ClimbCase& c) {
    BaseContainer& rig = Alone(c.at, c.heading);
    rig.SetFloat(HIPHANDLE_PHASE, c.phase);
    rig.SetFloat(HIPHANDLE_CLIMB, c.before);
    Run();
    return rig;
  }
};

// Beyond half the approach depth (z = −400) the rig is slowed to 0.8 and its climb is reset to 0.
// Its step target drops back to the stride (4, 18, 80), and the step size is written as (0,
// 300/11, 60).
TEST_F(StairSteerTest, OuterHalfOfTheApproachSlowsTheRigAndResetsItsClimb) {
  BaseContainer& rig = AddRig(Vector(0, 0, -400), kTowardPlusZ);
  rig.SetFloat(HIPHANDLE_CLIMB, 0.5);
  rig.SetBool(HIPHANDLE_STEP_TARGET_ON, true);
  rig.SetVector(HIPHANDLE_STEP_TARGET, Vector(1, 2, 3));
  EXPECT_EQ(Run(), EXECUTIONRESULT_OK);
  EXPECT_TRUE(rig.GetBool(HIPHANDLE_SPEED_OVERRIDE_ON));
  EXPECT_DOUBLE_EQ(rig.GetFloat(HIPHANDLE_SPEED_OVERRIDE), 0.8);
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_CLIMB), 0.0);
  EXPECT_FALSE(rig.GetBool(HIPHANDLE_STEP_TARGET_ON));
  EXPECT_EQ(rig.GetVector(HIPHANDLE_STEP_TARGET), Vector(4, 18, 80));
  EXPECT_EQ(rig.GetVector(HIPHANDLE_STAIR_STEP), Vector(0, kStepHeight, 60));
}

// With a fixed lane, the rig at (100, 40, −300) is turned toward its lane. It is also lowered 80 %
// of the way to the floor: 40 + 0.8 × (0 − 40) = 8.
TEST_F(StairSteerTest, ApproachTurnsTheRigTowardItsLaneAndLeadsItOntoTheLevel) {
  sc->SetBool(STAIRCASE_RANDOM_LANE, false);
  BaseContainer& rig = AddRig(Vector(100, 40, -300), kTowardPlusZ, 0.0);
  Run();
  EXPECT_DOUBLE_EQ(rig.GetFloat(HIPHANDLE_SPEED_OVERRIDE), 0.4);
  const Matrix m = rig.GetMatrix(HIPHANDLE_BASE_MATRIX);
  ExpectVectorNear(m.v3, Vector(0.58124, 0, -0.81373), 1e-5);
  ExpectVectorNear(m.v2, Vector(0, 1, 0), 1e-12);
  EXPECT_EQ(m.off, Vector(100, 40 + 0.8 * (0 - 40), -300));  // 80 % of the way onto the floor
}

// In the staircase frame the lane's x is 0.35 × 250 = 87.5 at lane 1.0 and 0 at lane 0.5. With a
// random lane the noise picks the lane: noise 0 gives 87.5 and noise 1 gives the centre line.
TEST_F(StairSteerTest, TheLaneOfARigComesFromNoiseOrTheFixedLane) {
  sc->SetFloat(STAIRCASE_APPROACH, 1000);  // deep enough that the target lies far ahead
  struct Case {
    const char* what;
    bool random;
    Float noise, lane;
    Float x;  // of the lane in the staircase's frame
  };
  const Case cases[] = {
      {"fixed lane on the centre line", false, 0.3, 0.5, 0},
      {"fixed lane at the side", false, 0.3, 1.0, 0.35 * 250},
      {"random lane, noise 0", true, 0.0, 0.5, 0.35 * 250},
      {"random lane, noise 1", true, 1.0, 0.5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The noise hook returns the case's value for every point, so the random lane depends only on
    // c.noise.
    hostlayer::hooks::SetNoise([noise = c.noise](const Vector&, Float, Float, Bool) { return noise; });
    sc->SetBool(STAIRCASE_RANDOM_LANE, c.random);
    sc->SetFloat(STAIRCASE_LANE, c.lane);
    // Close in (a = 0) the target lies 0.1 A beyond the entry: a rig straight before it
    // faces it along (x, 0, 100 + 50).
    BaseContainer& rig = Alone(Vector(0, 0, -50), kTowardPlusZ);
    Run();
    // v3 points against the way the rig walks, so facing the target along (x, 0, 150) gives v3 =
    // −(x, 0, 150), normalised.
    ExpectVectorNear(rig.GetMatrix(HIPHANDLE_BASE_MATRIX).v3, Normalize(Vector(-c.x, 0, -150)), 1e-12);
  }
}

// At phase 0.42 the first run arms the step target at (4, 18, 30), starts the climb at 0.25 and
// holds the override at 0.5. After that, outside the window (phase 0.5), the started climb goes on
// by 0.25 per evaluation.
TEST_F(StairSteerTest, ClimbStartsInAPhaseWindowThenRunsToOneAndReleasesTheStepTarget) {
  BaseContainer& rig = RigAtFootEdge(0.42);
  Run();
  EXPECT_TRUE(rig.GetBool(HIPHANDLE_STEP_TARGET_ON));
  EXPECT_EQ(rig.GetVector(HIPHANDLE_STEP_TARGET), Vector(4, 18, 30));
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_CLIMB), 0.25);
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_SPEED_OVERRIDE), 0.5);
  rig.SetFloat(HIPHANDLE_PHASE, 0.5);
  for (Float expected : {0.5, 0.75}) {
    Run();
    EXPECT_EQ(rig.GetFloat(HIPHANDLE_CLIMB), expected);
    EXPECT_TRUE(rig.GetBool(HIPHANDLE_STEP_TARGET_ON));
  }
  // The step that reaches 1 releases the target back to the stride.
  Run();
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_CLIMB), 1.0);
  EXPECT_FALSE(rig.GetBool(HIPHANDLE_STEP_TARGET_ON));
  EXPECT_EQ(rig.GetVector(HIPHANDLE_STEP_TARGET), Vector(4, 18, 80));
}

TEST_F(StairSteerTest, OnlyTheTwoPhaseWindowsArmTheClimb) {
  struct Case {
    Float phase;
    bool arms;
  };
  for (const Case& c : {Case{0.40, true}, Case{0.44, true}, Case{0.92, true}, Case{0.96, true}, Case{0.45, false},
                        Case{0.91, false}, Case{0.39, false}, Case{0.97, false}}) {
    SCOPED_TRACE(c.phase);
    BaseContainer& rig = RigAtFootEdge(c.phase);
    Run();
    EXPECT_EQ(rig.GetBool(HIPHANDLE_STEP_TARGET_ON), c.arms);
    EXPECT_EQ(rig.GetFloat(HIPHANDLE_CLIMB), c.arms ? 0.25 : 0.0);
  }
}

// In mode 1 no climb entry and no step target entry is created at all, and the override keeps its
// 0.5.
TEST_F(StairSteerTest, AMovingStaircaseArmsNoClimb) {
  sc->SetInt32(STAIRCASE_MODE, 1);
  BaseContainer& rig = RigAtFootEdge(0.42);
  Run();
  EXPECT_EQ(rig.GetDataPointer(HIPHANDLE_CLIMB), nullptr);
  EXPECT_EQ(rig.GetDataPointer(HIPHANDLE_STEP_TARGET_ON), nullptr);
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_SPEED_OVERRIDE), 0.5);
}

TEST_F(StairSteerTest, ArmingNeedsTheEdgeWithinReach) {
  struct Case {
    const char* what;
    Vector at, heading;
    bool target;
    Float climb;
  };
  const Case cases[] = {
      {"foot, beyond 1.75 strides", Vector(0, 0, -141), kTowardPlusZ, false, 0},
      {"foot, within strides but beyond 1.5 steps", Vector(0, 0, -100), kTowardPlusZ, true, 0},
      {"head, within a step", Vector(0, 300, 650), kTowardMinusZ, true, -0.25},
      {"head, beyond 1.5 steps", Vector(0, 300, 700), kTowardMinusZ, true, 0},
      {"head, beyond 1.75 strides", Vector(0, 300, 741), kTowardMinusZ, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BaseContainer& rig = Alone(c.at, c.heading);
    rig.SetFloat(HIPHANDLE_PHASE, 0.93);
    Run();
    EXPECT_EQ(rig.GetBool(HIPHANDLE_STEP_TARGET_ON), c.target);
    EXPECT_EQ(rig.GetFloat(HIPHANDLE_CLIMB), c.climb);
  }
  // The same head position, added through AddRig, so the step target written there can be read.
  BaseContainer& head = AddRig(Vector(0, 300, 650), kTowardMinusZ);
  head.SetFloat(HIPHANDLE_PHASE, 0.93);
  Run();
  EXPECT_EQ(head.GetVector(HIPHANDLE_STEP_TARGET), Vector(4, 18, 40));  // 10 short of the edge
}

// In an approach each step moves the climb by 0.25 toward the zone's level: up at the foot, down
// at the head. In a window, a climb against that direction is pulled to 0 at the foot (−1 → 0) or
// held at the head (1 stays). Outside a window only a started move goes on, and the outer half
// resets the climb.
TEST_F(StairSteerTest, ClimbStepsInAnApproachDifferAtFootAndHead) {
  const ClimbCase cases[] = {
      {"foot, window: a descent is pulled up to 0", Vector(0, 0, -200), kTowardPlusZ, 0.42, -1, 0},
      {"foot, window: a climb goes on", Vector(0, 0, -200), kTowardPlusZ, 0.42, 0.5, 0.75},
      {"foot, outside: a started climb goes on", Vector(0, 0, -200), kTowardPlusZ, 0.6, 0.25, 0.5},
      {"foot, outside: a descent stays", Vector(0, 0, -200), kTowardPlusZ, 0.6, -0.5, -0.5},
      {"head, window: a climb stays", Vector(0, 300, 800), kTowardMinusZ, 0.42, 1, 1},
      {"head, window: a descent goes on", Vector(0, 300, 800), kTowardMinusZ, 0.42, -0.5, -0.75},
      {"head, outside: a started descent goes on", Vector(0, 300, 800), kTowardMinusZ, 0.1, -0.75, -1},
      {"outer half: the climb is reset", Vector(0, 0, -300), kTowardPlusZ, 0.42, 0.5, 0},
  };
  for (const ClimbCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(StepOnce(c).GetFloat(HIPHANDLE_CLIMB), c.after);
  }
}

// On the flight the climb is set full toward the direction faced: 1 going up, −1 going down. Near
// the other level, a window starts settling by 0.25. Outside a window a full climb is held, while
// one that has begun settling goes on.
TEST_F(StairSteerTest, OnTheFlightStairsHoldTheClimbUntilTheOtherLevelNears) {
  const ClimbCase cases[] = {
      {"going up", Vector(0, 100, 300), kTowardPlusZ, 0.6, 0.25, 1},
      {"up near the top, in a window", Vector(0, 290, 590), kTowardPlusZ, 0.42, 1, 0.75},
      {"up near the top, outside: full climb held", Vector(0, 290, 590), kTowardPlusZ, 0.6, 1, 1},
      {"up near the top, outside: settling goes on", Vector(0, 290, 590), kTowardPlusZ, 0.6, 0.5, 0.25},
      {"going down", Vector(0, 100, 300), kTowardMinusZ, 0.6, 0, -1},
      {"down near the bottom, in a window", Vector(0, 10, 10), kTowardMinusZ, 0.92, -1, -0.75},
  };
  for (const ClimbCase& c : cases) {
    SCOPED_TRACE(c.what);
    const BaseContainer& rig = StepOnce(c);
    EXPECT_EQ(rig.GetFloat(HIPHANDLE_CLIMB), c.after);
    EXPECT_EQ(rig.GetVector(HIPHANDLE_STAIR_STEP), Vector(0, kStepHeight, 60));
    // The height is left to the walk cycle here, so the base stays where it was.
    EXPECT_EQ(rig.GetMatrix(HIPHANDLE_BASE_MATRIX).off, c.at);  // the walk cycle moves it
  }
}

// Wherever the step that ends a climb falls, on the flight or beyond it, in a phase window or
// not, it puts the rig on the level it climbed to; the steps before it leave the height to
// the walk cycle (on the flight and in the windows) or blend it (beyond, outside them).
TEST_F(StairSteerTest, TheStepThatEndsAClimbPutsTheRigOnTheLevel) {
  // A climbAfter of 0 marks the step that ends the climb. yAfter is then the level reached: 300
  // above or 0 below.
  struct Case {
    const char* what;
    Vector at, heading;
    Float phase, climb;
    Float climbAfter, yAfter;
  };
  // Settling on the flight from 0.5 to 0.25 keeps y at 290, and settling at the foot in a window
  // from −0.5 to −0.25 keeps y at 8. Each step that reaches 0 lands exactly on the level, whatever
  // the phase.
  const Case cases[] = {
      {"flight, up, outside a window", Vector(0, 290, 590), kTowardPlusZ, 0.6, 0.25, 0, 300},
      {"flight, up, in a window", Vector(0, 299, 590), kTowardPlusZ, 0.42, 0.25, 0, 300},
      {"flight, up, a step before the end", Vector(0, 290, 590), kTowardPlusZ, 0.6, 0.5, 0.25, 290},
      {"flight, down, in a window", Vector(0, 10, 10), kTowardMinusZ, 0.92, -0.25, 0, 0},
      {"flight, down, outside a window", Vector(0, 3, 10), kTowardMinusZ, 0.1, -0.25, 0, 0},
      {"head, in a window", Vector(0, 296, 690), kTowardPlusZ, 0.95, 0.25, 0, 300},
      {"head, outside a window", Vector(0, 296, 690), kTowardPlusZ, 0.2, 0.25, 0, 300},
      {"foot, in a window", Vector(0, 8, -90), kTowardMinusZ, 0.42, -0.25, 0, 0},
      {"foot, in a window, a step before the end", Vector(0, 8, -90), kTowardMinusZ, 0.42, -0.5, -0.25, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BaseContainer& rig = Alone(c.at, c.heading);
    rig.SetFloat(HIPHANDLE_PHASE, c.phase);
    rig.SetFloat(HIPHANDLE_CLIMB, c.climb);
    Run();
    EXPECT_EQ(rig.GetFloat(HIPHANDLE_CLIMB), c.climbAfter);
    const Vector at = rig.GetMatrix(HIPHANDLE_BASE_MATRIX).off;
    EXPECT_EQ(at.y, c.yAfter);
    // Only the height may change; x and z stay as given.
    EXPECT_EQ(Vector(at.x, 0, at.z), Vector(c.at.x, 0, c.at.z));
  }
  // A staircase standing higher and turned: its upper level lies at its own height plus H.
  stair->SetMl(Matrix(Vector(10, 50, 30), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0)));
  BaseContainer& rig = Alone(stair->GetMg() * Vector(0, 290, 590), Vector(-1, 0, 0));
  rig.SetFloat(HIPHANDLE_PHASE, 0.6);
  rig.SetFloat(HIPHANDLE_CLIMB, 0.25);
  Run();
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_CLIMB), 0.0);
  // The turned staircase stands at height 50, so its upper level is 50 + 300 = 350. The rig starts
  // from local (0, 290, 590), which is world height 340.
  EXPECT_EQ(rig.GetMatrix(HIPHANDLE_BASE_MATRIX).off.y, 350.0);
}

// The step size comes from the staircase's size as it is now, by the drawing's formula: a
// draw is not needed, and an edit counts at once.
TEST_F(StairSteerTest, TheStepSizeComesFromTheStaircasesSizeWithoutADraw) {
  // NaN and infinity are fed into the size parameters to check the fallbacks in the table below.
  const Float nan = std::numeric_limits<Float>::quiet_NaN(), inf = std::numeric_limits<Float>::infinity();
  struct Case {
    const char* what;
    Int32 mode;
    Int32 id;  // the size edited after the draw
    Float value;
    Vector step;
  };
  // The expected steps follow from height = H / (count + 1) and depth = run / count. With 10 steps
  // and a 600 run this gives 300/11 and 60, and four steps give 300/5 = 60 and 600/4 = 150. A NaN
  // count acts as 100: 300/101 and 600/100 = 6. In mode 1 both landings come off the run: (600 − 2
  // × 100)/10 = 40. A zero, infinite or NaN size, or landings longer than half the run, give 1.
  const Case cases[] = {
      {"as drawn", 0, STAIRCASE_HEIGHT, 300, {0, kStepHeight, 60}},
      {"height edited", 0, STAIRCASE_HEIGHT, 200, {0, 200.0 / 11, 60}},
      {"run edited", 0, STAIRCASE_LENGTH, 300, {0, kStepHeight, 30}},
      {"four steps", 0, STAIRCASE_STEP_COUNT, 4, {0, 60, 150}},
      {"a NaN count divides as an infinite one", 0, STAIRCASE_STEP_COUNT, nan, {0, 300.0 / 101, 6}},
      {"moving staircase: the landings come off the run", 1, STAIRCASE_LANDING, 100, {0, kStepHeight, 40}},
      {"no height: taken as 1", 0, STAIRCASE_HEIGHT, 0, {0, 1, 60}},
      {"no run: taken as 1", 0, STAIRCASE_LENGTH, 0, {0, kStepHeight, 1}},
      {"landings longer than half the run: taken as 1", 1, STAIRCASE_LANDING, 400, {0, kStepHeight, 1}},
      {"a NaN landing: taken as 1", 1, STAIRCASE_LANDING, nan, {0, kStepHeight, 1}},
      {"an infinite height: taken as 1", 0, STAIRCASE_HEIGHT, inf, {0, 1, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The container is restored after each case, so only one size differs at a time.
    BaseContainer saved = *sc;
    sc->SetInt32(STAIRCASE_MODE, c.mode);
    sc->SetFloat(c.id, c.value);
    sc->SetFloat(STAIRCASE_STEP_DEPTH, 25);  // what a staircase never drawn holds
    sc->SetFloat(STAIRCASE_STEP_HEIGHT, 20);
    // The outer half of an approach writes the step.
    const BaseContainer& rig = StepOnce({"outer half", Vector(0, 0, -300), kTowardPlusZ, 0.6, 0, 0});
    // The written step must match the current size, not the stale 25 and 20 stored above.
    EXPECT_EQ(rig.GetVector(HIPHANDLE_STAIR_STEP), c.step);
    *sc = saved;
  }
}

// On the flight, v3 keeps 0.9 of itself and takes 0.1 of (0, 0, −1), the v3 of a rig facing up the
// run, before normalising.
TEST_F(StairSteerTest, OnTheFlightTheHeadingIsDrawnTowardTheRun) {
  BaseContainer& rig = AddRig(Vector(0, 100, 300), Vector(1, 0, -1));
  Run();
  const Vector w = Normalize(Vector(1, 0, -1)) * 0.9 + Vector(0, 0, -0.1);
  ExpectVectorNear(rig.GetMatrix(HIPHANDLE_BASE_MATRIX).v3, Normalize(w), 1e-12);
}

// On the incline the rig is carried 2 × speed along z and 1.5 × speed up, and its override is set
// to 0. On a landing it is carried along only, is put on the landing's level (0 or 300) and gets
// the case's override.
TEST_F(StairSteerTest, MovingStaircaseCarriesRigsFacingItsTravel) {
  sc->SetInt32(STAIRCASE_MODE, 1);
  Draw();
  struct Case {
    const char* what;
    Float speed;
    Vector at, heading;
    Vector carriedTo;
    Float override;
  };
  const Case cases[] = {
      {"incline, up", 1, Vector(0, 150, 300), kTowardPlusZ, Vector(0, 151.5, 302), 0},
      {"bottom landing, up", 1, Vector(0, 3, 50), kTowardPlusZ, Vector(0, 0, 52), 0.25},
      {"top landing, up", 1, Vector(0, 297, 575), kTowardPlusZ, Vector(0, 300, 577), 0.375},
      {"incline, down", -1, Vector(0, 150, 300), kTowardMinusZ, Vector(0, 148.5, 298), 0},
      {"bottom landing, down", -2, Vector(0, 1, 40), kTowardMinusZ, Vector(0, 0, 36), 0.3},
      {"up, whichever way the rig faces sideways", 1, Vector(0, 150, 300), Vector(1, 0, -0.2),
       Vector(0, 151.5, 302), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sc->SetFloat(STAIRCASE_SPEED, c.speed);
    BaseContainer& rig = Alone(c.at, c.heading);
    rig.SetFloat(HIPHANDLE_SPEED_OVERRIDE, 0.7);
    Run();
    ExpectVectorNear(rig.GetMatrix(HIPHANDLE_BASE_MATRIX).off, c.carriedTo, 1e-12);
    EXPECT_DOUBLE_EQ(rig.GetFloat(HIPHANDLE_SPEED_OVERRIDE), c.override);
    // Mode 1 never creates a climb entry.
    EXPECT_EQ(rig.GetDataPointer(HIPHANDLE_CLIMB), nullptr);
  }
}

// With landings of 400 over a 600 run, both landings cover z = 300. Travelling up, the rig is put
// on the bottom landing (y 0); travelling down, on the top one (y 300). Either way it is carried 2
// × speed along z.
TEST_F(StairSteerTest, WhereTheLandingsOverlapUpTakesTheBottomOneAndDownTheTopOne) {
  sc->SetInt32(STAIRCASE_MODE, 1);
  sc->SetFloat(STAIRCASE_LANDING, 400);
  struct Case {
    Float speed;
    Vector heading;
    Float y;  // the level of the landing taken
  };
  for (const Case& c : {Case{1, kTowardPlusZ, 0}, Case{-1, kTowardMinusZ, 300}}) {
    SCOPED_TRACE(c.speed);
    sc->SetFloat(STAIRCASE_SPEED, c.speed);
    BaseContainer& rig = Alone(Vector(0, 150, 300), c.heading);
    Run();
    EXPECT_EQ(rig.GetMatrix(HIPHANDLE_BASE_MATRIX).off, Vector(0, c.y, 300 + 2 * c.speed));
    EXPECT_EQ(rig.GetFloat(HIPHANDLE_SPEED_OVERRIDE), 0.125);
  }
}

// A rig facing −z on a staircase running up is turned but not carried. Its v3 z moves a tenth of
// the way from 1 toward −1, 1 + 0.1 × (−1 − 1) = 0.8, and its override stays 0.7.
TEST_F(StairSteerTest, MovingStaircaseOnlyTurnsARigFacingAgainstItsTravel) {
  sc->SetInt32(STAIRCASE_MODE, 1);
  BaseContainer& rig = AddRig(Vector(0, 150, 300), kTowardMinusZ);
  rig.SetFloat(HIPHANDLE_SPEED_OVERRIDE, 0.7);
  Run();
  const Matrix m = rig.GetMatrix(HIPHANDLE_BASE_MATRIX);
  EXPECT_EQ(m.off, Vector(0, 150, 300));
  ExpectVectorNear(m.v3, Normalize(Vector(-0.25, 0, 1 + 0.1 * (-1 - 1))), 1e-12);
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_SPEED_OVERRIDE), 0.7);
}

// For each case the rig's entry count and matrix must be unchanged, so no key may be written at
// all.
TEST_F(StairSteerTest, NothingIsWrittenForARigOutsideTheZonesOrWithoutDirection) {
  struct Case {
    const char* what;
    Int32 mode;
    Float speed;
    Vector at, heading;
  };
  // The flight is 250 wide, so x = 126 is beside it. Heights just above 300 or just below 0 lie
  // off both levels. Facing across, standing still and an unknown mode also leave the rig alone.
  const Case cases[] = {
      {"before the foot zone", 0, 1, Vector(0, 0, -501), kTowardPlusZ},
      {"beyond the head zone", 0, 1, Vector(0, 300, 1101), kTowardMinusZ},
      {"above the upper level", 0, 1, Vector(0, 301, 300), kTowardPlusZ},
      {"below the lower level", 0, 1, Vector(0, -1, 300), kTowardPlusZ},
      {"beside the flight", 0, 1, Vector(126, 100, 300), kTowardPlusZ},
      {"beside the foot funnel", 0, 1, Vector(350, 0, -100), kTowardPlusZ},
      {"on the flight facing across", 0, 1, Vector(0, 100, 300), Vector(1, 0, 0)},
      {"moving staircase standing still", 1, 0, Vector(0, 100, 300), kTowardPlusZ},
      {"moving staircase, facing across", 1, 1, Vector(0, 100, 300), Vector(1, 0, 0)},
      {"an unknown mode on the flight", 3, 1, Vector(0, 100, 300), kTowardPlusZ},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sc->SetInt32(STAIRCASE_MODE, c.mode);
    sc->SetFloat(STAIRCASE_SPEED, c.speed);
    BaseContainer& rig = Alone(c.at, c.heading);
    const Int32 before = rig.GetCount();
    const Matrix m = rig.GetMatrix(HIPHANDLE_BASE_MATRIX);
    Run();
    EXPECT_EQ(rig.GetCount(), before);
    EXPECT_EQ(rig.GetMatrix(HIPHANDLE_BASE_MATRIX), m);
  }
}

// With A = 250 the foot zone widens with distance. A point 0.7 A aside is inside the zone at 0.8 A
// out but outside it at 0.2 A out.
TEST_F(StairSteerTest, ZonesMeetAtTheEntryLinesAndTheFootZoneIsAFunnel) {
  sc->SetFloat(STAIRCASE_APPROACH, 250);  // as wide as the flight
  struct Case {
    const char* what;
    Vector at;
    bool approached;  // the foot's or head's approach took the rig's speed
  };
  const Case cases[] = {
      {"on the foot line", Vector(0, 0, 0), true},
      {"on the head line", Vector(0, 300, 600), true},
      {"0.8 A out, 0.7 A aside", Vector(175, 0, -200), true},
      {"0.2 A out, 0.7 A aside", Vector(175, 0, -50), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rigs with z > 0 face −z, toward the head line from beyond it; the rest face +z.
    BaseContainer& rig = Alone(c.at, c.at.z > 0 ? kTowardMinusZ : kTowardPlusZ);
    Run();
    EXPECT_EQ(rig.GetBool(HIPHANDLE_SPEED_OVERRIDE_ON), c.approached);
  }
}

// A rig walking away settles its climb by 0.25 toward 0. Outside a window its height is blended: 8
// × 0.25 = 2 at the foot, and 300 − 4 × 0.5 = 298 at the head. Above the settling height (21) both
// climb and height are kept. The override is 0.6 near the edge and grows with distance (0.92 at z
// = −378). Once it would pass 95 % (z = −410), it is handed back as 1 with its switch off.
TEST_F(StairSteerTest, LeavingSettlesTheClimbOntoTheLevelAndHandsTheSpeedBack) {
  struct Case {
    const char* what;
    Vector at, heading;
    Float phase, climb;
    Float climbAfter;
    Float yAfter;  // the base height after the evaluation
    Float override;
    bool switchOn;
  };
  const Case cases[] = {
      {"foot, outside a window: height blended", Vector(0, 8, -90), kTowardMinusZ, 0.6, -0.5, -0.25, 2, 0.6, true},
      {"foot, in a window: height kept", Vector(0, 8, -90), kTowardMinusZ, 0.42, -0.5, -0.25, 8, 0.6, true},
      {"foot, above the settling height", Vector(0, 21, -90), kTowardMinusZ, 0.6, -0.5, -0.5, 21, 0.6, true},
      {"head, outside a window", Vector(0, 296, 690), kTowardPlusZ, 0.2, 0.75, 0.5, 298, 0.6, true},
      {"head, in a window: the climb ends on the level", Vector(0, 296, 690), kTowardPlusZ, 0.95, 0.25, 0, 300, 0.6,
       true},
      {"foot, at 92 % of the speed: still held", Vector(0, 0, -378), kTowardMinusZ, 0.6, 0, 0, 0, 0.92, true},
      {"foot, at 95.6 % of the speed: handed back", Vector(0, 0, -410), kTowardMinusZ, 0.6, 0, 0, 0, 1, false},
      {"foot, far out: speed handed back", Vector(0, 0, -450), kTowardMinusZ, 0.6, 0, 0, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BaseContainer& rig = Alone(c.at, c.heading);
    rig.SetFloat(HIPHANDLE_PHASE, c.phase);
    rig.SetFloat(HIPHANDLE_CLIMB, c.climb);
    rig.SetFloat(HIPHANDLE_SPEED_OVERRIDE, 0.5);
    rig.SetBool(HIPHANDLE_SPEED_OVERRIDE_ON, true);
    rig.SetBool(HIPHANDLE_CLIMB_SLOWDOWN, true);
    Run();
    EXPECT_EQ(rig.GetFloat(HIPHANDLE_CLIMB), c.climbAfter);
    EXPECT_DOUBLE_EQ(rig.GetMatrix(HIPHANDLE_BASE_MATRIX).off.y, c.yAfter);
    EXPECT_NEAR(rig.GetFloat(HIPHANDLE_SPEED_OVERRIDE), c.override, 1e-12);
    EXPECT_EQ(rig.GetBool(HIPHANDLE_SPEED_OVERRIDE_ON), c.switchOn);
    // Every case clears the climb slowdown flag.
    EXPECT_FALSE(rig.GetBool(HIPHANDLE_CLIMB_SLOWDOWN));
  }
}

// A step target armed before the foot is released to the stride (4, 18, 80) once the rig has left
// the flight, in either mode and either direction. It is kept while the rig approaches the foot or
// is on the flight.
TEST_F(StairSteerTest, TheStepTargetIsReleasedOnceTheRigHasLeftTheFlight) {
  const Vector armed(4, 18, 69);  // armed 89 before the foot
  struct Case {
    const char* what;
    Int32 mode;
    Float speed;  // of the moving staircase
    Vector at, heading;
    Float climb;
    bool released;
  };
  const Case cases[] = {
      {"stairs up, on the head line with the climb still full", 0, 1, Vector(0, 300, 600), kTowardPlusZ, 1, true},
      {"stairs up, beyond the head", 0, 1, Vector(0, 300, 700), kTowardPlusZ, 0, true},
      {"stairs down, beyond the foot", 0, 1, Vector(0, 5, -40), kTowardMinusZ, -0.5, true},
      {"moving staircase up, off the top", 1, 1, Vector(0, 300, 650), kTowardPlusZ, 0, true},
      {"moving staircase down, off the bottom", 1, -1, Vector(0, 0, -50), kTowardMinusZ, 0, true},
      {"stairs up, approaching the foot: kept", 0, 1, Vector(0, 0, -50), kTowardPlusZ, 0.25, false},
      {"stairs up, on the flight: kept", 0, 1, Vector(0, 100, 300), kTowardPlusZ, 1, false},
      {"stairs down, on the flight: kept", 0, 1, Vector(0, 100, 300), kTowardMinusZ, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sc->SetInt32(STAIRCASE_MODE, c.mode);
    sc->SetFloat(STAIRCASE_SPEED, c.speed);
    BaseContainer& rig = Alone(c.at, c.heading);
    rig.SetFloat(HIPHANDLE_PHASE, 0.6);
    rig.SetFloat(HIPHANDLE_CLIMB, c.climb);
    rig.SetBool(HIPHANDLE_STEP_TARGET_ON, true);
    rig.SetVector(HIPHANDLE_STEP_TARGET, armed);
    Run();
    EXPECT_EQ(rig.GetBool(HIPHANDLE_STEP_TARGET_ON), !c.released);
    EXPECT_EQ(rig.GetVector(HIPHANDLE_STEP_TARGET), c.released ? Vector(4, 18, 80) : armed);
  }
}

// With an approach of depth 0, rigs on the foot line and the head line keep finite matrices, and
// their override reads 0.7. The coming rig has its override switched on; the one going off the
// head has it switched off.
TEST_F(StairSteerTest, ZoneOfNoDepthWritesNoNaN) {
  sc->SetFloat(STAIRCASE_APPROACH, 0);
  BaseContainer& coming = AddRig(Vector(0, 0, 0), kTowardPlusZ, 0.7);
  BaseContainer& going = AddRig(Vector(0, 300, 600), kTowardPlusZ, 0.7);
  going.SetFloat(HIPHANDLE_SPEED_OVERRIDE, 0.2);
  Run();
  for (BaseContainer* rig : {&coming, &going}) {
    const Matrix m = rig->GetMatrix(HIPHANDLE_BASE_MATRIX);
    for (const Vector& v : {m.off, m.v1, m.v2, m.v3})
      EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_EQ(rig->GetFloat(HIPHANDLE_SPEED_OVERRIDE), 0.7);
  }
  EXPECT_TRUE(coming.GetBool(HIPHANDLE_SPEED_OVERRIDE_ON));
  EXPECT_FALSE(going.GetBool(HIPHANDLE_SPEED_OVERRIDE_ON));
}

// A disabled staircase adds or changes no entry of the rig, even in an arming window.
TEST_F(StairSteerTest, DisabledStaircaseWritesNothing) {
  sc->SetBool(STAIRCASE_ENABLED, false);
  BaseContainer& rig = RigAtFootEdge(0.42);
  const Int32 before = rig.GetCount();
  EXPECT_EQ(Run(), EXECUTIONRESULT_OK);
  EXPECT_EQ(rig.GetCount(), before);
}

// The lent list's rig is steered by this staircase even though the lender is disabled and sits at
// x = 1000. Placed at the same spot as the own rig, it must end with the same matrix.
TEST_F(StairSteerTest, ALentListIsSteeredWithThisStaircasesParametersAndLanes) {
  BaseObject* lender = Add(kStaircaseType);
  lender->GetDataInstance()->SetBool(STAIRCASE_ENABLED, false);  // a disabled lender still lends
  lender->SetMl(Matrix(Vector(1000, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  sc->SetLink(MOTION_SHARED_LIST, lender);
  BaseContainer& own = AddRig(Vector(0, 0, -300), kTowardPlusZ);
  BaseContainer& lent = AddRig(Vector(0, 0, -300), kTowardPlusZ, 1.0, lender);
  Run();
  EXPECT_TRUE(lent.GetBool(HIPHANDLE_SPEED_OVERRIDE_ON));
  // Both are the first of their list: the same noise point, the same lane, the same turn.
  EXPECT_EQ(lent.GetMatrix(HIPHANDLE_BASE_MATRIX), own.GetMatrix(HIPHANDLE_BASE_MATRIX));
}

// Seed 2 and the rig's list index pick the noise point: the second rig's point is the first's plus
// (2, −2, 1). Each rig draws noise once, with time 0, five octaves and absolute values.
TEST_F(StairSteerTest, TheNoisePointOfARigDependsOnItsIndexAndTheSeed) {
  std::vector<Vector> points;
  hostlayer::hooks::SetNoise([&](const Vector& p, Float t, Float octaves, Bool absolute) {
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(octaves, 5.0);
    EXPECT_TRUE(absolute);
    points.push_back(p);
    return 0.5;
  });
  sc->SetFloat(STAIRCASE_SEED, 2);
  AddRig(Vector(0, 0, -3000), kTowardPlusZ);  // out of every zone: noise is drawn all the same
  AddRig(Vector(0, 0, -300), kTowardPlusZ);
  Run();
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0], Vector(235.9, 84.1, 0));
  EXPECT_EQ(points[1], Vector(235.9 + 2.0, 84.1 - 2.0, 1));
}

// The same rig entered twice in the list is stepped twice in one evaluation, so its climb goes
// 0.25 → 0.5 → 0.75.
TEST_F(StairSteerTest, ARigListedTwiceIsSteppedTwice) {
  BaseContainer& rig = RigAtFootEdge(0.5);
  rig.SetFloat(HIPHANDLE_CLIMB, 0.25);
  // The first object is the staircase, so the second is the rig's node.
  BaseObject* node = doc->GetFirstObject()->GetNext();
  ASSERT_EQ(node->GetDataInstance(), &rig);
  List(stair, node);
  Run();
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_CLIMB), 0.75);
}

}  // namespace
