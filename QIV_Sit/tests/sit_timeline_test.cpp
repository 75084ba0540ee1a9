// The seat's stages one evaluation at a time: approach, turn, sit-down, the seated wait by
// document time, stand-up or exit turn, step-off and walk-away.
#include <cmath>

#include "sit_support.h"

namespace {

using namespace sittest;
using iktest::ExpectVectorNear;

class SeatTimelineTest : public SeatTest {
 protected:
  // Captures the rig, walks it (as its walk cycle would) to the approach point and then near
  // the front point, where the turn starts.
  BaseContainer& ToTurn(bool stand) {
    bc->SetBool(SIT_STAND_ONLY, stand);
    BaseContainer& rig = LinkRig(Vector(0, 0, -250), kTowardPlusZ, 0.3);
    rig.SetVector(HIPHANDLE_MARKER_HIP, Vector(3, 100, 0));
    rig.SetVector(HIPHANDLE_HIP_OFFSET, Vector(0, 10, 0));
    rig.SetVector(HIPHANDLE_SIT_OFFSET, Vector(1, 2, 3));
    Run();
    Place(rig, bc->GetVector(SIT_APPROACH_POINT) + Vector(0, 0, -19.999));
    Run();
    EXPECT_TRUE(bc->GetBool(SIT_APPROACH_REACHED));
    EXPECT_FALSE(bc->GetBool(SIT_TURNING));
    Place(rig, Vector(10, 0, -30));
    Run();
    EXPECT_TRUE(bc->GetBool(SIT_TURNING));
    return rig;
  }
  // Runs the turn's 25 steps; the 25th is the first of the sit-down.
  void Turn(BaseContainer& rig) {
    const Vector start = bc->GetVector(SIT_STATE_1016), step = bc->GetVector(SIT_STATE_1017);
    for (Int32 c = 1; c <= 24; ++c) {
      Run();
      EXPECT_NEAR(Override(rig), 0.35 - 0.15 * c / 25, 1e-15) << c;
      EXPECT_EQ(Base(rig).off, start + step * c) << c;
    }
    Run();
  }
  // Runs until the seat marks the rig seated; the number of evaluations.
  Int32 UntilSeated() {
    Int32 n = 0;
    while (!bc->GetBool(SIT_SEATED) && n < 100) {
      Run();
      ++n;
    }
    return n;
  }
};

TEST_F(SeatTimelineTest, TurnsOntoTheFrontPointAndSitsDownFacingOut) {
  BaseContainer& rig = ToTurn(false);
  // The turn plans 25 steps to the front point and to facing out of the seat's front, and
  // sets the sit height from the seat height and the rig's hip.
  EXPECT_EQ(bc->GetVector(SIT_STATE_1016), Vector(10, 0, -30));
  ExpectVectorNear(bc->GetVector(SIT_STATE_1017), Vector(-0.4, 0, 0.4), 1e-15);
  const Vector h0 = bc->GetVector(SIT_STATE_1014);
  EXPECT_NEAR(Len(h0), 1.0, 1e-15);
  ExpectVectorNear(bc->GetVector(SIT_STATE_1015), (Vector(0, 0, 1) - h0) / 25, 1e-15);
  EXPECT_EQ(rig.GetVector(HIPHANDLE_SIT_OFFSET), Vector(1, 50 - (100 + 10 - 15), 3));
  EXPECT_EQ(Override(rig), 0.5 - 0.15 * (1 - Len(Vector(10, 0, -10)) / (1.1 * Len(Vector(50, 0, -25)))));
  Turn(rig);
  // Pinned on the front point with the heading of step 24, slowing down.
  EXPECT_EQ(Base(rig).off, kFront);
  ExpectVectorNear(Base(rig).v3, Normalize(h0 + bc->GetVector(SIT_STATE_1015) * 24), 1e-15);
  EXPECT_EQ(Override(rig), 0.2);
  EXPECT_EQ(bc->GetFloat(SIT_TURN_FRAMES), 27);
  for (Int32 c = 27; c <= 50; ++c) {
    Run();
    EXPECT_NEAR(Override(rig), 0.2 - 0.008 * (c - 26), 1e-15) << c;
    EXPECT_EQ(rig.GetFloat(HIPHANDLE_SIT_BLEND), 0.0);
    EXPECT_TRUE(rig.GetBool(HIPHANDLE_HEAD_TARGET_ON));
  }
  Run();  // counter 51: stopped, the blend starts
  EXPECT_EQ(Override(rig), 0.0);
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_SIT_BLEND), 0.05);
  SetTime(2.0);
  EXPECT_EQ(UntilSeated(), 19);
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_SIT_BLEND), 1.0);
  EXPECT_EQ(bc->GetFloat(SIT_SEATED_TIME), 2.0);
  EXPECT_EQ(Base(rig).off, kFront);
}

