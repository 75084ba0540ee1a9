// A joint rig made by the set-up button used as an artist goes on with it: bound, posed
// by the pose tag in mode 3 and released again, and mapped (fitting the markers to its
// joints) after its joints were moved.
#include <cmath>
#include <vector>

#include "ohiphandle.h"
#include "rig_plugin_support.h"

namespace {

using hostlayer::PanelPressButton;
using hostlayer::PanelResult;
using hostlayer::PanelSetParameter;

// The links the set-up button fills, one for each of its 29 joints.
constexpr Int32 kJointLinks[] = {
    HIPHANDLE_CHARACTER,           HIPHANDLE_BONE_RIGHT_THIGH,    HIPHANDLE_BONE_RIGHT_KNEE,
    HIPHANDLE_BONE_RIGHT_FOOT,     HIPHANDLE_BONE_RIGHT_TOES,     HIPHANDLE_BONE_RIGHT_TOES_END,
    HIPHANDLE_BONE_LEFT_THIGH,     HIPHANDLE_BONE_LEFT_KNEE,      HIPHANDLE_BONE_LEFT_FOOT,
    HIPHANDLE_BONE_LEFT_TOES,      HIPHANDLE_BONE_LEFT_TOES_END,  HIPHANDLE_BONE_LOWER_SPINE,
    HIPHANDLE_BONE_UPPER_SPINE,    HIPHANDLE_BONE_CHEST,          HIPHANDLE_BONE_RIGHT_COLLAR,
    HIPHANDLE_BONE_RIGHT_SHOULDER, HIPHANDLE_BONE_RIGHT_ELBOW,    HIPHANDLE_BONE_RIGHT_FOREARM,
    HIPHANDLE_BONE_RIGHT_HAND,     HIPHANDLE_BONE_RIGHT_HAND_TIP, HIPHANDLE_BONE_LEFT_COLLAR,
    HIPHANDLE_BONE_LEFT_SHOULDER,  HIPHANDLE_BONE_LEFT_ELBOW,     HIPHANDLE_BONE_LEFT_FOREARM,
    HIPHANDLE_BONE_LEFT_HAND,      HIPHANDLE_BONE_LEFT_HAND_TIP,  HIPHANDLE_BONE_NECK,
    HIPHANDLE_BONE_HEAD,           HIPHANDLE_BONE_HEAD_TIP,
};

// A rig object turned a quarter about y and moved: the new null and its joints stand there.
const Matrix kRigMg(Vector(30, 0, -20), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0));

bool Near(const Vector& a, const Vector& b) {
  return std::fabs(a.x - b.x) <= 1e-9 && std::fabs(a.y - b.y) <= 1e-9 && std::fabs(a.z - b.z) <= 1e-9;
}

class BuiltRigTest : public rigtest::RigTest {
 protected:
  static void SetUpTestSuite() {
    RigTest::SetUpTestSuite();
    rigtest::LoadOnce(rigtest::kPoseTagType, "QIV_Tag");
  }
  // Builds the joint rig with the set-up button (character type 9, the default).
  void SetUp() override {
    RigTest::SetUp();
    rig->SetMg(kRigMg);
    ASSERT_EQ(bc->GetInt32(HIPHANDLE_CHARACTER_TYPE), 9);
    ASSERT_EQ(PanelPressButton(rig, HIPHANDLE_SETUP), PanelResult::Done);
    for (Int32 link : kJointLinks) {
      joints.push_back(bc->GetObjectLink(link, doc));
      ASSERT_NE(joints.back(), nullptr) << link;
    }
    root = joints.front()->GetUp();
    ASSERT_NE(root, nullptr);
  }
  BaseObject* Joint(Int32 link) const { return bc->GetObjectLink(link, doc); }
  std::vector<Matrix> LocalMatrices() const {
    std::vector<Matrix> out;
    for (const BaseObject* j : joints) out.push_back(j->GetMl());
    return out;
  }
  std::vector<BaseObject*> joints;  // in the order of kJointLinks
  BaseObject* root = nullptr;       // the "Character Rig" null
};

