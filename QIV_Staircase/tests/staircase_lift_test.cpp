// The lift: the platform, rigs led to the shaft and waiting for the lift, stopping in it,
// riding with it and leaving it at the other level.
#include <cmath>

#include "staircase_support.h"

namespace {

using namespace stairtest;
using iktest::ExpectVectorNear;

// Tests compare STAIRCASE_LIFT_LEVEL with this value to tell whether an evaluation noted where the
// lift stands. SetUp and several cases reset the level to it, so only the evaluation under test
// can have written a level.
constexpr Float kUnset = -1;  // a lift level no evaluation writes

// Fixture for lift mode. Each test sends the lift to a level with Lift, places rigs whose speed
// override it reads back, and runs evaluations through the StaircaseTest base.
class LiftTest : public StaircaseTest {
 protected:
  void SetUp() override {
    StaircaseTest::SetUp();
    // Mode 2 is the lift. PlatformMovesOnlyWhileEnabledInLiftMode shows that mode 1 leaves the
    // platform where it is.
    sc->SetInt32(STAIRCASE_MODE, 2);
    sc->SetFloat(STAIRCASE_LIFT_LEVEL, kUnset);
  }
  // Sets where the lift is sent, as a fraction of the staircase height (0 lower level, 1 upper),
  // and whether it is a through lift, whose far side is an entry of its own. Tests call it before
  // Run, and again between runs to move the lift.
  void Lift(Float level, bool through = false) {
    sc->SetFloat(STAIRCASE_LIFT_TARGET, level);
    sc->SetBool(STAIRCASE_LIFT_OPTION, through);
  }
  // Gives the rig from Alone a starting speed override, because the waiting, braking and leaving
  // tests read how one evaluation changes it.
  BaseContainer& Waiting(const Vector& at, const Vector& heading, Float override) {
    BaseContainer& rig = Alone(at, heading);
    rig.SetFloat(HIPHANDLE_SPEED_OVERRIDE, override);
    return rig;
  }
};

// With the staircase turned and moved, the platform and a rig in the shaft both take the world
// height 20 + 0.5 × 300 = 170. The platform sits at local (0, 150, 300), which the turned frame
// maps to (310, 170, 30).
TEST_F(LiftTest, PlatformAndRidingRigsStandAtTheLiftsLevel) {
  stair->SetMl(Matrix(Vector(10, 20, 30), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0)));
  BaseObject* platform = Add(Onull);
  sc->SetLink(STAIRCASE_LIFT_PLATFORM, platform);
  Lift(0.5);
  // In the shaft, 100 before the stop, anywhere across (the shaft has no width limit).
  BaseContainer& rig = AddRig(stair->GetMg() * Vector(900, 10, 200), Vector(-1, 0, 0));
  Run();
  EXPECT_EQ(platform->GetMg(), Matrix(Vector(310, 170, 30), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0)));
  const Vector at = rig.GetMatrix(HIPHANDLE_BASE_MATRIX).off;
  // The rig's local (900, 10, 200) maps to world (210, 30, −870). Only the height changes, to 170,
  // so the rig is not pulled toward the middle of the shaft.
  EXPECT_EQ(at, Vector(210, 170, -870));
}

TEST_F(LiftTest, PlatformMovesOnlyWhileEnabledInLiftMode) {
  BaseObject* platform = Add(Onull);
  sc->SetLink(STAIRCASE_LIFT_PLATFORM, platform);
  Lift(1);
  // Each lambda switches off one condition in turn: first the staircase is disabled, then mode 1
  // is set. The copy restores the container before the next one.
  for (auto set : {+[](BaseContainer& bc) { bc.SetBool(STAIRCASE_ENABLED, false); },
                   +[](BaseContainer& bc) { bc.SetInt32(STAIRCASE_MODE, 1); }}) {
    BaseContainer copy = *sc;
    set(*sc);
    Run();
    // Matrix() is the platform's untouched matrix, so neither condition may move the platform.
    EXPECT_EQ(platform->GetMg(), Matrix());
    *sc = copy;
  }
  Run();
  // Back in enabled lift mode with target 1, the platform stands at local (0, 300, 300), the upper
  // level.
  EXPECT_EQ(platform->GetMg().off, Vector(0, 300, 300));
}

