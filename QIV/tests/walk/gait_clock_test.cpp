// Speed, gait blend, climbing and the cycle clock.
#include <cmath>

#include "walk/walk_math.h"
#include "walk_fixture.h"

namespace {

using namespace walktest;
using hiphandle::walk::WalkState;

// Frac keeps the remainder in [0, 1). A negative input wraps upward, so −0.25 gives 0.75, and
// every whole number gives 0.
TEST(WalkFrac, PositiveRemainderByTruncation) {
  EXPECT_EQ(hiphandle::walk::Frac(1.25), 0.25);
  EXPECT_EQ(hiphandle::walk::Frac(-0.25), 0.75);
  EXPECT_EQ(hiphandle::walk::Frac(-1.0), 0.0);
  EXPECT_EQ(hiphandle::walk::Frac(3.0), 0.0);
}

// Inputs are the base speed, the climb and the slowdown switch. The expected outputs are the
// speed, the walk and run weights and the cycle factor.
struct GaitCase {
  const char* name;
  Float base, climb;
  Bool slowdown;
  Float speed, walk, run, factor;
};

void PrintTo(const GaitCase& c, std::ostream* os) { *os << c.name; }

// In most cases the cycle factor is the speed plus 0.5, so 2 gives 2.5 and −1 gives −0.5. The
// stepping climb part way breaks this, with 0.25 giving 0.775. A stepping climb can raise a
// standing rig to 0.5 or slow a run to 0.5. A slowing climb of 0.2 at speed 0.5 brings the rig to
// a stand.
const GaitCase kGaitCases[] = {
    {"idle at 0.1", 0.1, 0, false, 0.1, 0, 0, 0.6},
    {"walk fading in", 0.3, 0, false, 0.3, 0.5, 0, 0.8},
    {"full walk", 0.5, 0, false, 0.5, 1, 0, 1},
    {"run fading in", 0.75, 0, false, 0.75, 1, 0.5, 1.25},
    {"full run", 2, 0, false, 2, 1, 1, 2.5},
    {"negative speed", -1, 0, false, -1, 0, 0, -0.5},
    {"stepping climb reaches a walk", 0, 0.2, false, 0.5, 0, 0, 1},
    {"stepping climb slows a run", 2, 1, false, 0.5, 1, 0, 1},
    {"stepping climb part way", 0, 0.1, false, 0.25, 0, 0, 0.775},
    {"stepping climb down part way", 0, -0.1, false, 0.25, 0, 0, 0.775},
    {"slowing climb stands", 0.5, 0.2, true, 0, 0, 0, 0.5},
    {"slowing climb keeps a run weight", 1, 0.1, true, 0.5, 1, 0.9, 1},
    {"slowing climb reweighs the walk", 0.5, -0.1, true, 0.25, 0.375, 0, 0.75},
};

class GaitBlendTest : public WalkTest, public ::testing::WithParamInterface<GaitCase> {};

TEST_P(GaitBlendTest, WeightsSpeedAndCycleFactor) {
  const GaitCase& c = GetParam();
  bc->SetFloat(HIPHANDLE_SPEED, c.base);
  bc->SetFloat(HIPHANDLE_CLIMB, c.climb);
  bc->SetBool(HIPHANDLE_CLIMB_SLOWDOWN, c.slowdown);
  WalkState w = RestState();
  hiphandle::walk::BlendGaitAndAdvanceClock(w);
  EXPECT_DOUBLE_EQ(w.speed, c.speed);
  EXPECT_DOUBLE_EQ(w.walk_weight, c.walk);
  EXPECT_DOUBLE_EQ(w.run_weight, c.run);
  EXPECT_DOUBLE_EQ(w.cycle_factor, c.factor);
  // Walking holds only above a speed of 0.1, so the idle case at exactly 0.1 is not walking.
  EXPECT_EQ(w.walking, c.speed > 0.1);
}

INSTANTIATE_TEST_SUITE_P(Cases, GaitBlendTest, ::testing::ValuesIn(kGaitCases));

// The override replaces the base speed only while its switch is on. Otherwise the plain speed is
// used.
TEST_F(WalkTest, BaseSpeedIsTheOverrideWhileItIsOn) {
  bc->SetFloat(HIPHANDLE_SPEED, 0.5);
  bc->SetFloat(HIPHANDLE_SPEED_OVERRIDE, 1.5);
  EXPECT_EQ(RestState().base_speed, 0.5);
  bc->SetBool(HIPHANDLE_SPEED_OVERRIDE_ON, true);
  EXPECT_EQ(RestState().base_speed, 1.5);
}

// Frame 0 starts one frame's advance before phase 0; from frame 1 on the cycle advances
// by the cycle factor per frame, and every phase is the position's remainder.
TEST_F(WalkTest, ClockOverManyFrames) {
  // At speed 0.5 one frame advances the position by 0.04. Frame 0 therefore sits at −0.04, whose
  // phase is Frac(−0.04) = 0.96.
  StartAt(0.5);
  EXPECT_DOUBLE_EQ(F(HIPHANDLE_CYCLE_POSITION), -0.04);
  EXPECT_DOUBLE_EQ(F(HIPHANDLE_PHASE), 0.96);
  for (Int32 n = 1; n <= 100; ++n) {
    Frame(n);
    SCOPED_TRACE(n);
    const Float p = 0.04 * (n - 1);
    ASSERT_NEAR(F(HIPHANDLE_CYCLE_POSITION), p, 1e-9);
    const Float phase = p - std::floor(p);
    // Adding an offset and taking fmod compares phases modulo 1, so a wrap past 1 still matches.
    // The right leg runs 0.5 ahead of the gait phase, the left arm 0.15, the right arm 0.65, and
    // the trunk not at all.
    EXPECT_NEAR(std::fmod(F(HIPHANDLE_PHASE) - phase + 1.5, 1.0), 0.5, 1e-9);
    EXPECT_GE(F(HIPHANDLE_PHASE), 0.0);
    EXPECT_LT(F(HIPHANDLE_PHASE), 1.0);
    EXPECT_EQ(Pose().gait_phase, F(HIPHANDLE_PHASE));
    EXPECT_NEAR(std::fmod(Pose().right_leg_phase - phase + 1.0, 1.0), 0.5, 1e-9);
    EXPECT_NEAR(std::fmod(Pose().arm_phase - phase - 0.15 + 2.5, 1.0), 0.5, 1e-9);
    EXPECT_NEAR(std::fmod(Pose().right_arm_phase - phase - 0.65 + 2.5, 1.0), 0.5, 1e-9);
    EXPECT_NEAR(std::fmod(Pose().trunk_phase - phase + 1.5, 1.0), 0.5, 1e-9);
  }
}

TEST_F(WalkTest, RunningAdvancesByTheCycleFactor) {
  StartAt(1.0);
  for (Int32 n = 1; n <= 10; ++n) Frame(n);
  // At speed 1.0 the advance is 0.06 per frame. Frames 2 to 10 add nine of them on top of position
  // 0 at frame 1.
  EXPECT_NEAR(F(HIPHANDLE_CYCLE_POSITION), 0.06 * 9, 1e-9);
}

// A speed of 0.1 idles the rig. The position drops to 0 but the phase holds, and the next walking
// frame starts from 0 plus 0.04.
TEST_F(WalkTest, IdlingResetsThePositionAndKeepsThePhase) {
  StartAt(0.5);
  for (Int32 n = 1; n <= 5; ++n) Frame(n);
  const Float phase = F(HIPHANDLE_PHASE);
  bc->SetFloat(HIPHANDLE_SPEED, 0.1);
  Frame(6);
  EXPECT_EQ(F(HIPHANDLE_CYCLE_POSITION), 0.0);
  EXPECT_EQ(F(HIPHANDLE_PHASE), phase);
  // Walking again resumes from position 0.
  bc->SetFloat(HIPHANDLE_SPEED, 0.5);
  Frame(7);
  EXPECT_NEAR(F(HIPHANDLE_CYCLE_POSITION), 0.04, 1e-12);
}

// An idle rig that has no phase stored never creates one.
TEST_F(WalkTest, IdleRigNeverWritesThePhase) {
  bc->RemoveData(HIPHANDLE_PHASE);
  StartAt(0.0);
  for (Int32 n = 1; n <= 3; ++n) Frame(n);
  EXPECT_EQ(bc->GetDataPointer(HIPHANDLE_PHASE), nullptr);
  EXPECT_EQ(F(HIPHANDLE_CYCLE_POSITION), 0.0);
}

// A cycle rate of 0 gives no advance, so both position and phase stay at 0.
TEST_F(WalkTest, ZeroCycleRateHoldsTheCycle) {
  bc->SetFloat(HIPHANDLE_CYCLE_RATE, 0.0);
  StartAt(0.5);
  for (Int32 n = 1; n <= 3; ++n) Frame(n);
  EXPECT_EQ(F(HIPHANDLE_CYCLE_POSITION), 0.0);
  EXPECT_EQ(F(HIPHANDLE_PHASE), 0.0);
}

// Stepping back frame by frame subtracts the advance, reaching 0 at frame 1. Frame 0 resets to
// −0.04, and frame −1 goes on to −0.08 with phase 0.92.
TEST_F(WalkTest, TimeGoingBackRunsTheCycleBackward) {
  StartAt(0.5);
  for (Int32 n = 1; n <= 3; ++n) Frame(n);
  Frame(2);
  Frame(1);
  EXPECT_NEAR(F(HIPHANDLE_CYCLE_POSITION), 0.0, 1e-12);
  Frame(0);  // the reset: one frame before phase 0
  Frame(-1);
  EXPECT_NEAR(F(HIPHANDLE_CYCLE_POSITION), -0.08, 1e-12);
  EXPECT_NEAR(F(HIPHANDLE_PHASE), 0.92, 1e-12);
}

}  // namespace