TEST_F(SeatTimelineTest, StaysSeatedForItsDurationThenStandsUpAndWalksAway) {
  BaseContainer& rig = ToTurn(false);
  Turn(rig);
  SetTime(2.0);
  UntilSeated();
  const Matrix seated = Base(rig);
  SetTime(6.96);
  for (Int32 i = 0; i < 3; ++i) Run();
  EXPECT_FALSE(rig.GetBool(HIPHANDLE_HEAD_TARGET_ON));
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_SIT_BLEND), 1.0);
  EXPECT_EQ(Base(rig), seated);
  // Time is up: the blend goes down by 0.05 per evaluation and the 20th steps off.
  SetTime(7.0);
  for (Int32 i = 1; i <= 19; ++i) {
    Run();
    EXPECT_NEAR(rig.GetFloat(HIPHANDLE_SIT_BLEND), 1.0 - 0.05 * i, 1e-12) << i;
    EXPECT_EQ(bc->GetFloat(SIT_COUNTER_1024), 1.0);
  }
  Run();
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_SIT_BLEND), 0.0);
  EXPECT_EQ(Override(rig), 0.0);  // 0.5 per second since the time was up
  EXPECT_EQ(bc->GetFloat(SIT_COUNTER_1024), 2.0);
  // Straight out (exit angle 0): the step-off turns the heading axis toward the seat's +z
  // over 25 evaluations, then the walk-away aims 100 ahead.
  for (Int32 i = 2; i <= 25; ++i) Run();
  EXPECT_FALSE(bc->GetBool(SIT_WALKING_AWAY));
  ExpectVectorNear(Base(rig).v3, Vector(0, 0, 1), 1e-12);
  SetTime(7.4);
  Run();
  EXPECT_TRUE(bc->GetBool(SIT_WALKING_AWAY));
  EXPECT_EQ(bc->GetFloat(SIT_COUNTER_1024), 2.0);
  ExpectVectorNear(bc->GetVector(SIT_EXIT_TARGET), Vector(0, 0, -120), 1e-12);
  EXPECT_NEAR(Override(rig), 0.2, 1e-12);
  // At a speed above its own the rig has its own speed back.
  SetTime(8.0);
  Run();
  EXPECT_EQ(Override(rig), 0.3);
  EXPECT_FALSE(rig.GetBool(HIPHANDLE_SPEED_OVERRIDE_ON));
  // Beyond 0.8 R with the slide done it turns outward; outside R it is released.
  bc->SetFloat(SIT_COUNTER_1024, 26);
  Place(rig, Vector(-100, 0, -250));
  Run();
  EXPECT_EQ(bc->GetFloat(SIT_COUNTER_1025), 2.0);
  Place(rig, Vector(0, 0, -400));
  Run();
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_SIT_CAPTURED), 0.0);
  EXPECT_EQ(rig.GetVector(HIPHANDLE_HEAD_TARGET), rig.GetVector(HIPHANDLE_CHESTLOCAL_HEAD_DIRECTION));
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_SIT_BLEND), 0.0);
}

TEST_F(SeatTimelineTest, InStandModeStopsFacingTheSeatThenTurnsAwayAndWalksOff) {
  BaseContainer& rig = ToTurn(true);
  EXPECT_EQ(rig.GetVector(HIPHANDLE_SIT_OFFSET), Vector(1, 2, 3));  // no sit height when standing
  ExpectVectorNear(bc->GetVector(SIT_STATE_1015), (Vector(0, 0, -1) - bc->GetVector(SIT_STATE_1014)) / 25, 1e-15);
  Turn(rig);
  SetTime(1.0);
  EXPECT_EQ(UntilSeated(), 25);  // slows to a stop at counter 51 and stands there
  EXPECT_EQ(rig.GetFloat(HIPHANDLE_SIT_BLEND), 0.0);
  EXPECT_EQ(bc->GetFloat(SIT_SEATED_TIME), 1.0);
  SetTime(6.0);
  const Float speeds[] = {0.025, 0.05, 0.075, 0.1, 0.125, 0.1625};
  for (Int32 c = 1; c <= 25; ++c) {
    Run();
    const Float want = c <= 6 ? speeds[c - 1] : 0.125 + 0.00625 * c;
    EXPECT_NEAR(Override(rig), want, 1e-15) << c;
  }
  EXPECT_EQ(Override(rig), 0.28125);
  // Exit angle 0: three quarters of a half turn toward the seat's +x side.
  ExpectVectorNear(Base(rig).v3, Vector(-std::sqrt(0.5), 0, std::sqrt(0.5)), 1e-12);
  EXPECT_EQ(Base(rig).off, kFront);
  EXPECT_EQ(bc->GetFloat(SIT_COUNTER_1029), 26);
  Run();  // walking off: 0.25 + 0.5 (el - (T + 1)) starts below 0
  EXPECT_EQ(Override(rig), -0.25);
  EXPECT_EQ(bc->GetFloat(SIT_COUNTER_1024), 2.0);
}