// Bind, evaluate a few frames in mode 3 with the pose tag posing the joints from the
// rig's pose, then back to mode 0: every joint is at the local matrix it had when bound.
TEST_F(BuiltRigTest, PosedAndReturnedRestoresTheBindPose) {
  ASSERT_EQ(PanelPressButton(rig, HIPHANDLE_BIND), PanelResult::Done);
  ASSERT_TRUE(bc->GetBool(HIPHANDLE_BOUND));
  const std::vector<Matrix> bound = LocalMatrices();

  ASSERT_EQ(PanelSetParameter(rig, HIPHANDLE_MODE, 3), PanelResult::Done);
  ASSERT_NE(rig->GetTag(rigtest::kPoseTagType), nullptr);
  for (Int32 frame : {0, 5, 12}) {
    doc->SetTime(BaseTime(frame, 25));
    hostlayer::EvaluateDocument(doc);
  }
  // The pose tag moved the figure, or the return would prove nothing.
  Int32 moved = 0;
  for (size_t i = 0; i < joints.size(); ++i) moved += joints[i]->GetMl() != bound[i];
  EXPECT_GT(moved, 0);

  ASSERT_EQ(PanelSetParameter(rig, HIPHANDLE_MODE, 0), PanelResult::Done);
  EXPECT_FALSE(bc->GetBool(HIPHANDLE_BOUND));
  for (size_t i = 0; i < joints.size(); ++i)
    EXPECT_EQ(joints[i]->GetMl(), bound[i]) << joints[i]->GetName().GetStd();
}

// The character moved and bent after it was built; mapping it (a type that only fits)
// puts the rig on its null, moved by the set-up offset, and the hip, knee, ankle,
// shoulder, elbow and wrist markers on their joints.
TEST_F(BuiltRigTest, FittingPutsTheMarkersOnTheJoints) {
  const Matrix rootMg(Vector(-15, 4, 60), Vector(1, 0, 0), Vector(0, 0.8, 0.6), Vector(0, -0.6, 0.8));
  root->SetMg(rootMg);
  struct Move {
    Int32 link;
    Vector by;
  };
  for (const Move& mv : {Move{HIPHANDLE_CHARACTER, Vector(1, -3, 2)}, Move{HIPHANDLE_BONE_LEFT_KNEE, Vector(0, 2, -6)},
                         Move{HIPHANDLE_BONE_RIGHT_FOOT, Vector(-2, 1, 4)},
                         Move{HIPHANDLE_BONE_RIGHT_ELBOW, Vector(0, -5, 3)},
                         Move{HIPHANDLE_BONE_LEFT_HAND, Vector(2, 1, -1)}}) {
    BaseObject* j = Joint(mv.link);
    Matrix m = j->GetMg();
    m.off += mv.by;
    j->SetMg(m);
  }
  const Vector setupOffset(0, 5, 0);
  bc->SetVector(HIPHANDLE_SETUP_OFFSET, setupOffset);
  bc->SetInt32(HIPHANDLE_CHARACTER_TYPE, 12);
  ASSERT_EQ(PanelPressButton(rig, HIPHANDLE_SETUP), PanelResult::Done);

  Matrix rigAt = rootMg;
  rigAt.off = rootMg * setupOffset;
  EXPECT_EQ(rig->GetMg(), rigAt);
  struct Landing {
    Int32 marker, link;
  };
  const Landing landings[] = {
      {HIPHANDLE_MARKER_HIP, HIPHANDLE_CHARACTER},
      {HIPHANDLE_MARKER_LEFT_KNEE, HIPHANDLE_BONE_LEFT_KNEE},
      {HIPHANDLE_MARKER_RIGHT_KNEE, HIPHANDLE_BONE_RIGHT_KNEE},
      {HIPHANDLE_MARKER_LEFT_ANKLE, HIPHANDLE_BONE_LEFT_FOOT},
      {HIPHANDLE_MARKER_RIGHT_ANKLE, HIPHANDLE_BONE_RIGHT_FOOT},
      {HIPHANDLE_MARKER_LEFT_SHOULDER, HIPHANDLE_BONE_LEFT_SHOULDER},
      {HIPHANDLE_MARKER_RIGHT_SHOULDER, HIPHANDLE_BONE_RIGHT_SHOULDER},
      {HIPHANDLE_MARKER_LEFT_ELBOW, HIPHANDLE_BONE_LEFT_ELBOW},
      {HIPHANDLE_MARKER_RIGHT_ELBOW, HIPHANDLE_BONE_RIGHT_ELBOW},
      {HIPHANDLE_MARKER_LEFT_WRIST, HIPHANDLE_BONE_LEFT_HAND},
      {HIPHANDLE_MARKER_RIGHT_WRIST, HIPHANDLE_BONE_RIGHT_HAND},
  };
  const Matrix toRig = ~rig->GetMg();
  for (const Landing& l : landings) {
    const Vector marker = bc->GetVector(l.marker);
    const Vector joint = toRig * Joint(l.link)->GetMg().off;
    EXPECT_TRUE(Near(marker, joint)) << l.marker << ": (" << marker.x << ", " << marker.y << ", " << marker.z
                                     << ") vs (" << joint.x << ", " << joint.y << ", " << joint.z << ")";
  }
}

}  // namespace
