// Arm actions: the gesture poses by timing and amount, the walk/stand blend of the key
// poses, and the presets stored for the right arm and mirrored for the left.
#include <string>

#include "walk/arm_action.h"
#include "walk_stage_fixture.h"

namespace walktest {
namespace {

using ArmActionTest = WalkStageTest;

// Every arm value the action stage writes, with its working value.
struct ArmOutput {
  Int32 left, right;
  Vector ArmWork::*value;
};

constexpr ArmOutput kArmOutputs[] = {
    {HIPHANDLE_POSE_LEFT_SHOULDER, HIPHANDLE_POSE_RIGHT_SHOULDER, &ArmWork::shoulder_offset},
    {HIPHANDLE_POSE_LEFT_ELBOW, HIPHANDLE_POSE_RIGHT_ELBOW, &ArmWork::elbow_target},
    {HIPHANDLE_POSE_LEFT_ARM_POLE, HIPHANDLE_POSE_RIGHT_ARM_POLE, &ArmWork::elbow_pole},
    {HIPHANDLE_POSE_LEFT_WRIST, HIPHANDLE_POSE_RIGHT_WRIST, &ArmWork::wrist_target},
    {HIPHANDLE_POSE_LEFT_FOREARM_TWIST, HIPHANDLE_POSE_RIGHT_FOREARM_TWIST, &ArmWork::hand_direction},
};

TEST_F(ArmActionTest, WithoutAnActionTheSwingValuesAreWritten) {
  const WalkState before = w;
  ArmAction(w, kLeft);
  ArmAction(w, kRight);
  for (const ArmOutput& o : kArmOutputs) {
    EXPECT_EQ(V(o.left), before.arms[kLeft].*o.value);
    EXPECT_EQ(V(o.right), before.arms[kRight].*o.value);
  }
}

// The alternative action always plays, but at amount 0 it leaves every value in every
// quarter (in the last quarter too, where the amount is a progress).
TEST_F(ArmActionTest, AlternativeActionAtAmountZeroKeepsTheSwing) {
  bc->SetBool(HIPHANDLE_ARM_13008, true);
  for (Float t : {0.1, 0.3, 0.6, 0.9, 1.0}) {
    bc->SetFloat(HIPHANDLE_ARM_13010, t);
    ArmWork arm = w.arms[kRight];
    PoseArmAction(*bc, kRight, 0.5, arm);
    for (const ArmOutput& o : kArmOutputs) EXPECT_EQ(arm.*o.value, w.arms[kRight].*o.value) << t;
  }
}

// The right arm's default action at full amount, standing: the gesture poses are the
// presets as stored, from the rest pose at t = 0 through the raised pose and the two
// keys to the end pose at t = 1; at the quarter boundaries both quarters agree.
struct GestureCase {
  const char* name;
  Float timing;
  Int32 elbow, wrist;  // the stand presets reached; 0: between keys
};

void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.name; }

class GestureTest : public WalkStageTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(GestureTest, FullAmountReachesTheKeyPoses) {
  bc->SetFloat(HIPHANDLE_ARM_13006, 1.0);
  bc->SetFloat(HIPHANDLE_ARM_13009, GetParam().timing);
  ArmWork arm = w.arms[kRight];
  PoseArmAction(*bc, kRight, 0.0, arm);
  ExpectNear(arm.elbow_target, V(GetParam().elbow));
  ExpectNear(arm.wrist_target, V(GetParam().wrist));
  EXPECT_EQ(arm.shoulder_offset, V(HIPHANDLE_PRESET_13011));
}

INSTANTIATE_TEST_SUITE_P(WalkArms, GestureTest,
                         ::testing::Values(GestureCase{"rest", 0.0, HIPHANDLE_PRESET_15023, HIPHANDLE_PRESET_15021},
                                           GestureCase{"raised", 0.25, HIPHANDLE_PRESET_15002, HIPHANDLE_PRESET_15000},
                                           GestureCase{"key1", 0.5, HIPHANDLE_PRESET_13033, HIPHANDLE_PRESET_13031},
                                           GestureCase{"key2", 0.75, HIPHANDLE_PRESET_13043, HIPHANDLE_PRESET_13041},
                                           GestureCase{"end", 1.0, HIPHANDLE_PRESET_15053, HIPHANDLE_PRESET_15051}),
                         [](const auto& info) { return std::string(info.param.name); });

// Walking (g = 1) takes the walk presets; the left arm mirrors them and adds half its
// raise offset to the raised elbow.
TEST_F(ArmActionTest, LeftArmMirrorsThePresetsAndAddsTheRaiseOffset) {
  bc->SetFloat(HIPHANDLE_ARM_13013, 1.0);
  bc->SetFloat(HIPHANDLE_ARM_13015, 0.25);
  bc->SetVector(HIPHANDLE_PREF_13017, Vector(4, 6, 8));
  ArmWork standing = w.arms[kLeft];
  PoseArmAction(*bc, kLeft, 0.0, standing);
  ExpectNear(standing.elbow_target, Mirror(V(HIPHANDLE_PRESET_15002) + Vector(2, 3, 4)));
  ExpectNear(standing.elbow_pole, Mirror(V(HIPHANDLE_PRESET_15003) + Vector(2, 3, 4)));
  ExpectNear(standing.wrist_target, Mirror(V(HIPHANDLE_PRESET_15000) + Vector(4, 6, 8)));
  EXPECT_EQ(standing.shoulder_offset, V(HIPHANDLE_PRESET_13019));
  ArmWork walking = w.arms[kLeft];
  PoseArmAction(*bc, kLeft, 1.0, walking);
  ExpectNear(walking.wrist_target, Mirror(V(HIPHANDLE_PRESET_13000) + Vector(4, 6, 8)));
}

TEST_F(ArmActionTest, KeyPoseBlendFollowsTheSpeed) {
  EXPECT_EQ(KeyPoseBlend(0.1), 0.0);
  EXPECT_EQ(KeyPoseBlend(0.05), 0.0);
  EXPECT_NEAR(KeyPoseBlend(0.3), 0.5, 1e-15);
  EXPECT_EQ(KeyPoseBlend(0.5), 1.0);
  EXPECT_EQ(KeyPoseBlend(2.0), 1.0);
}

// In the last quarter the amount is a progress: first toward the second key, then along
// the gesture; elbow and pole by 1.333 A up to 0.75, wrist and hand by 2 A up to 0.5.
TEST_F(ArmActionTest, LastQuarterAmountCarriesTheArmToTheSecondKey) {
  bc->SetFloat(HIPHANDLE_ARM_13009, 0.9);
  const ArmWork swing = w.arms[kRight];
  bc->SetFloat(HIPHANDLE_ARM_13006, 0.75);
  ArmWork arm = swing;
  PoseArmAction(*bc, kRight, 0.0, arm);
  const Vector k2 = V(HIPHANDLE_PRESET_13043);
  ExpectNear(arm.elbow_target, swing.elbow_target + (k2 - swing.elbow_target) * 0.99975);
  bc->SetFloat(HIPHANDLE_ARM_13006, 0.5);
  arm = swing;
  PoseArmAction(*bc, kRight, 0.0, arm);
  ExpectNear(arm.wrist_target, V(HIPHANDLE_PRESET_13041));
  // Full amount: the gesture itself, 0.6 of the way from the key to the end pose.
  bc->SetFloat(HIPHANDLE_ARM_13006, 1.0);
  arm = swing;
  PoseArmAction(*bc, kRight, 0.0, arm);
  ExpectNear(arm.wrist_target, Lerp(V(HIPHANDLE_PRESET_13041), V(HIPHANDLE_PRESET_15051), 0.6));
  ExpectNear(arm.elbow_target, Lerp(V(HIPHANDLE_PRESET_13043), V(HIPHANDLE_PRESET_15053), 0.6));
}

// The rest-set mix moves the rest pose toward the alternative sets.
TEST_F(ArmActionTest, RestMixBlendsTheAlternativeRestSet) {
  bc->SetFloat(HIPHANDLE_ARM_13006, 1.0);
  bc->SetFloat(HIPHANDLE_ARM_13065, 0.5);
  bc->SetVector(HIPHANDLE_PREF_13025, Vector(0, 0, 8));
  ArmWork arm = w.arms[kRight];
  PoseArmAction(*bc, kRight, 0.0, arm);
  ExpectNear(arm.wrist_target, Lerp(V(HIPHANDLE_PRESET_15021), V(HIPHANDLE_PRESET_15061), 0.5) + Vector(0, 0, 8));
  ExpectNear(arm.elbow_target, Lerp(V(HIPHANDLE_PRESET_15023), V(HIPHANDLE_PRESET_15063), 0.5) + Vector(0, 0, 2));
}

// With mirrored swings and the same settings on both sides, the arms mirror each other.
TEST_F(ArmActionTest, MirroredSettingsGiveMirroredArms) {
  bc->SetFloat(HIPHANDLE_ARM_13006, 0.7);
  bc->SetFloat(HIPHANDLE_ARM_13009, 0.6);
  bc->SetFloat(HIPHANDLE_ARM_13013, 0.7);
  bc->SetFloat(HIPHANDLE_ARM_13015, 0.6);
  bc->SetVector(HIPHANDLE_PRESET_13019, Mirror(V(HIPHANDLE_PRESET_13011)));
  w.speed = 0.3;
  ArmAction(w, kLeft);
  ArmAction(w, kRight);
  for (const ArmOutput& o : kArmOutputs) ExpectNear(V(o.left), Mirror(V(o.right)));
}

}  // namespace
}  // namespace walktest