TEST_F(SeatTimelineTest, InStandModeTheExitTurnFollowsTheSideAndSizeOfTheExitAngle) {
  struct Case {
    Float a;
    Vector z;  // heading axis after the 25th step
  };
  const Case cases[] = {
      {-0.5, {std::sqrt(0.5), 0, std::sqrt(0.5)}},
      {1.0, {-1, 0, 0}},
      {-1.0, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    bc->SetBool(SIT_STAND_ONLY, true);
    bc->SetBool(SIT_SEATED, true);
    bc->SetFloat(SIT_TURN_FRAMES, 60);
    bc->SetFloat(SIT_COUNTER_1029, 1);
    bc->SetFloat(SIT_EXIT_ANGLE, c.a);
    bc->SetFloat(SIT_SEATED_TIME, -10);
    BaseContainer& rig = LinkRig(kFront, Vector(0, 0, -1));
    rig.SetFloat(HIPHANDLE_SIT_CAPTURED, 1.0);
    for (Int32 i = 0; i < 25; ++i) Run();
    ExpectVectorNear(Base(rig).v3, c.z, 1e-12);
  }
}

TEST_F(SeatTimelineTest, ARigOnItsMovingTargetKeepsItsAxes) {
  bc->SetBool(SIT_APPROACH_PLANNED, true);
  bc->SetBool(SIT_SEATED, true);
  bc->SetFloat(SIT_TURN_FRAMES, 60);
  bc->SetBool(SIT_WALKING_AWAY, true);
  bc->SetFloat(SIT_COUNTER_1024, 0);
  bc->SetVector(SIT_EXIT_TARGET, Vector(0, 0, -100));
  bc->SetFloat(SIT_SEATED_TIME, -10);
  BaseContainer& rig = LinkRig(Vector(0, 0, -100), kTowardPlusZ);
  rig.SetFloat(HIPHANDLE_SIT_BLEND, 0.0);
  Run();
  EXPECT_EQ(Base(rig), Facing(Vector(0, 0, -100), kTowardPlusZ));
  EXPECT_EQ(bc->GetFloat(SIT_COUNTER_1024), 1.0);
}

TEST_F(SeatTimelineTest, AnApproachPointOnTheFrontPointGivesNoUndefinedBlend) {
  bc->SetBool(SIT_APPROACH_PLANNED, true);
  bc->SetBool(SIT_APPROACH_REACHED, true);
  bc->SetVector(SIT_APPROACH_POINT, kFront);
  BaseContainer& rig = LinkRig(kFront, kTowardPlusZ);
  Run();
  EXPECT_TRUE(bc->GetBool(SIT_TURNING));
  EXPECT_EQ(Override(rig), 0.5);
  EXPECT_EQ(bc->GetVector(SIT_STATE_1014), Vector(0, 0, -1));
  EXPECT_EQ(Base(rig), Facing(kFront, kTowardPlusZ));
}

TEST_F(SeatTimelineTest, ARigCapturedNearItsApproachPointNeverGetsTheOverrideSwitchedOn) {
  // In front on the +x side the approach point is (50, 0, -45).
  BaseContainer& rig = LinkRig(Vector(50, 0, -60), kTowardPlusZ);
  Run();
  EXPECT_TRUE(bc->GetBool(SIT_APPROACH_REACHED));
  EXPECT_FALSE(rig.GetBool(HIPHANDLE_SPEED_OVERRIDE_ON));
  EXPECT_EQ(rig.GetData(HIPHANDLE_SIT_BLEND).GetType(), DA_NIL);
}

}  // namespace
