// Walk and run layers of the feet.
#include "walk/walk_math.h"
#include "walk_fixture.h"

namespace {

using namespace walktest;
using hiphandle::walk::FootLayers;
using hiphandle::walk::kLeft;
using hiphandle::walk::kRight;
using hiphandle::walk::Mirror;
using hiphandle::walk::WalkState;

// Over a finely sampled cycle each foot is on the ground for its stance and in the air,
// at most 11.7 high, in between; the right foot half a cycle later.
TEST_F(WalkTest, FeetOnTheGroundThroughTheCycle) {
  bc->SetFloat(HIPHANDLE_CYCLE_RATE, 0.1);  // a phase step of 0.004
  StartAt(0.5);
  Float highest = 0.0;
  for (Int32 n = 1; n <= 260; ++n) {
    Frame(n);
    const Float phase = F(HIPHANDLE_PHASE);
    const Float right_phase = hiphandle::walk::Frac(phase + 0.5);
    for (auto [y, p] : {std::pair{V(HIPHANDLE_POSE_LEFT_FOOT_POINT).y, phase},
                        std::pair{V(HIPHANDLE_POSE_RIGHT_FOOT_POINT).y, right_phase}}) {
      SCOPED_TRACE(p);
      if (p <= 0.14 - 1e-9 || p >= 0.79 + 1e-9) {
        EXPECT_NEAR(y, 0.0, 1e-9);
      } else if (p > 0.14 + 1e-9 && p < 0.79 - 1e-9) {
        EXPECT_GT(y, 0.0);
        EXPECT_LE(y, 11.7);
      }
      highest = std::max(highest, y);
    }
  }
  EXPECT_GT(highest, 11.0);
}

// A planted foot stays where it is in the world while the base frame walks on.
TEST_F(WalkTest, PlantedFootHoldsItsWorldPlace) {
  StartAt(0.5);
  Float lo = 1e9, hi = -1e9;
  for (Int32 n = 1; n <= 29; ++n) {
    Frame(n);
    if (n < 21) continue;  // one stance: phases 0.8 to 1, then 0 to 0.12
    const Float z = bc->GetMatrix(HIPHANDLE_BASE_MATRIX).off.z + V(HIPHANDLE_POSE_LEFT_FOOT_POINT).z;
    lo = std::min(lo, z);
    hi = std::max(hi, z);
  }
  EXPECT_LT(hi - lo, 0.5);
}

// Walk weight 0 (speed just above 0.1): the feet stand at their markers plus the standing
// offset, as while idling.
TEST_F(WalkTest, ZeroWalkWeightStandsOnTheStandingOffset) {
  bc->SetVector(HIPHANDLE_PREF_12071, Vector(1, 0, 2));
  bc->SetVector(HIPHANDLE_PREF_12070, Vector(5, 5, 5));
  bc->SetBool(HIPHANDLE_PREF_10557, false);
  WalkState w = WalkingState(0, 0, 0.4, 0.9, 0.55, 0.05, 0.4);
  FootLayers(w);
  EXPECT_EQ(w.feet[kLeft].point, V(HIPHANDLE_MARKER_LEFT_FOOT) + Vector(1, 0, 2));
  EXPECT_EQ(w.feet[kRight].point, V(HIPHANDLE_MARKER_RIGHT_FOOT) + Vector(1, 0, 2));
  EXPECT_EQ(w.feet[kLeft].toe_lift, F(HIPHANDLE_GAIT_14015));
}

// The walking offset moves both feet the same way, or apart when mirrored.
TEST_F(WalkTest, WalkingFootOffsetMirroredOnRequest) {
  WalkState plain = WalkingState(1, 0, 0.4, 0.9, 0.55, 0.05, 0.4);
  FootLayers(plain);
  bc->SetVector(HIPHANDLE_PREF_12070, Vector(2, 0, 0));
  for (Bool mirrored : {false, true}) {
    bc->SetBool(HIPHANDLE_PREF_10557, mirrored);
    WalkState w = WalkingState(1, 0, 0.4, 0.9, 0.55, 0.05, 0.4);
    FootLayers(w);
    ExpectNear(w.feet[kLeft].point - plain.feet[kLeft].point, Vector(2, 0, 0));
    ExpectNear(w.feet[kRight].point - plain.feet[kRight].point, Vector(mirrored ? -2 : 2, 0, 0));
  }
}

// A step target replaces the stride in the walk layer only.
TEST_F(WalkTest, StepTargetActsOnTheWalkLayerOnly) {
  for (Float run : {0.0, 1.0}) {
    SCOPED_TRACE(run);
    bc->SetBool(HIPHANDLE_STEP_TARGET_ON, false);
    WalkState stride = WalkingState(1, run, 0.4, 0.9, 0.55, 0.05, 0.4);
    FootLayers(stride);
    bc->SetBool(HIPHANDLE_STEP_TARGET_ON, true);
    bc->SetVector(HIPHANDLE_STEP_TARGET, Vector(4, 18, 40));
    WalkState target = WalkingState(1, run, 0.4, 0.9, 0.55, 0.05, 0.4);
    FootLayers(target);
    if (run == 0.0)
      EXPECT_NE(target.feet[kLeft].point, stride.feet[kLeft].point);
    else
      ExpectNear(target.feet[kLeft].point, stride.feet[kLeft].point);
  }
}

// With symmetric settings the right foot at a phase mirrors the left foot at that phase.
TEST_F(WalkTest, RightFootMirrorsTheLeftAtTheSamePhase) {
  bc->SetBool(HIPHANDLE_PREF_10557, true);
  for (Float run : {0.0, 0.5}) {
    WalkState a = WalkingState(1, run, 0.3, 0.6, 0.45, 0.95, 0.3);
    WalkState b = WalkingState(1, run, 0.6, 0.3, 0.45, 0.95, 0.3);
    FootLayers(a);
    FootLayers(b);
    ExpectNear(b.feet[kRight].point, Mirror(a.feet[kLeft].point));
    ExpectNear(b.feet[kRight].direction, Mirror(a.feet[kLeft].direction));
    EXPECT_DOUBLE_EQ(b.feet[kRight].toe_lift, a.feet[kLeft].toe_lift);
  }
}

}  // namespace
