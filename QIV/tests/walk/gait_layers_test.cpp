// Walk and run layers of the trunk, arms and head.
#include "walk/walk_math.h"
#include "walk_fixture.h"

namespace {

using namespace walktest;
using hiphandle::walk::ArmWork;
using hiphandle::walk::GaitLayers;
using hiphandle::walk::kLeft;
using hiphandle::walk::kRight;
using hiphandle::walk::Mirror;
using hiphandle::walk::WalkState;

// Speed 0.5, frame 1: gait phase 0, where the trunk curves sit on their first knots.
TEST_F(WalkTest, WalkingPoseAtGaitPhaseZero) {
  StartAt(0.5);
  Frame(1);
  ASSERT_EQ(F(HIPHANDLE_PHASE), 0.0);
  const WalkState& w = Pose();
  EXPECT_EQ(w.hip, Vector(2, 98, -7.5));
  EXPECT_EQ(V(HIPHANDLE_POSE_LEFT_FOOT_POINT), Vector(6, 0, -3.4));
  EXPECT_EQ(V(HIPHANDLE_POSE_LEFT_FOOT_DIRECTION), Vector(6, 0, 26.6));
  EXPECT_NEAR(Len(w.spine - w.hip), w.spine_length, 1e-9);
  EXPECT_NEAR(Len(w.chest - w.spine), w.chest_length, 1e-9);
}

// With every curve at 0 and a full walk, the bob carries the trunk and the arm targets 10
// units forward; the hip front point takes no share of its x and z.
TEST_F(WalkTest, FlatWalkStandsTenUnitsForward) {
  FlattenCurves();
  WalkState w = WalkingState(1, 0, 0.3, 0.8, 0.45, 0.95, 0.3);
  const WalkState rest = w;
  GaitLayers(w);
  const Vector forward(0, 0, -10);
  EXPECT_EQ(w.hip, rest.hip + forward);
  EXPECT_EQ(w.hip_side, rest.hip_side + forward);
  EXPECT_EQ(w.chest_front, rest.chest_front + forward);
  EXPECT_EQ(w.chest_side, rest.chest_side + forward);
  for (Int32 side : {kLeft, kRight}) {
    EXPECT_EQ(w.arms[side].elbow_target, rest.arms[side].elbow_target + forward);
    EXPECT_EQ(w.arms[side].wrist_target, rest.arms[side].wrist_target + forward);
    EXPECT_EQ(w.arms[side].hand_direction, rest.arms[side].hand_direction);
  }
  EXPECT_EQ(w.hip_front, V(HIPHANDLE_MARKER_HIP_FRONT));
}

// The hip offset enters the points once, twice or scaled by the walk weight.
struct OffsetCase {
  const char* name;
  Vector (*point)(const WalkState&);
  Float times;  // multiples of the hip offset at W = 0.5, R = 1
};

void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

const OffsetCase kOffsetCases[] = {
    {"hip", [](const WalkState& w) { return w.hip; }, 1},
    {"hip side", [](const WalkState& w) { return w.hip_side; }, 1},
    {"hip front", [](const WalkState& w) { return w.hip_front; }, 0.5},
    {"chest front", [](const WalkState& w) { return w.chest_front; }, 1},
    {"chest side", [](const WalkState& w) { return w.chest_side; }, 2},
    {"left elbow target", [](const WalkState& w) { return w.arms[kLeft].elbow_target; }, 2},
    {"right wrist target", [](const WalkState& w) { return w.arms[kRight].wrist_target; }, 1.5},
    {"left hand direction", [](const WalkState& w) { return w.arms[kLeft].hand_direction; }, 0},
};

class HipOffsetTest : public WalkTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(HipOffsetTest, FullRunMovesByTheOffset) {
  const OffsetCase& c = GetParam();
  WalkState plain = WalkingState(0.5, 1, 0.3, 0.8, 0.45, 0.95, 0.3);
  GaitLayers(plain);
  const Vector h(1, 2, 3);
  bc->SetVector(HIPHANDLE_HIP_OFFSET, h);
  WalkState offset = WalkingState(0.5, 1, 0.3, 0.8, 0.45, 0.95, 0.3);
  GaitLayers(offset);
  ExpectNear(c.point(offset) - c.point(plain), c.times * h);
}

INSTANTIATE_TEST_SUITE_P(Cases, HipOffsetTest, ::testing::ValuesIn(kOffsetCases));

// With no sideways amplitude the figure is symmetric: the right arm at a phase is the
// mirror of the left arm at that phase, walking and running.
TEST_F(WalkTest, RightArmMirrorsTheLeftAtTheSamePhase) {
  bc->SetVector(HIPHANDLE_WALK_10507, Vector(0, 2, 1));
  for (Float run : {0.0, 0.6}) {
    WalkState a = WalkingState(1, run, 0.3, 0.8, 0.2, 0.7, 0.3);
    WalkState b = WalkingState(1, run, 0.3, 0.8, 0.7, 0.2, 0.3);
    GaitLayers(a);
    GaitLayers(b);
    for (auto get : {+[](const ArmWork& x) { return x.elbow_target; }, +[](const ArmWork& x) { return x.elbow_pole; },
                     +[](const ArmWork& x) { return x.wrist_target; }, +[](const ArmWork& x) { return x.hand_direction; },
                     +[](const ArmWork& x) { return x.shoulder_offset; }}) {
      ExpectNear(get(b.arms[kRight]), Mirror(get(a.arms[kLeft])));
      ExpectNear(get(a.arms[kRight]), Mirror(get(b.arms[kLeft])));
    }
  }
}

// At full run the face looks 15 units ahead of the head; a head target (chest-frame
// coordinates) replaces the face point walking or running, without the run's pull.
TEST_F(WalkTest, HeadDirectionRunPullAndHeadTarget) {
  bc->SetVector(HIPHANDLE_PREF_14028, Vector(1, 2, 0));
  WalkState run = WalkingState(1, 1, 0.3, 0.8, 0.45, 0.95, 0.3);
  GaitLayers(run);
  ExpectNear(run.head_direction, run.head - Vector(0, 0, 15) + Vector(1, 2, 0));

  bc->SetBool(HIPHANDLE_HEAD_TARGET_ON, true);
  bc->SetVector(HIPHANDLE_HEAD_TARGET, Vector(0, 40, -30));
  for (Float r : {0.0, 1.0}) {
    WalkState w = WalkingState(1, r, 0.3, 0.8, 0.45, 0.95, 0.3);
    GaitLayers(w);
    const Matrix c = hiphandle::walk::ChestFrame(w.chest, w.chest_front, w.chest_side);
    EXPECT_EQ(w.head_direction, c * Vector(0, 40, -30) + Vector(1, 2, 0)) << r;
  }
}

TEST_F(WalkTest, RunningTiltsTheHeadTop) {
  WalkState walk = WalkingState(1, 0, 0.3, 0.8, 0.45, 0.95, 0.3);
  GaitLayers(walk);
  const Matrix c = hiphandle::walk::ChestFrame(walk.chest, walk.chest_front, walk.chest_side);
  EXPECT_EQ(walk.head_top, c * V(HIPHANDLE_CHESTLOCAL_HEAD_TOP));
  WalkState run = WalkingState(1, 1, 0.3, 0.8, 0.45, 0.95, 0.3);
  GaitLayers(run);
  const Matrix rc = hiphandle::walk::ChestFrame(run.chest, run.chest_front, run.chest_side);
  EXPECT_EQ(run.head_top, rc * V(HIPHANDLE_CHESTLOCAL_HEAD_TOP) + Vector(0, 0, F(HIPHANDLE_PREF_14033)));
}

// The run layer's spine comes from the upper spine marker whatever bones are linked, and
// spine and chest keep their lengths from the blended hip.
TEST_F(WalkTest, FullRunKeepsSpineAndChestLengths) {
  bc->SetVector(HIPHANDLE_PREF_14032, Vector(0, 3, 0));
  WalkState w = WalkingState(1, 1, 0.6, 0.1, 0.75, 0.25, 0.6);
  GaitLayers(w);
  EXPECT_NEAR(Len(w.spine - w.hip), w.spine_length, 1e-9);
  EXPECT_NEAR(Len(w.chest - w.spine), w.chest_length + 3, 1e-9);
}

}  // namespace