TEST_F(LiftTest, AWaitingRigSlowsDownUntilTheLiftStandsAtItsLevel) {
  Lift(0.5);
  BaseContainer& rig = Waiting(Vector(0, 0, -100), kTowardPlusZ, 0.5);
  for (Float expected : {0.45, 0.4, 0.35}) {
    Run();
    EXPECT_NEAR(rig.GetFloat(HIPHANDLE_SPEED_OVERRIDE), expected, 1e-12);
    EXPECT_TRUE(rig.GetBool(HIPHANDLE_SPEED_OVERRIDE_ON));
    EXPECT_EQ(sc->GetFloat(STAIRCASE_LIFT_LEVEL), kUnset);
  }
  Lift(0);
  Run();
  EXPECT_NEAR(rig.GetFloat(HIPHANDLE_SPEED_OVERRIDE), 0.4, 1e-12);
  EXPECT_EQ(sc->GetFloat(STAIRCASE_LIFT_LEVEL), 0.0);
}

TEST_F(LiftTest, InTheInnerHalfEachLevelWaitsForItsOwnStop) {
  struct Case {
    const char* what;
    bool through;
    Vector at, heading;
    Float level, override;
    Float speed, noted;
  };
  // All cases sit in the inner half (z = −100 on the near side). With the lift at the rig's level,
  // the override moves 0.05 toward 0.5 (0.7 → 0.65, 0.3 → 0.35, 0.5 stays) and the level is noted.
  // With the lift elsewhere, the override drops by 0.05 and nothing is noted. A height of 150,
  // half of 300, counts as the upper level.
  const Case cases[] = {
      {"lower level, lift there, fast rig", false, Vector(0, 0, -100), kTowardPlusZ, 0, 0.7, 0.65, 0},
      {"lower level, lift there, at a walk", false, Vector(0, 0, -100), kTowardPlusZ, 0, 0.5, 0.5, 0},
      {"lower level, lift above", false, Vector(0, 0, -100), kTowardPlusZ, 1, 0.3, 0.25, kUnset},
      {"half height counts as upper, lift there", false, Vector(0, 150, -100), kTowardPlusZ, 1, 0.3, 0.35, 1},
      {"upper level, lift below", false, Vector(0, 200, -100), kTowardPlusZ, 0, 0.3, 0.25, kUnset},
      {"through lift: an upper rig at the near side keeps its speed", true, Vector(0, 200, -100), kTowardPlusZ, 1,
       0.3, 0.3, kUnset},
      {"through lift, far side, lift there", true, Vector(0, 300, 700), kTowardMinusZ, 1, 0.3, 0.35, 1},
      {"through lift, far side, lift below", true, Vector(0, 300, 700), kTowardMinusZ, 0, 0.3, 0.25, kUnset},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lift(c.level, c.through);
    // Cleared for each case, so a level noted by the previous case cannot satisfy this one's
    // expectation.
    sc->SetFloat(STAIRCASE_LIFT_LEVEL, kUnset);
    BaseContainer& rig = Waiting(c.at, c.heading, c.override);
    Run();
    EXPECT_NEAR(rig.GetFloat(HIPHANDLE_SPEED_OVERRIDE), c.speed, 1e-12);
    EXPECT_TRUE(rig.GetBool(HIPHANDLE_SPEED_OVERRIDE_ON));
    EXPECT_EQ(sc->GetFloat(STAIRCASE_LIFT_LEVEL), c.noted);
  }
}

