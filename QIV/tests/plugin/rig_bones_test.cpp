// The bones and the markers through the host's evaluation: in mode 0 with the pose switch
// on, a marker edit in the panel poses the linked joints at the next evaluation; in mode 4
// a bound rig's markers follow the joints every frame.
#include "ohiphandle.h"
#include "rig_plugin_support.h"

namespace {

constexpr Int32 kPoseTagType = 1036700;

Matrix At(const Vector& p) { return Matrix(p, Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)); }

// A rig carrying a pose tag, and a small joint figure: a root null with the hip joint, the
// left thigh and knee, the head under it.
class RigBonesTest : public rigtest::RigTest {
 protected:
  void SetUp() override {
    RigTest::SetUp();
    rig->InsertTag(hostlayer::AllocBareTag(kPoseTagType));
    root = Add(Onull);
    hip = Add(Ojoint, root);
    thigh = Add(Ojoint, hip);
    knee = Add(Ojoint, thigh);
    head = Add(Ojoint, hip);
    bc->SetLink(HIPHANDLE_CHARACTER, hip);
    bc->SetLink(HIPHANDLE_BONE_LEFT_THIGH, thigh);
    bc->SetLink(HIPHANDLE_BONE_LEFT_KNEE, knee);
    bc->SetLink(HIPHANDLE_BONE_HEAD, head);
  }
  void EvaluateAt(Int32 frame) {
    doc->SetTime(BaseTime(frame, doc->GetFps()));
    hostlayer::EvaluateDocument(doc);
  }

  BaseObject *root = nullptr, *hip = nullptr, *thigh = nullptr, *knee = nullptr, *head = nullptr;
};

TEST_F(RigBonesTest, Mode0MarkerEditPosesTheJoints) {
  bc->SetInt32(HIPHANDLE_MODE, 0);
  bc->SetBool(HIPHANDLE_POSE_BONES, true);
  rig->SetMg(At(Vector(30, 0, 0)));
  EvaluateAt(1);
  ASSERT_EQ(hostlayer::PanelSetParameter(rig, HIPHANDLE_MARKER_LEFT_KNEE, Vector(12, 52, -3)),
            hostlayer::PanelResult::Done);
  const BaseContainer before = *bc;
  EvaluateAt(1);
  // The joints stand on the markers where the rig stands; the hip joint's parent carries
  // the rig's matrix.
  EXPECT_EQ(knee->GetMg().off, Vector(42, 52, -3));
  EXPECT_EQ(thigh->GetMg().off, rig->GetMg() * bc->GetVector(HIPHANDLE_MARKER_LEFT_THIGH));
  EXPECT_EQ(hip->GetMg().off, rig->GetMg() * bc->GetVector(HIPHANDLE_MARKER_HIP));
  EXPECT_EQ(head->GetMg().off, rig->GetMg() * bc->GetVector(HIPHANDLE_MARKER_HEAD));
  EXPECT_EQ(root->GetMg(), rig->GetMg());
  for (Int32 id : rigtest::ChangedIds(before, *bc))
    EXPECT_TRUE(id == HIPHANDLE_TIME || id == HIPHANDLE_LAST_TIME) << id;
}

TEST_F(RigBonesTest, PoseSwitchOffLeavesTheJoints) {
  bc->SetInt32(HIPHANDLE_MODE, 0);
  knee->SetMg(At(Vector(1, 2, 3)));
  EvaluateAt(1);
  hostlayer::PanelSetParameter(rig, HIPHANDLE_MARKER_LEFT_KNEE, Vector(12, 52, -3));
  EvaluateAt(1);
  EXPECT_EQ(knee->GetMg().off, Vector(1, 2, 3));
}

class RigReadTest : public RigBonesTest {
 protected:
  void SetUp() override {
    RigBonesTest::SetUp();
    bc->SetInt32(HIPHANDLE_MODE, 4);
    bc->SetBool(HIPHANDLE_BOUND, true);
    root->SetMg(At(Vector(0, 10, 0)));
    hip->SetMg(At(Vector(0, 100, 0)));
    thigh->SetMg(At(Vector(9, 95, 0)));
    knee->SetMg(At(Vector(9, 55, 0)));
    head->SetMg(At(Vector(0, 170, 0)));
  }
};

TEST_F(RigReadTest, Mode4MarkersFollowTheJointsEveryFrame) {
  EvaluateAt(1);
  EXPECT_EQ(rig->GetMg(), root->GetMg());
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_HIP), Vector(0, 90, 0));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_LEFT_KNEE), Vector(9, 45, 0));
  knee->SetMg(At(Vector(9, 60, -10)));
  head->SetMg(At(Vector(2, 172, 0)));
  EvaluateAt(2);
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_LEFT_KNEE), Vector(9, 50, -10));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_HEAD), Vector(2, 162, 0));
}

TEST_F(RigReadTest, WithoutHipLinkNothingHappens) {
  bc->SetLink(HIPHANDLE_CHARACTER, nullptr);
  const Matrix mg = rig->GetMg();
  const BaseContainer before = *bc;
  EvaluateAt(1);
  EXPECT_EQ(rig->GetMg(), mg);
  for (Int32 id : rigtest::ChangedIds(before, *bc))
    EXPECT_TRUE(id == HIPHANDLE_TIME || id == HIPHANDLE_LAST_TIME) << id;
}

}  // namespace
