// The trunk stage: the hip, chest and head controllers pulling the trunk and head, the
// solved trunk and head points, and the head nod of the arm actions.
#include <string>

#include "oqivikchest.h"
#include "walk_stage_fixture.h"

namespace walktest {
namespace {

using TrunkTest = WalkStageTest;

struct Written {
  Int32 id;
  Vector WalkState::*point;
};

constexpr Written kTrunkOutputs[] = {
    {HIPHANDLE_POSE_HIP_POINT, &WalkState::hip},        {HIPHANDLE_POSE_HIP_SIDE_POINT, &WalkState::hip_side},
    {HIPHANDLE_POSE_POINT_10526, &WalkState::hip_front}, {HIPHANDLE_POSE_POINT_10574, &WalkState::spine},
    {HIPHANDLE_POSE_CHEST_POINT, &WalkState::chest},     {HIPHANDLE_POSE_POINT_10568, &WalkState::chest_front},
    {HIPHANDLE_POSE_POINT_10573, &WalkState::chest_side}, {HIPHANDLE_POSE_HEAD, &WalkState::head},
    {HIPHANDLE_POSE_HEAD_DIRECTION, &WalkState::head_direction}, {HIPHANDLE_POSE_HEAD_TOP, &WalkState::head_top},
};

TEST_F(TrunkTest, WithoutControllersTheWorkingPointsAreWritten) {
  const WalkState before = w;
  TrunkControllers(w);
  for (const Written& o : kTrunkOutputs) {
    EXPECT_EQ(V(o.id), before.*o.point) << o.id;
    EXPECT_EQ(w.*o.point, before.*o.point) << o.id;
  }
  // The hip back vector: halfway between the chest's and the hip's backward directions.
  EXPECT_EQ(V(HIPHANDLE_POSE_POINT_10585), Vector(0, 0, 45));
}

TEST_F(TrunkTest, HipControllerPositionMovesTheWholeTrunk) {
  AddController(HIPHANDLE_IK_HIP, Vector(5, 90, 0));
  const WalkState before = w;
  TrunkControllers(w);
  ExpectNear(V(HIPHANDLE_POSE_HIP_POINT), Vector(5, 90, 0));
  const Vector d = Vector(5, 90, 0) - before.hip;
  for (const Written& o : kTrunkOutputs) ExpectNear(V(o.id), before.*o.point + d);
}

TEST_F(TrunkTest, HipControllerPullsByItsEffectiveWeight) {
  bc->SetFloat(HIPHANDLE_CONTROLLER_INFLUENCE, 0.5);
  AddController(HIPHANDLE_IK_HIP, Vector(5, 90, 0), {.weight = 0.5, .baseRelative = false});
  const Vector hip = w.hip;
  TrunkControllers(w);
  ExpectNear(V(HIPHANDLE_POSE_HIP_POINT), hip + (Vector(5, 90, 0) - hip) * 0.25);
}

// A singular walking base frame inverts to the identity: a base-relative controller then
// acts at its own global position.
TEST_F(TrunkTest, SingularBaseFrameTakesTheControllersGlobalMatrix) {
  BaseObject* hip = AddController(HIPHANDLE_IK_HIP, Vector(5, 90, 0));
  hip->SetMg(Matrix(Vector(-3, 95, 7), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  bc->SetMatrix(HIPHANDLE_BASE_MATRIX, Matrix(Vector(30, 0, -200), Vector(), Vector(0, 1, 0), Vector(0, 0, 1)));
  StartWalkState(w, rig, bc, doc);
  TrunkControllers(w);
  EXPECT_EQ(V(HIPHANDLE_POSE_HIP_POINT), Vector(-3, 95, 7));
}

TEST_F(TrunkTest, HipControllerRotationTurnsTheHipHandles) {
  const Matrix turned(Vector(0, 80, 0), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0));
  AddController(HIPHANDLE_IK_HIP, turned, {.position = false, .rotation = true});
  TrunkControllers(w);
  const Vector hip = V(HIPHANDLE_POSE_HIP_POINT);
  EXPECT_EQ(hip, Vector(0, 100, 2.5));
  ExpectNear(V(HIPHANDLE_POSE_HIP_SIDE_POINT), hip + Vector(0, 0, -45));
  ExpectNear(V(HIPHANDLE_POSE_POINT_10526), hip + Vector(-45, 0, 0));
}

TEST_F(TrunkTest, ChestControllerTurnPlacesTheHeadInTheTurnedChest) {
  // Turned a quarter about y: the chest's front (its -z) now faces -x.
  const Matrix turned(Vector(0, 125, 4), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0));
  AddController(HIPHANDLE_IK_CHEST, turned, {.position = false, .rotation = true});
  TrunkControllers(w);
  ExpectNear(V(HIPHANDLE_POSE_POINT_10568), Vector(-45, 125, 4));
  ExpectNear(V(HIPHANDLE_POSE_POINT_10573), Vector(0, 125, -41));
  const Vector head = V(HIPHANDLE_CHESTLOCAL_HEAD);  // (0, y, z) in the chest, whose z now runs along +x
  ExpectNear(V(HIPHANDLE_POSE_HEAD), Vector(0, 125, 4) + Vector(head.z, head.y, 0));
  EXPECT_EQ(V(HIPHANDLE_POSE_CHEST_POINT), Vector(0, 125, 4));
}

// The spine joints linked decide the spine's lengths; in every configuration the chest
// ends toward the controller on a spine of the rig's lengths.
struct SpineCase {
  const char* name;
  Bool upper, lower;
};

void PrintTo(const SpineCase& c, std::ostream* os) { *os << c.name; }

class ChestPositionTest : public WalkStageTest, public ::testing::WithParamInterface<SpineCase> {};

TEST_P(ChestPositionTest, ChestEndsOnTheSpineTowardTheController) {
  if (GetParam().upper) bc->SetLink(HIPHANDLE_BONE_UPPER_SPINE, AddController(0, Vector(), {}));
  if (GetParam().lower) bc->SetLink(HIPHANDLE_BONE_LOWER_SPINE, AddController(0, Vector(), {}));
  const Vector m0 = V(HIPHANDLE_MARKER_HIP), m1 = V(HIPHANDLE_MARKER_LOWER_SPINE);
  const Vector m2 = V(HIPHANDLE_MARKER_UPPER_SPINE), m3 = V(HIPHANDLE_MARKER_CHEST);
  // Closer to the hip than the spine is long: the spine has to reach past the goal.
  const Vector goal(10, 110, -5);
  AddController(HIPHANDLE_IK_CHEST, goal);
  const WalkState before = w;
  TrunkControllers(w);
  const Vector hip = V(HIPHANDLE_POSE_HIP_POINT), spine = V(HIPHANDLE_POSE_POINT_10574);
  const Vector chest = V(HIPHANDLE_POSE_CHEST_POINT);
  EXPECT_EQ(hip, before.hip);
  const Vector toGoal = Normalize(goal - hip);
  if (GetParam().upper && GetParam().lower) {
    const Vector t = hip + Vector(0, 4.35, 0);  // the lower spine point in the hip frame
    EXPECT_NEAR(Len(spine - t), Len(m2 - m1), 1e-9);
    EXPECT_NEAR(Len(chest - spine), Len(m2 - m3), 1e-9);
  } else if (GetParam().upper || GetParam().lower) {
    const Vector joint = GetParam().upper ? m2 : m1;
    EXPECT_NEAR(Len(spine - hip), Len(joint - m0), 1e-9);
    EXPECT_NEAR(Len(chest - spine), Len(joint - m3), 1e-9);
  } else {
    // No spine joints: chest and spine point both end at the full spine length from the
    // hip straight toward the goal, not folded back onto the hip.
    ExpectNear(chest, hip + toGoal * Len(m3 - m0));
    ExpectNear(spine, chest);
  }
  // The head moves with the chest.
  ExpectNear(V(HIPHANDLE_POSE_HEAD) - chest, before.head - before.chest);
  EXPECT_GT(Dot(Normalize(chest - hip), toGoal), 0.9);
}

INSTANTIATE_TEST_SUITE_P(WalkTrunk, ChestPositionTest,
                         ::testing::Values(SpineCase{"both_spine_joints", true, true},
                                           SpineCase{"upper_spine_joint", true, false},
                                           SpineCase{"lower_spine_joint", false, true},
                                           SpineCase{"no_spine_joint", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrunkTest, ChestPositionPullsTheShouldersToTheCollarTips) {
  BaseObject* chest = AddController(HIPHANDLE_IK_CHEST, Vector(0, 125, 4), {.weight = 0.5});
  chest->GetDataInstance()->SetVector(IKCHEST_LEFT_COLLAR_TIP, Vector(20, 20, 0));
  chest->GetDataInstance()->SetVector(IKCHEST_RIGHT_COLLAR_TIP, Vector(-18, 22, 0));
  const Vector left = w.arms[kLeft].shoulder_offset, right = w.arms[kRight].shoulder_offset;
  TrunkControllers(w);
  ExpectNear(w.arms[kLeft].shoulder_offset, left + (Vector(20, 20, 0) - left) * 0.5);
  ExpectNear(w.arms[kRight].shoulder_offset, right + (Vector(-18, 22, 0) - right) * 0.5);

  // Without its position switch the chest leaves the shoulders alone.
  StandAtMarkers();
  chest->GetDataInstance()->SetBool(IKCTRL_USE_POSITION, false);
  TrunkControllers(w);
  EXPECT_EQ(w.arms[kLeft].shoulder_offset, left);
}

TEST_F(TrunkTest, ChestTurnPullsTheHipBackVector) {
  BaseObject* chest = AddController(HIPHANDLE_IK_CHEST, Vector(0, 125, 4), {.position = false, .rotation = true});
  chest->GetDataInstance()->SetVector(IKCHEST_HIP, Vector(0, -20, 0));
  chest->GetDataInstance()->SetVector(IKCHEST_HIP_DIRECTION, Vector(0, -20, -30));
  TrunkControllers(w);
  ExpectNear(V(HIPHANDLE_POSE_POINT_10585), Vector(0, 0, 30));
}

TEST_F(TrunkTest, HeadControllerTurnsTheHeadByUnitAxes) {
  const Matrix turned(Vector(0, 160, 0), Vector(1, 0, 0), Vector(0, 0, -1), Vector(0, 1, 0));
  AddController(HIPHANDLE_IK_HEAD, turned);
  TrunkControllers(w);
  const Vector head = V(HIPHANDLE_POSE_HEAD);
  ExpectNear(V(HIPHANDLE_POSE_HEAD_TOP), head + Vector(0, 0, -1));
  ExpectNear(V(HIPHANDLE_POSE_HEAD_DIRECTION), head + Vector(0, -1, 0));
  ExpectNear(w.head_top, V(HIPHANDLE_POSE_HEAD_TOP));
}

// Strength 0: no controller acts, but the spine point is still written (the pose tag
// poses the spine from it on every frame).
TEST_F(TrunkTest, StrengthZeroLeavesControllersOutButWritesTheSpine) {
  bc->SetFloat(HIPHANDLE_CONTROLLER_INFLUENCE, 0.0);
  AddController(HIPHANDLE_IK_HIP, Vector(5, 90, 0));
  AddController(HIPHANDLE_IK_HEAD, Vector(0, 160, 0));
  bc->SetVector(HIPHANDLE_POSE_POINT_10574, Vector(1, 2, 3));
  const WalkState before = w;
  TrunkControllers(w);
  for (const Written& o : kTrunkOutputs) EXPECT_EQ(V(o.id), before.*o.point) << o.id;
}

struct NodCase {
  const char* name;
  Bool rightAlt, leftAlt;
  Float rightTiming, rightAmount, leftTiming, leftAmount;
  Float rho;  // the nod ramp; 0: none
};

void PrintTo(const NodCase& c, std::ostream* os) { *os << c.name; }

class NodTest : public WalkStageTest, public ::testing::WithParamInterface<NodCase> {};

TEST_P(NodTest, NodsTheHeadTopAlongZ) {
  const NodCase& c = GetParam();
  bc->SetBool(c.rightAlt ? HIPHANDLE_ARM_13008 : 0, c.rightAlt);
  bc->SetBool(c.leftAlt ? HIPHANDLE_ARM_13012 : 0, c.leftAlt);
  bc->SetFloat(c.rightAlt ? HIPHANDLE_ARM_13010 : HIPHANDLE_ARM_13009, c.rightTiming);
  bc->SetFloat(c.rightAlt ? HIPHANDLE_ARM_13007 : HIPHANDLE_ARM_13006, c.rightAmount);
  bc->SetFloat(c.leftAlt ? HIPHANDLE_ARM_13016 : HIPHANDLE_ARM_13015, c.leftTiming);
  bc->SetFloat(c.leftAlt ? HIPHANDLE_ARM_13014 : HIPHANDLE_ARM_13013, c.leftAmount);
  const Vector top = w.head_top;
  TrunkControllers(w);
  EXPECT_EQ(V(HIPHANDLE_POSE_HEAD_TOP), top + Vector(0, 0, -10) * c.rho);
}

INSTANTIATE_TEST_SUITE_P(
    WalkTrunk, NodTest,
    ::testing::Values(NodCase{"right_peak", false, false, 0.5, 1, 0, 0, 0.9999999999999998},
                      NodCase{"window_open_at_0_4", false, false, 0.4, 1, 0, 0, 0},
                      NodCase{"window_closed_at_0_6", false, false, 0.6, 1, 0, 0, 2.220446049250313e-16},
                      NodCase{"left_inside_wins", false, false, 0.45, 1, 0.5, 0.5, (0.5 * 10) * (0.5 - 0.4)},
                      NodCase{"left_alone", false, false, 0.2, 1, 0.45, 1, (1.0 * 10) * (0.45 - 0.4)},
                      NodCase{"right_alternative", true, false, 0.55, 1, 0, 0, 1 - (0.55 - 0.5) * 10},
                      NodCase{"left_alternative", true, true, 0.3, 1, 0.42, 2, (2.0 * 10) * (0.42 - 0.4)},
                      NodCase{"switch_without_ramp", false, true, 0.5, 1, 0.7, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace walktest