// A rig in the outer half (z = −400) is moved 40 % of its height gap toward its entry's level,
// e.g. 200 + 0.4 × (300 − 200) = 240. It is given override 0.8, and its climb, step target and
// stair step are dropped.
TEST_F(LiftTest, TheOuterHalfLeadsTheRigOntoTheLevelOfItsEntry) {
  struct Case {
    const char* what;
    bool through;
    Vector at, heading;
    Float y;  // 40 % of the way to the entry's level
  };
  const Case cases[] = {
      {"upper rig, lift with one entry", false, Vector(0, 200, -400), kTowardPlusZ, 240},
      {"half height goes down", false, Vector(0, 150, -400), kTowardPlusZ, 90},
      {"through lift: the near side is the lower level", true, Vector(0, 200, -400), kTowardPlusZ, 120},
      {"through lift: the far side is the upper level", true, Vector(0, 100, 1000), kTowardMinusZ, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lift(0.5, c.through);
    BaseContainer& rig = Waiting(c.at, c.heading, 0.3);
    // A climb and an armed step target left over from stairs, which the lift is expected to clear.
    rig.SetFloat(HIPHANDLE_CLIMB, 0.5);
    rig.SetBool(HIPHANDLE_STEP_TARGET_ON, true);
    Run();
    EXPECT_NEAR(rig.GetMatrix(HIPHANDLE_BASE_MATRIX).off.y, c.y, 1e-12);
    EXPECT_NEAR(rig.GetFloat(HIPHANDLE_SPEED_OVERRIDE), 0.8, 1e-12);
    EXPECT_EQ(rig.GetFloat(HIPHANDLE_CLIMB), 0.0);
    EXPECT_FALSE(rig.GetBool(HIPHANDLE_STEP_TARGET_ON));
    // The step target falls back to the fixture's stride (4, 18, 80), and no stair step entry is
    // written at all.
    EXPECT_EQ(rig.GetVector(HIPHANDLE_STEP_TARGET), Vector(4, 18, 80));
    EXPECT_EQ(rig.GetDataPointer(HIPHANDLE_STAIR_STEP), nullptr);
  }
}

TEST_F(LiftTest, WalkingAwayHandsBackSpeedAndStrideAndTheFarSideBelongsOnlyToAThroughLift) {
  struct Case {
    const char* what;
    bool through;
    Vector at, heading;
    bool steered;
  };
  // Walking away, with the heading pointing out of the shaft, raises the override from 0.5 to 0.75
  // and releases the step target without moving the rig. On the far side of a lift with one entry
  // nothing is written: the override stays 0.5, the target stays on and its vector stays unset.
  const Case cases[] = {
      {"near side", false, Vector(0, 0, -225), kTowardMinusZ, true},
      {"far side, through lift", true, Vector(0, 0, 825), kTowardPlusZ, true},
      {"far side, lift with one entry", false, Vector(0, 0, 825), kTowardPlusZ, false},
      {"far side, one entry, walking toward it", false, Vector(0, 0, 700), kTowardMinusZ, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lift(0, c.through);
    BaseContainer& rig = Waiting(c.at, c.heading, 0.5);
    rig.SetBool(HIPHANDLE_STEP_TARGET_ON, true);  // armed by stairs before
    const Matrix m = rig.GetMatrix(HIPHANDLE_BASE_MATRIX);
    Run();
    EXPECT_NEAR(rig.GetFloat(HIPHANDLE_SPEED_OVERRIDE), c.steered ? 0.75 : 0.5, 1e-12);
    EXPECT_EQ(rig.GetMatrix(HIPHANDLE_BASE_MATRIX), m);
    EXPECT_EQ(rig.GetBool(HIPHANDLE_STEP_TARGET_ON), !c.steered);
    EXPECT_EQ(rig.GetVector(HIPHANDLE_STEP_TARGET), c.steered ? Vector(4, 18, 80) : Vector());
  }
}

TEST_F(LiftTest, InTheShaftTheRigIsBroughtToItsStop) {
  sc->SetFloat(STAIRCASE_LIFT_POSITION, 0.3);  // stops at z = 180 (near side) and 420 (far side)
  struct Case {
    const char* what;
    bool through;
    Vector at, heading;
    Vector heldAt, facing;
    Float speed;
  };
  // r = 1 − 20/120 = 5/6 weights the braking. For example, the braking case expects 0.5 + 0.05 ×
  // 5/6 × (0.2 − 0.5) = 0.4875.
  const Float r = 1.0 - 20.0 / 120.0;  // 20 before the stop, 1.5 strides of 80 to brake over
  // Rigs close to a stop slow by 0.05 and are nudged in position and heading. A braking rig is
  // pushed 1 along z, and a rig at z = 20 keeps its matrix and speed. In a one-entry lift the rig
  // also turns: its heading's z grows by 0.15 r while x takes −0.1.
  const Case cases[] = {
      {"near side, close to the stop", true, Vector(20, 0, 175), kTowardPlusZ, Vector(19, 0, 175.25),
       Normalize(Vector(20, 0, -6)), 0.45},
      {"far side, close to the stop", true, Vector(20, 0, 425), kTowardMinusZ, Vector(19, 0, 424.75),
       Normalize(Vector(20, 0, 6)), 0.45},
      {"near side, braking", true, Vector(0, 0, 160), kTowardPlusZ, Vector(0, 0, 161),
       Vector(0, 0, -1), 0.5 + 0.05 * r * (0.2 - 0.5)},
      {"near side, far from the stop", true, Vector(0, 0, 20), kTowardPlusZ, Vector(0, 0, 20), Vector(0, 0, -1), 0.5},
      {"one entry: turning around starts", false, Vector(0, 0, 160), kTowardPlusZ, Vector(0, 0, 161),
       Normalize(Vector(-0.1, 0, -1 + 0.15 * r)), 0.5 + 0.1 * r * (0.2 - 0.5)},
      {"one entry: facing across turns further", false, Vector(0, 0, 180), Vector(1, 0, 0), Vector(0, 0, 180),
       Normalize(Vector(1, 0, 0.1)), 0.5 - 0.25 * 0.1 * 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lift(0, c.through);
    BaseContainer& rig = Waiting(c.at, c.heading, 0.5);
    Run();
    const Matrix m = rig.GetMatrix(HIPHANDLE_BASE_MATRIX);
    ExpectVectorNear(m.off, c.heldAt, 1e-12);
    ExpectVectorNear(m.v3, c.facing, 1e-12);
    EXPECT_NEAR(rig.GetFloat(HIPHANDLE_SPEED_OVERRIDE), c.speed, 1e-12);
    // None of these rigs is marked as riding yet.
    EXPECT_FALSE(rig.GetBool(HIPHANDLE_ON_LIFT));
  }
}

TEST_F(LiftTest, ARideEndsWhenTheLiftStandsAtTheOtherLevelThanTheOneFound) {
  struct Case {
    Float level, found, override;
    bool ends;
  };
  // Only the first two cases end the ride, because in them the lift stands at a whole level other
  // than the one found and the override is 0.05. A half-way level (0.5), the same level, or an
  // override of 0.1 keeps the ride going.
  const Case cases[] = {
      {1, 0, 0.05, true}, {0, 1, 0.05, true}, {0.5, 0, 0.05, false}, {1, 1, 0.05, false}, {1, 0, 0.1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " " << c.found << " " << c.override);
    Lift(c.level);
    sc->SetFloat(STAIRCASE_LIFT_LEVEL, c.found);
    // Turned around at the stop: no stop or turn case brakes it any further.
    BaseContainer& rig = Waiting(Vector(0, 0, 300), kTowardMinusZ, c.override);
    Run();
    EXPECT_EQ(rig.GetFloat(HIPHANDLE_SPEED_OVERRIDE), c.override);
    // Whether the ride ends or not, the rider stands at the lift's height, 300 × level, and keeps
    // its override.
    EXPECT_EQ(rig.GetBool(HIPHANDLE_ON_LIFT), c.ends);
    EXPECT_EQ(rig.GetMatrix(HIPHANDLE_BASE_MATRIX).off.y, 300 * c.level);
  }
}

// Leaving raises the override by 0.05 per evaluation, 0.8 → 0.85 → 0.9. The next step would reach
// 0.95, so the ride and the override switch are cleared instead.
TEST_F(LiftTest, LeavingRaisesTheSpeedAndClearsTheRideAtNinetyFivePercent) {
  Lift(1);
  BaseContainer& rig = Waiting(Vector(0, 300, 300), kTowardMinusZ, 0.8);
  rig.SetBool(HIPHANDLE_ON_LIFT, true);
  rig.SetBool(HIPHANDLE_SPEED_OVERRIDE_ON, true);
  for (Float expected : {0.85, 0.9}) {
    Run();
    EXPECT_NEAR(rig.GetFloat(HIPHANDLE_SPEED_OVERRIDE), expected, 1e-12);
    EXPECT_TRUE(rig.GetBool(HIPHANDLE_ON_LIFT));
  }
  Run();
  EXPECT_FALSE(rig.GetBool(HIPHANDLE_ON_LIFT));
  EXPECT_FALSE(rig.GetBool(HIPHANDLE_SPEED_OVERRIDE_ON));
  const Matrix m = rig.GetMatrix(HIPHANDLE_BASE_MATRIX);
  EXPECT_EQ(m.off, Vector(0, 300, 300));  // it keeps the height it rode at
  // v3 (0, 0, 1) belongs to a rig facing −z, the near end. Turning it further toward that end
  // leaves it unchanged.
  ExpectVectorNear(m.v3, Vector(0, 0, 1), 1e-12);
}

// A heading of length 0.1 gains 0.1 in z, giving (0, 0, 0.2), and is normalised. The other axes
// are rebuilt at unit length too.
TEST_F(LiftTest, LeavingNeverTurnsAShortHeadingToNothing) {
  Lift(1);
  BaseContainer& rig = Waiting(Vector(0, 300, 300), kTowardMinusZ, 0.8);
  const Matrix shrunk(Vector(0, 300, 300), Vector(0.1, 0, 0), Vector(0, 0.1, 0), Vector(0, 0, 0.1));
  rig.SetMatrix(HIPHANDLE_BASE_MATRIX, shrunk);  // leaving adds 0.1 z toward the exit it faces
  rig.SetBool(HIPHANDLE_ON_LIFT, true);
  Run();
  EXPECT_EQ(rig.GetMatrix(HIPHANDLE_BASE_MATRIX),
            Matrix(Vector(0, 300, 300), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
}

TEST_F(LiftTest, LeavingTurnsTheRiderFurtherTowardTheEndItFaces) {
  struct Case {
    const char* what;
    Vector heading, turned;
  };
  // Leaving adds 0.1 to the heading's z, away from zero, before normalising: (0.6, 0, 0.8) becomes
  // (0.6, 0, 0.9). A z of 0 takes −0.1, the far end's side.
  const Case cases[] = {
      {"facing the near end (-z)", Vector(0.6, 0, 0.8), Normalize(Vector(0.6, 0, 0.9))},
      {"facing the far end (+z)", Vector(0.6, 0, -0.8), Normalize(Vector(0.6, 0, -0.9))},
      {"facing across counts as facing the far end", Vector(1, 0, 0), Normalize(Vector(1, 0, -0.1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lift(1);
    BaseContainer& rig = Waiting(Vector(0, 300, 300), c.heading, 0.1);
    rig.SetBool(HIPHANDLE_ON_LIFT, true);
    Run();
    ExpectVectorNear(rig.GetMatrix(HIPHANDLE_BASE_MATRIX).v3, c.turned, 1e-12);
  }
}

// The rider, stopped in the middle of the shaft, found the lift below and now sees it above, so
// its ride should end. In the same evaluation the waiting rig above notes the new level. Both list
// orders expect the rider to get the ride flag, so the waiter's note must not change what the
// rider compares against.
TEST_F(LiftTest, ARigNotingTheLiftsArrivalDoesNotKeepARiderInWhateverTheirOrder) {
  for (const bool waiterFirst : {true, false}) {
    SCOPED_TRACE(waiterFirst ? "waiting rig listed first" : "rider listed first");
    Lift(1);
    sc->SetFloat(STAIRCASE_LIFT_LEVEL, 0);  // the rider boarded below
    // Emptied each round, so only this round's two rigs are listed, in the chosen order.
    sc->RemoveData(MOTION_RIG_LIST);
    auto waiter = [&] { AddRig(Vector(0, 300, -100), kTowardPlusZ); };  // waiting above
    auto rider = [&]() -> BaseContainer& {  // stopped in the shaft, turned to face out
      BaseContainer& rig = AddRig(Vector(0, 0, 300), kTowardMinusZ);
      rig.SetFloat(HIPHANDLE_SPEED_OVERRIDE, 0.05);
      return rig;
    };
    if (waiterFirst) waiter();
    BaseContainer& riding = rider();
    if (!waiterFirst) waiter();
    Run();
    EXPECT_TRUE(riding.GetBool(HIPHANDLE_ON_LIFT));
    EXPECT_EQ(sc->GetFloat(STAIRCASE_LIFT_LEVEL), 1.0) << "the waiting rig noted the lift";
  }
}

// With an approach of depth 0, a rig exactly on the entry line must keep a finite matrix. Its
// override is expected at 1.0, not the 0.3 it was given.
TEST_F(LiftTest, ApproachOfNoDepthWritesNoNaN) {
  sc->SetFloat(STAIRCASE_APPROACH, 0);
  Lift(0.5);
  BaseContainer& rig = Waiting(Vector(0, 0, 0), kTowardPlusZ, 0.3);
  Run();
  const Matrix m = rig.GetMatrix(HIPHANDLE_BASE_MATRIX);
  for (const Vector& v : {m.off, m.v1, m.v2, m.v3})
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_SPEED_OVERRIDE), 1.0);
}

}  // namespace
