// The seat takes its rig inside its radius and lets it go outside it; until the rig sits,
// its head looks toward the front point.
#include "sit_support.h"

namespace {

using namespace sittest;
using iktest::ExpectVectorNear;

TEST_F(SeatTest, CapturesARigWithinItsRadiusOnTheFirstEvaluation) {
  BaseContainer& rig = LinkRig(Vector(0, 0, -250), kTowardPlusZ, 0.3);
  EXPECT_EQ(Run(), EXECUTIONRESULT_OK);
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_SIT_CAPTURED), 1.0);
  EXPECT_TRUE(rig.GetBool(HIPHANDLE_SPEED_OVERRIDE_ON));
  EXPECT_EQ(Override(rig), 0.3);  // no way made yet toward the approach point
  EXPECT_EQ(rig.GetData(HIPHANDLE_SIT_BLEND).GetType(), DA_REAL);
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_SIT_BLEND), 0.0);
  EXPECT_TRUE(rig.GetBool(HIPHANDLE_HEAD_TARGET_ON));
  EXPECT_TRUE(bc->GetBool(SIT_APPROACH_PLANNED));
  EXPECT_EQ(bc->GetVector(SIT_START_POSITION), Vector(0, 0, -250));
  EXPECT_EQ(bc->GetVector(SIT_APPROACH_POINT), Vector(50, 0, -45));
  EXPECT_EQ(Base(rig), Facing(Vector(0, 0, -250), kTowardPlusZ));
}

TEST_F(SeatTest, PlansTheApproachInTheSeatsFrameAndInStandModeOnTheSeatsSide) {
  struct Case {
    const char* what;
    bool stand;
    Vector at;
    Vector approach;  // global
  };
  // The seat stands at (1000, 0, 0), turned so that its front faces world +x.
  const Case cases[] = {
      {"sitting, from in front", false, {1250, 0, 0}, {1045, 0, 50}},
      {"standing, from in front", true, {1250, 0, 0}, {1095, 0, 37.5}},
      {"sitting, from behind on its -x side", false, {900, 0, -100}, {1032.5, 0, -50}},
  };
  object->SetMl(Matrix(Vector(1000, 0, 0), Vector(0, 0, 1), Vector(0, 1, 0), Vector(-1, 0, 0)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bc->SetBool(SIT_APPROACH_PLANNED, false);
    bc->SetBool(SIT_STAND_ONLY, c.stand);
    LinkRig(c.at, Vector(1, 0, 0));
    Run();
    EXPECT_EQ(bc->GetVector(SIT_START_POSITION), c.at);
    ExpectVectorNear(bc->GetVector(SIT_APPROACH_POINT), c.approach, 1e-12);
  }
}

TEST_F(SeatTest, TheRadiusIsInclusive) {
  BaseContainer& on = LinkRig(Vector(0, 0, -300), kTowardPlusZ);
  Run();
  EXPECT_EQ(on.GetFloat(HIPHANDLE_SIT_CAPTURED), 1.0);
  bc->SetBool(SIT_APPROACH_PLANNED, false);
  BaseContainer& outside = LinkRig(Vector(0, 0, -300.001), kTowardPlusZ);
  const Int32 count = outside.GetCount();
  Run();
  EXPECT_EQ(outside.GetCount(), count);
  EXPECT_FALSE(bc->GetBool(SIT_APPROACH_PLANNED));
}

TEST_F(SeatTest, ReleasesARigThatLeftTheRadiusAndHandsEverythingBack) {
  BaseContainer& rig = LinkRig(Vector(0, 0, -250), kTowardPlusZ, 0.3);
  Run();
  // As if it had been seated when it left (the document time went back to its start).
  for (Int32 id : {SIT_APPROACH_REACHED, SIT_TURNING, SIT_WALKING_AWAY, SIT_SEATED}) bc->SetBool(id, true);
  for (Int32 id : {SIT_TURN_FRAMES, SIT_COUNTER_1024, SIT_COUNTER_1025, SIT_COUNTER_1029, SIT_COUNTER_1026})
    bc->SetFloat(id, 40);
  rig.SetFloat(HIPHANDLE_SIT_BLEND, 1.0);
  rig.SetFloat(HIPHANDLE_SPEED_OVERRIDE, 0.0);
  rig.SetVector(HIPHANDLE_HEAD_TARGET, Vector(7, 20, -100));
  Place(rig, Vector(0, 0, -400));
  const Matrix base = Base(rig);
  Run();
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_SIT_CAPTURED), 0.0);
  EXPECT_FALSE(rig.GetBool(HIPHANDLE_SPEED_OVERRIDE_ON));
  EXPECT_EQ(Override(rig), 0.3);
  EXPECT_FALSE(rig.GetBool(HIPHANDLE_HEAD_TARGET_ON));
  EXPECT_EQ(rig.GetVector(HIPHANDLE_HEAD_TARGET), Vector(0, 20, -100));
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_SIT_BLEND), 0.0);  // no sitting pose on the way out
  EXPECT_EQ(Base(rig), base);
  for (Int32 id : {SIT_APPROACH_PLANNED, SIT_APPROACH_REACHED, SIT_TURNING, SIT_WALKING_AWAY, SIT_SEATED})
    EXPECT_FALSE(bc->GetBool(id)) << id;
  for (Int32 id : {SIT_TURN_FRAMES, SIT_COUNTER_1024, SIT_COUNTER_1025, SIT_COUNTER_1029, SIT_COUNTER_1026})
    EXPECT_EQ(bc->GetFloat(id), 1.0) << id;
  // Back inside, it is captured again.
  Place(rig, Vector(0, 0, -250));
  Run();
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_SIT_CAPTURED), 1.0);
}

