// Stair layer: the walking pose pulled toward a climbing pose by the climb amount.
#include "walk/walk_math.h"
#include "walk_fixture.h"

namespace {

using namespace walktest;
using hiphandle::walk::CurveValue;
using hiphandle::walk::GaitLayers;
using hiphandle::walk::FootLayers;
using hiphandle::walk::kLeft;
using hiphandle::walk::kRight;
using hiphandle::walk::StairLayer;
using hiphandle::walk::WalkState;

class StairTest : public WalkTest {
 protected:
  // The walking pose at fixed phases with the climb set, before and after the stair layer.
  WalkState Walking(Float climb, Bool slowdown = false) {
    bc->SetFloat(HIPHANDLE_CLIMB, climb);
    bc->SetBool(HIPHANDLE_CLIMB_SLOWDOWN, slowdown);
    WalkState w = WalkingState(1, 0, 0.35, 0.85, 0.5, 0.0, 0.35);
    GaitLayers(w);
    FootLayers(w);
    return w;
  }
  WalkState Climbing(Float climb, Bool slowdown = false) {
    WalkState w = Walking(climb, slowdown);
    StairLayer(w);
    return w;
  }
};

// Each direction has its own hip and foot curves; the full climb stands the hip at x = z = 0.
struct StairCase {
  const char* name;
  Float climb;
  Int32 hip_curve, foot_y_curve, foot_z_curve, toe_curve;
};

void PrintTo(const StairCase& c, std::ostream* os) { *os << c.name; }

const StairCase kStairCases[] = {
    {"up", 1.0, HIPHANDLE_GAIT_CURVE_10537, HIPHANDLE_GAIT_CURVE_10533, HIPHANDLE_GAIT_CURVE_10534,
     HIPHANDLE_GAIT_CURVE_10548},
    {"down", -1.0, HIPHANDLE_GAIT_CURVE_10544, HIPHANDLE_GAIT_CURVE_10542, HIPHANDLE_GAIT_CURVE_10543,
     HIPHANDLE_GAIT_CURVE_10549},
};

class FullClimbTest : public StairTest, public ::testing::WithParamInterface<StairCase> {};

TEST_P(FullClimbTest, EveryPulledPointTakesItsTarget) {
  const StairCase& c = GetParam();
  bc->SetVector(HIPHANDLE_PREF_12070, Vector(1, 0, 0));
  const WalkState w = Climbing(c.climb);
  const Float hip_y = V(HIPHANDLE_MARKER_HIP).y + CurveValue(*bc, c.hip_curve, 0.35) * V(HIPHANDLE_WALK_10507).y;
  ExpectNear(w.hip, Vector(0, hip_y, 0));
  // The left foot: its marker moved by the stride's x, the step height and depth, plus
  // the walking offset; the direction point without that offset.
  const Vector step = V(HIPHANDLE_STAIR_STEP);
  const Vector target = V(HIPHANDLE_MARKER_LEFT_FOOT) +
                        Vector(CurveValue(*bc, HIPHANDLE_GAIT_CURVE_10516, 0.35) * V(HIPHANDLE_STRIDE).x,
                               CurveValue(*bc, c.foot_y_curve, 0.35) * step.y,
                               CurveValue(*bc, c.foot_z_curve, 0.35) * step.z);
  ExpectNear(w.feet[kLeft].point, target + Vector(1, 0, 0));
  const Vector E = V(HIPHANDLE_WALK_10530);
  ExpectNear(w.feet[kLeft].direction,
             target + (V(HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION) - V(HIPHANDLE_MARKER_LEFT_FOOT)) +
                 Vector(CurveValue(*bc, HIPHANDLE_GAIT_CURVE_10519, 0.35) * E.x,
                        CurveValue(*bc, HIPHANDLE_GAIT_CURVE_10520, 0.35) * E.y, 0));
  EXPECT_NEAR(w.feet[kLeft].toe_lift, F(HIPHANDLE_GAIT_14015) + CurveValue(*bc, c.toe_curve, 0.35), 1e-12);
  EXPECT_NEAR(Len(w.spine - w.hip), w.spine_length, 1e-9);
  EXPECT_NEAR(Len(w.chest - w.spine), w.chest_length, 1e-9);
  const Matrix chest = hiphandle::walk::ChestFrame(w.chest, w.chest_front, w.chest_side);
  ExpectNear(w.head_direction, chest * V(HIPHANDLE_CHESTLOCAL_HEAD_DIRECTION));
}

INSTANTIATE_TEST_SUITE_P(Cases, FullClimbTest, ::testing::ValuesIn(kStairCases));

// A quarter climb goes a quarter of the way; the chest side point still moves by the
// whole difference between the chest target and the chest point.
TEST_F(StairTest, QuarterClimbGoesAQuarterOfTheWay) {
  const WalkState walking = Walking(0.25);
  const WalkState full = Climbing(1.0);
  const WalkState quarter = Climbing(0.25);
  ExpectNear(quarter.hip, walking.hip + 0.25 * (full.hip - walking.hip));
  ExpectNear(quarter.feet[kRight].point, walking.feet[kRight].point + 0.25 * (full.feet[kRight].point - walking.feet[kRight].point));
  const Vector L = quarter.hip - V(HIPHANDLE_MARKER_HIP);
  const Vector chest_target = V(HIPHANDLE_MARKER_CHEST) + L +
                              Vector(0, 0, CurveValue(*bc, HIPHANDLE_GAIT_CURVE_10556, 0.5) * V(HIPHANDLE_WALK_10558).z);
  ExpectNear(quarter.chest_side, walking.chest_side + (chest_target - walking.chest));
}

TEST_F(StairTest, NothingWhileSlowingDownOrOnLevelGround) {
  for (auto [climb, slowdown] : {std::pair{0.5, true}, std::pair{0.0, false}}) {
    const WalkState walking = Walking(climb, slowdown);
    const WalkState after = Climbing(climb, slowdown);
    EXPECT_EQ(after.hip, walking.hip);
    EXPECT_EQ(after.chest_side, walking.chest_side);
    EXPECT_EQ(after.feet[kLeft].point, walking.feet[kLeft].point);
    EXPECT_EQ(after.feet[kRight].toe_lift, walking.feet[kRight].toe_lift);
  }
}

// Through the host: a climbing rig steps up with every frame and its feet rise with the
// steps; an idle rig never climbs.
TEST_F(WalkTest, ClimbingRigLiftsItsFeet) {
  StartAt(0.5);
  bc->SetFloat(HIPHANDLE_CLIMB, 1.0);
  Float highest = 0.0;
  for (Int32 n = 1; n <= 26; ++n) {
    Frame(n);
    highest = std::max(highest, V(HIPHANDLE_POSE_LEFT_FOOT_POINT).y);
  }
  EXPECT_GT(highest, V(HIPHANDLE_STAIR_STEP).y);
  EXPECT_NEAR(bc->GetMatrix(HIPHANDLE_BASE_MATRIX).off.y, 26 * 1.52, 1e-9);
}

}  // namespace
