// Posing bones from markers: each linked joint takes its bone-table frame carried by the
// rig's matrix as its global matrix, the hip joint's parent the rig's matrix itself; joints
// carried by a step move only when that step runs; the rig's container is not written.
#include <gtest/gtest.h>

#include "bare_rig_fixture.h"
#include "joint_figure_support.h"
#include "ohiphandle.h"

namespace {

using namespace hiphandle;

class PoseBonesTest : public rigtest::BareRigTest<> {
 protected:
  void SetUp() override {
    BareRigTest::SetUp();
    ASSERT_TRUE(plugin.Init(rig));
    bc->SetVector(HIPHANDLE_MARKER_LEFT_WRIST, Vector(60, 110, 5));  // off the default figure
    frames = ComputeBoneFrames(*bc);
    // The figure starts away from the markers: every joint one unit up.
    BoneFrames start = frames;
    for (Matrix& m : start) m.off += Vector(0, 1, 0);
    figure = rigtest::BuildJointFigure(doc, bc, start);
  }
  // The local matrix each joint had before the call: a joint that is not placed keeps it
  // (and follows its parent).
  std::array<Matrix, kBoneCount> Before() const {
    std::array<Matrix, kBoneCount> m;
    for (Int32 i = 0; i < kBoneCount; ++i) m[i] = figure[i]->GetMl();
    return m;
  }

  BoneFrames frames;
  rigtest::JointFigure figure;
};

TEST_F(PoseBonesTest, EveryLinkedJointTakesItsFrameWhereTheRigStands) {
  const Matrix mg(Vector(30, 0, -7), Vector(0, 0, 1), Vector(0, 1, 0), Vector(-1, 0, 0));
  const BaseContainer before = *bc;
  plugin.PoseBonesFromMarkers(mg, bc, doc);
  for (Int32 i = 0; i < kBoneCount; ++i)
    EXPECT_TRUE(rigtest::MatrixNear(figure[i]->GetMg(), mg * frames[i])) << kBoneTable[i].name;
  EXPECT_TRUE(rigtest::MatrixNear(figure.root->GetMg(), mg));
  EXPECT_EQ(bc->GetCount(), before.GetCount());
  for (Int32 i = 0; i < bc->GetCount(); ++i) {
    if (bc->GetIndexData(i).GetType() != DA_VECTOR) continue;
    EXPECT_EQ(bc->GetIndexData(i).GetVector(), before.GetData(bc->GetIndexId(i)).GetVector());
  }
}

TEST_F(PoseBonesTest, HipWithoutParentTouchesNothingElse) {
  figure[kBoneHip]->Remove();
  doc->InsertObject(figure[kBoneHip], nullptr, nullptr);
  const Matrix rootBefore = figure.root->GetMg();
  const Matrix mg(Vector(5, 5, 5), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1));
  plugin.PoseBonesFromMarkers(mg, bc, doc);
  EXPECT_TRUE(rigtest::MatrixNear(figure[kBoneHip]->GetMg(), mg * frames[kBoneHip]));
  EXPECT_EQ(figure.root->GetMg(), rootBefore);
}

TEST_F(PoseBonesTest, NoHipLinkLeavesTheParentAlone) {
  bc->SetLink(HIPHANDLE_CHARACTER, nullptr);
  const Matrix rootBefore = figure.root->GetMg();
  const Matrix hipBefore = figure[kBoneHip]->GetMl();
  const Matrix mg(Vector(5, 5, 5), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1));
  plugin.PoseBonesFromMarkers(mg, bc, doc);
  EXPECT_EQ(figure.root->GetMg(), rootBefore);
  EXPECT_EQ(figure[kBoneHip]->GetMl(), hipBefore);
  EXPECT_TRUE(rigtest::MatrixNear(figure[kBoneLeftThigh]->GetMg(), mg * frames[kBoneLeftThigh]));
}

// An empty link skips its joint and every joint its step carries; the rest are placed.
struct SkipCase {
  const char* name;
  Int32 emptyRow;
  std::vector<Int32> unmoved;  // rows besides emptyRow
};

class PoseBonesSkipTest : public PoseBonesTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(PoseBonesSkipTest, EmptyLinkSkipsItsStep) {
  const SkipCase& c = GetParam();
  bc->SetLink(kBoneTable[c.emptyRow].link, nullptr);
  const auto before = Before();
  plugin.PoseBonesFromMarkers(Matrix(), bc, doc);
  std::vector<bool> stays(kBoneCount, false);
  stays[c.emptyRow] = true;
  for (Int32 row : c.unmoved) stays[row] = true;
  for (Int32 i = 0; i < kBoneCount; ++i) {
    if (stays[i])
      EXPECT_EQ(figure[i]->GetMl(), before[i]) << kBoneTable[i].name;
    else
      EXPECT_TRUE(rigtest::MatrixNear(figure[i]->GetMg(), frames[i])) << kBoneTable[i].name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PoseBonesSkipTest,
    ::testing::Values(SkipCase{"left_elbow", kBoneLeftElbow, {kBoneLeftForearm, kBoneLeftHand, kBoneLeftHandTip}},
                      SkipCase{"left_hand", kBoneLeftHand, {kBoneLeftHandTip}},
                      SkipCase{"right_elbow", kBoneRightElbow, {kBoneRightForearm, kBoneRightHand, kBoneRightHandTip}},
                      SkipCase{"right_toes", kBoneRightToes, {kBoneRightToesEnd}},
                      SkipCase{"left_toes", kBoneLeftToes, {kBoneLeftToesEnd}},
                      SkipCase{"head", kBoneHead, {kBoneHeadTip}}, SkipCase{"left_forearm", kBoneLeftForearm, {}},
                      SkipCase{"chest", kBoneChest, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A link to something that is not an object counts as empty.
TEST_F(PoseBonesTest, LinkToATagIsSkipped) {
  BaseTag* tag = hostlayer::AllocBareTag(5600);
  figure[kBoneNeck]->InsertTag(tag);
  bc->SetLink(HIPHANDLE_BONE_NECK, tag);
  const auto before = Before();
  plugin.PoseBonesFromMarkers(Matrix(), bc, doc);
  EXPECT_EQ(figure[kBoneNeck]->GetMl(), before[kBoneNeck]);
  EXPECT_TRUE(rigtest::MatrixNear(figure[kBoneHead]->GetMg(), frames[kBoneHead]));
}

}  // namespace