TEST_F(SeatTest, OnlyACaptureFlagOfExactlyOneIsReleasedAndAnyOtherSeatOfTheRigReleasesIt) {
  BaseContainer& rig = LinkRig(Vector(0, 0, -400), kTowardPlusZ, 0.3);
  rig.SetFloat(HIPHANDLE_SIT_CAPTURED, 0.5);
  rig.SetBool(HIPHANDLE_SPEED_OVERRIDE_ON, true);
  bc->SetBool(SIT_APPROACH_PLANNED, true);
  Run();
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_SIT_CAPTURED), 0.5);
  EXPECT_TRUE(rig.GetBool(HIPHANDLE_SPEED_OVERRIDE_ON));
  EXPECT_TRUE(bc->GetBool(SIT_APPROACH_PLANNED));
  // A second seat holds the rig; this one, which the rig is outside of, lets it go.
  rig.SetFloat(HIPHANDLE_SIT_CAPTURED, 1.0);
  Run();
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_SIT_CAPTURED), 0.0);
  EXPECT_FALSE(rig.GetBool(HIPHANDLE_SPEED_OVERRIDE_ON));
}

TEST_F(SeatTest, TheHeadLooksTowardTheFrontPointMoreTheCloserTheRigIs) {
  BaseContainer& rig = LinkRig(Vector(100, 0, -250), kTowardPlusZ);
  Run();
  // The front point lies ahead and 100 to the rig's right; 50 of look scaled by 1 - |q|/R.
  ExpectVectorNear(rig.GetVector(HIPHANDLE_HEAD_TARGET), Vector(1.8976395, 20, -100), 1e-6);
  EXPECT_EQ(bc->GetFloat(SIT_COUNTER_1026), 1.0);
  // A seat without radius gives no sideways look rather than an undefined one.
  bc->SetBool(SIT_APPROACH_PLANNED, false);
  bc->SetFloat(SIT_RADIUS, 0);
  BaseContainer& centred = LinkRig(Vector(0, 0, 0), kTowardMinusZ);
  Run();
  EXPECT_EQ(centred.GetVector(HIPHANDLE_HEAD_TARGET), Vector(0, 20, -100));
}

TEST_F(SeatTest, TheHeadShiftDecaysByGrowingStepsWithoutCrossingZero) {
  // Behind the seat, walking away from the front point: no look, the shift decays.
  for (Float start : {10.0, -10.0}) {
    SCOPED_TRACE(start);
    bc->SetBool(SIT_APPROACH_PLANNED, false);
    bc->SetFloat(SIT_COUNTER_1026, 1);
    BaseContainer& rig = LinkRig(Vector(0, 0, 100), kTowardPlusZ);
    rig.SetVector(HIPHANDLE_HEAD_TARGET, Vector(start, 3, 4));
    const Float sign = start > 0 ? 1.0 : -1.0;
    for (Float want : {9.0, 7.0, 4.0, 0.0, 0.0}) {
      Run();
      EXPECT_EQ(rig.GetVector(HIPHANDLE_HEAD_TARGET), Vector(sign * want, 3, 4));
    }
    EXPECT_EQ(bc->GetFloat(SIT_COUNTER_1026), 6.0);
  }
}

}  // namespace
