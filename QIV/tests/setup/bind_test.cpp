// Bind on a whole hand-built joint rig (the shape the set-up button builds: every bone of
// the bone table on its marker frame, below a null) with five finger chains per hand: what
// each step writes, what a missing joint leaves alone, and the round trip through the walk
// mode back to marker editing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "bare_rig_fixture.h"
#include "marker_rig_support.h"
#include "object/hiphandle/bone_table.h"
#include "object/hiphandle/hiphandle_defaults.h"
#include "ohiphandle.h"
#include "plugin/container_diff.h"
#include "setup/bind_data.h"
#include "setup/bind_frames.h"

namespace {

using namespace hiphandle;

constexpr double kTol = 1e-9;

void ExpectNear(const Vector& a, const Vector& b) { markertest::ExpectNear(a, b, kTol); }
void ExpectNear(const Matrix& a, const Matrix& b) { markertest::ExpectNear(a, b, kTol); }

// Values no computation produces, to see whether an entry was written.
const Matrix kSentinelMatrix(Vector(-7, -7, -7), Vector(0, 2, 0), Vector(3, 0, 0), Vector(0, 0, 4));
const Vector kSentinelVector(-7, -7, -7);
constexpr Float kSentinelFloat = -7.0;

class BindTest : public rigtest::BareRigTest<> {
 protected:
  void SetUp() override {
    BareRigTest::SetUp();
    WriteDefaults(*bc, Matrix());
    BuildJointRig();
  }

  BaseObject* NewJoint(BaseObject* parent, const Matrix& mg) {
    BaseObject* j = hostlayer::AllocBareObject(Ojoint);
    doc->InsertObject(j, parent, nullptr);
    j->SetMg(mg);
    return j;
  }

  // Every bone of the bone table on its frame, below a null; four-joint finger chains
  // fanned out along each hand.
  void BuildJointRig() {
    fingerTips.clear();
    root = hostlayer::AllocBareObject(Onull);
    doc->InsertObject(root, nullptr, nullptr);
    const BoneFrames frames = ComputeBoneFrames(*bc);
    for (Int32 i = 0; i < kBoneCount; ++i) {
      const BoneRow& row = kBoneTable[i];
      joints[i] = NewJoint(row.parent == kRigRoot ? root : joints[row.parent], frames[i]);
      bc->SetLink(row.link, joints[i]);
    }
    for (Int32 c = 0; c < kFingerChainCount; ++c) {
      const Matrix hand = frames[c < kFingersPerHand ? kBoneLeftHand : kBoneRightHand];
      BaseObject* parent = joints[c < kFingersPerHand ? kBoneLeftHand : kBoneRightHand];
      const Float spread = (c % kFingersPerHand - 2) * 1.5;
      for (Int32 k = 0; k < 4; ++k) {
        Matrix mg = hand;
        mg.off = hand.off + hand.v3 * (8.0 + 2.5 * k) + hand.v1 * spread - hand.v2 * (0.3 * k * k);
        parent = NewJoint(parent, mg);
        if (k == 0) bc->SetLink(kFingerChains[c].link, parent);
      }
      fingerTips.push_back(parent);
    }
  }

  void Press(Int32 button) {
    DescriptionCommand cmd;
    cmd.id = DescID(button);
    plugin.Message(rig, MSG_DESCRIPTION_COMMAND, &cmd);
  }
  void SetMode(Int32 mode) {
    bc->SetInt32(HIPHANDLE_MODE, mode);
    const DescID id(HIPHANDLE_MODE);
    DescriptionPostSetValue set;
    set.descid = &id;
    plugin.Message(rig, MSG_DESCRIPTION_POSTSETPARAMETER, &set);
  }

  BaseObject* root = nullptr;
  BaseObject* joints[kBoneCount] = {};
  std::vector<BaseObject*> fingerTips;  // the fourth joint of each chain
};

TEST_F(BindTest, WholeRigFillsTheRecord) {
  Press(HIPHANDLE_BIND);
  EXPECT_TRUE(bc->GetBool(HIPHANDLE_BOUND));
  // Type 9 (a joint rig of our own): the skeleton root is the hip's parent, the null.
  EXPECT_EQ(rig->GetMg(), root->GetMg());

  for (const BindBoneRow& row : kBindBones) {
    SCOPED_TRACE(row.restOffset);
    ASSERT_NE(bc->GetDataPointer(row.localBind), nullptr);
    EXPECT_EQ(bc->GetMatrix(row.localBind), bc->GetObjectLink(row.link, doc)->GetMl());
    if (row.bindOffset)
      ExpectNear(bc->GetMatrix(row.restOffset) * bc->GetMatrix(row.bindOffset), Matrix());
  }
  // The joints stand on the markers, so the limbs measure marker to marker.
  struct Span {
    Int32 length, from, to;
  };
  const Span spans[] = {
      {HIPHANDLE_LEFT_THIGH_LENGTH, HIPHANDLE_MARKER_LEFT_THIGH, HIPHANDLE_MARKER_LEFT_KNEE},
      {HIPHANDLE_RIGHT_THIGH_LENGTH, HIPHANDLE_MARKER_RIGHT_THIGH, HIPHANDLE_MARKER_RIGHT_KNEE},
      {HIPHANDLE_LEFT_UPPER_ARM_LENGTH, HIPHANDLE_MARKER_LEFT_SHOULDER, HIPHANDLE_MARKER_LEFT_ELBOW},
      {HIPHANDLE_RIGHT_FOREARM_LENGTH, HIPHANDLE_MARKER_RIGHT_ELBOW, HIPHANDLE_MARKER_RIGHT_WRIST},
  };
  for (const Span& s : spans)
    EXPECT_NEAR(bc->GetFloat(s.length), Len(bc->GetVector(s.to) - bc->GetVector(s.from)), kTol) << s.length;
  // The hip joint sits on the hip frame of the default figure.
  ExpectNear(bc->GetMatrix(HIPHANDLE_REST_OFFSET_HIP), Matrix());
  // Finger points are the joints in the hand frame: the middle finger starts 8 units along it.
  ExpectNear(bc->GetVector(HIPHANDLE_LEFT_MIDDLE_POINT_1), Vector(0, 0, 8));
  for (const FingerChainRow& c : kFingerChains) {
    for (Int32 i = 0; i < 7; ++i) EXPECT_NE(bc->GetDataPointer(c.base + i), nullptr) << c.base + i;
    for (Int32 i = 0; i < 3; ++i) EXPECT_NE(bc->GetDataPointer(c.localBind + i), nullptr) << c.localBind + i;
  }
  // The forearm joint stands halfway, so the twist length is half the forearm marker span.
  EXPECT_NEAR(bc->GetFloat(HIPHANDLE_LEFT_TWIST_LENGTH),
              Len(bc->GetVector(HIPHANDLE_MARKER_LEFT_WRIST) - bc->GetVector(HIPHANDLE_MARKER_LEFT_ELBOW)) / 2, kTol);
  // The head tip joint stands on the head top marker.
  ExpectNear(ChestFrame(*bc) * bc->GetVector(HIPHANDLE_CHESTLOCAL_HEAD_TOP), bc->GetVector(HIPHANDLE_MARKER_HEAD_TOP));
}

// A missing joint skips its step (or sub-step): its entries keep what they held, except its
// local bind matrices, which bind clears so that no restore moves it; the entries of the
// steps that still run are written.
struct SkipCase {
  const char* name;
  std::vector<Int32> cleared;  // links emptied before the bind
  std::vector<Int32> kept;
  std::vector<Int32> written;
};

const SkipCase kSkipCases[] = {
    {"left thigh", {HIPHANDLE_BONE_LEFT_THIGH},
     {HIPHANDLE_REST_OFFSET_LEFT_THIGH, HIPHANDLE_REST_OFFSET_LEFT_FOOT, HIPHANDLE_REST_OFFSET_LEFT_TOES,
      HIPHANDLE_REST_OFFSET_LEFT_KNEE, HIPHANDLE_BIND_OFFSET_LEFT_THIGH, HIPHANDLE_BIND_OFFSET_LEFT_KNEE,
      HIPHANDLE_LEFT_THIGH_LENGTH, HIPHANDLE_LEFT_SHIN_LENGTH, HIPHANDLE_LEFT_FOOT_LENGTH, HIPHANDLE_BIND_ML_LEFT_THIGH,
      HIPHANDLE_BIND_ML_LEFT_KNEE, HIPHANDLE_BIND_ML_LEFT_FOOT, HIPHANDLE_BIND_ML_LEFT_TOES,
      HIPHANDLE_BIND_ML_LEFT_TOES_END, HIPHANDLE_FOOT_LEFT_ANKLE, HIPHANDLE_FOOT_LEFT_BALL, HIPHANDLE_FOOT_LEFT_TOE},
     {HIPHANDLE_REST_OFFSET_RIGHT_THIGH, HIPHANDLE_FOOT_RIGHT_ANKLE, HIPHANDLE_BOUND}},
    {"left toes", {HIPHANDLE_BONE_LEFT_TOES},
     {HIPHANDLE_REST_OFFSET_LEFT_FOOT, HIPHANDLE_REST_OFFSET_LEFT_TOES, HIPHANDLE_LEFT_FOOT_LENGTH,
      HIPHANDLE_FOOT_LEFT_BALL, HIPHANDLE_FOOT_LEFT_TOE, HIPHANDLE_BIND_ML_LEFT_TOES, HIPHANDLE_BIND_ML_LEFT_TOES_END},
     {HIPHANDLE_FOOT_LEFT_ANKLE, HIPHANDLE_REST_OFFSET_LEFT_KNEE, HIPHANDLE_BIND_OFFSET_LEFT_KNEE}},
    {"right toes end", {HIPHANDLE_BONE_RIGHT_TOES_END},
     {HIPHANDLE_FOOT_RIGHT_TOE, HIPHANDLE_BIND_ML_RIGHT_TOES_END},
     {HIPHANDLE_REST_OFFSET_RIGHT_TOES, HIPHANDLE_FOOT_RIGHT_BALL, HIPHANDLE_REST_OFFSET_RIGHT_KNEE}},
    {"left forearm", {HIPHANDLE_BONE_LEFT_FOREARM},
     {HIPHANDLE_REST_OFFSET_LEFT_FOREARM, HIPHANDLE_BIND_OFFSET_LEFT_FOREARM, HIPHANDLE_LEFT_TWIST_LENGTH,
      HIPHANDLE_BIND_ML_LEFT_FOREARM},
     {HIPHANDLE_REST_OFFSET_LEFT_ELBOW, HIPHANDLE_REST_OFFSET_LEFT_HAND, HIPHANDLE_LEFT_PINKY_REST_1}},
    {"right collar", {HIPHANDLE_BONE_RIGHT_COLLAR},
     {HIPHANDLE_REST_OFFSET_LEFT_COLLAR, HIPHANDLE_BIND_OFFSET_LEFT_COLLAR, HIPHANDLE_REST_OFFSET_RIGHT_COLLAR,
      HIPHANDLE_BIND_OFFSET_RIGHT_COLLAR, HIPHANDLE_BIND_ML_LEFT_COLLAR, HIPHANDLE_BIND_ML_RIGHT_COLLAR},
     {HIPHANDLE_REST_OFFSET_CHEST, HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR_BONE}},
    {"chest", {HIPHANDLE_BONE_CHEST},
     {HIPHANDLE_REST_OFFSET_CHEST, HIPHANDLE_BIND_OFFSET_CHEST, HIPHANDLE_BIND_ML_CHEST, HIPHANDLE_CHESTLOCAL_NECK,
      HIPHANDLE_CHESTLOCAL_LEFT_SHOULDER, HIPHANDLE_REST_OFFSET_LOWER_SPINE, HIPHANDLE_REST_OFFSET_UPPER_SPINE,
      HIPHANDLE_BIND_ML_LOWER_SPINE, HIPHANDLE_HIPLOCAL_LOWER_SPINE, HIPHANDLE_REST_OFFSET_NECK,
      HIPHANDLE_REST_OFFSET_HEAD, HIPHANDLE_CHESTLOCAL_HEAD, HIPHANDLE_BIND_ML_HEAD_TIP,
      HIPHANDLE_REST_OFFSET_LEFT_COLLAR, HIPHANDLE_BIND_ML_RIGHT_COLLAR},
     {HIPHANDLE_REST_OFFSET_LEFT_SHOULDER, HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_BONE}},
    {"head", {HIPHANDLE_BONE_HEAD},
     {HIPHANDLE_REST_OFFSET_NECK, HIPHANDLE_REST_OFFSET_HEAD, HIPHANDLE_BIND_ML_NECK, HIPHANDLE_CHESTLOCAL_HEAD,
      HIPHANDLE_CHESTLOCAL_HEAD_TOP, HIPHANDLE_CHESTLOCAL_HEAD_DIRECTION},
     {HIPHANDLE_REST_OFFSET_CHEST, HIPHANDLE_REST_OFFSET_LEFT_COLLAR}},
    {"upper spine", {HIPHANDLE_BONE_UPPER_SPINE},
     {HIPHANDLE_REST_OFFSET_UPPER_SPINE, HIPHANDLE_BIND_OFFSET_UPPER_SPINE, HIPHANDLE_BIND_ML_UPPER_SPINE},
     {HIPHANDLE_REST_OFFSET_LOWER_SPINE, HIPHANDLE_HIPLOCAL_LOWER_SPINE}},
    {"lower spine", {HIPHANDLE_BONE_LOWER_SPINE},
     {HIPHANDLE_REST_OFFSET_LOWER_SPINE, HIPHANDLE_BIND_ML_LOWER_SPINE, HIPHANDLE_HIPLOCAL_LOWER_SPINE},
     {HIPHANDLE_REST_OFFSET_UPPER_SPINE}},
    {"right elbow", {HIPHANDLE_BONE_RIGHT_ELBOW},
     {HIPHANDLE_REST_OFFSET_RIGHT_SHOULDER, HIPHANDLE_REST_OFFSET_RIGHT_HAND, HIPHANDLE_RIGHT_UPPER_ARM_LENGTH,
      HIPHANDLE_RIGHT_PINKY_POINT_1, HIPHANDLE_BIND_ML_RIGHT_THUMB_1, HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR_BONE},
     {HIPHANDLE_REST_OFFSET_LEFT_SHOULDER, HIPHANDLE_LEFT_PINKY_POINT_1}},
    {"left index", {HIPHANDLE_BONE_LEFT_INDEX},
     {HIPHANDLE_LEFT_INDEX_POINT_1, HIPHANDLE_LEFT_INDEX_REST_1, HIPHANDLE_BIND_ML_LEFT_INDEX_1},
     {HIPHANDLE_LEFT_MIDDLE_POINT_1, HIPHANDLE_LEFT_THUMB_REST_3}},
};

void Fill(BaseContainer& bc, Int32 id) {
  switch (bc.GetData(id).GetType()) {
    case DA_REAL: bc.SetFloat(id, kSentinelFloat); break;
    case DA_VECTOR: bc.SetVector(id, kSentinelVector); break;
    case DA_BOOL: bc.SetBool(id, false); break;
    default: bc.SetMatrix(id, kSentinelMatrix); break;  // matrices, also those Init leaves unset
  }
}

bool LocalBind(Int32 id) { return id >= kLocalBindMatrices.first && id <= kLocalBindMatrices.last; }

bool Unchanged(const BaseContainer& bc, Int32 id) {
  const GeData& d = bc.GetData(id);
  switch (d.GetType()) {
    case DA_REAL: return d.GetFloat() == kSentinelFloat;
    case DA_VECTOR: return d.GetVector() == kSentinelVector;
    case DA_BOOL: return !d.GetBool();
    default: return d.GetMatrix() == kSentinelMatrix;
  }
}

TEST_F(BindTest, MissingJointsLeaveTheirEntries) {
  for (const SkipCase& c : kSkipCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    for (Int32 link : c.cleared) bc->SetLink(link, nullptr);
    for (Int32 id : c.kept) Fill(*bc, id);
    for (Int32 id : c.written) Fill(*bc, id);
    Press(HIPHANDLE_BIND);
    for (Int32 id : c.kept) {
      if (LocalBind(id)) EXPECT_EQ(bc->GetDataPointer(id), nullptr) << "cleared " << id;
      else EXPECT_TRUE(Unchanged(*bc, id)) << "kept " << id;
    }
    for (Int32 id : c.written) EXPECT_FALSE(Unchanged(*bc, id)) << "written " << id;
  }
}

// Without a chest joint the arms take the identity for the chest frame: the collar bone is
// the shoulder marker minus the collar marker.
TEST_F(BindTest, WithoutChestTheCollarBoneUsesRigAxes) {
  bc->SetLink(HIPHANDLE_BONE_CHEST, nullptr);
  Press(HIPHANDLE_BIND);
  for (const ArmSide& arm : kArmSides)
    EXPECT_EQ(bc->GetVector(arm.collarBone), bc->GetVector(arm.shoulderMarker) - bc->GetVector(arm.collarMarker));
}

// A chain of two joints fills its first two points and the first rest offset; of three,
// also the third point and the second and third rest offsets (the third in the second's
// axes); of four, also the tip point.
TEST_F(BindTest, FingerChainsOfEveryLength) {
  struct Case {
    Int32 joints;
    std::vector<Int32> written;  // offsets from the block base
  };
  const Case cases[] = {{1, {0}}, {2, {0, 1, 4}}, {3, {0, 1, 2, 4, 5, 6}}, {4, {0, 1, 2, 3, 4, 5, 6}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.joints);
    TearDown();
    SetUp();
    const FingerChainRow& chain = kFingerChains[kFingersPerHand + 2];  // right middle
    BaseObject* cut = bc->GetObjectLink(chain.link, doc);
    for (Int32 i = 1; i < c.joints; ++i) cut = cut->GetDown();
    BaseObject* rest = cut->GetDown();
    if (rest) BaseObject::Free(rest);
    for (Int32 i = 0; i < 7; ++i) Fill(*bc, chain.base + i);
    Press(HIPHANDLE_BIND);
    for (Int32 i = 0; i < 7; ++i) {
      const bool written = std::find(c.written.begin(), c.written.end(), i) != c.written.end();
      EXPECT_EQ(!Unchanged(*bc, chain.base + i), written) << i;
    }
    if (c.joints == 3) {
      // J(joint 3) = F3 * rest: F3 stands at joint 3 with the axes of F2.
      BaseObject* j2 = bc->GetObjectLink(chain.link, doc)->GetDown();
      const Matrix r = ~rig->GetMg();
      const Matrix f2 = bc->GetMatrix(chain.base + 5);
      const Matrix f2Frame = (r * j2->GetMg()) * ~f2;
      Matrix f3Frame = f2Frame;
      f3Frame.off = (r * j2->GetDown()->GetMg()).off;
      ExpectNear(f3Frame * bc->GetMatrix(chain.base + 6), r * j2->GetDown()->GetMg());
    }
  }
}

// Exporters often write end joints (toe ends, head tops, finger tips) with no offset, on
// their parents. Such a joint gives no direction: bind stores what it stores without it (the
// toes aim along the foot laid flat and keep their toe point, the head aims at the head top
// marker, the finger's last joint keeps the axes before it), besides the end joint's own
// local matrix or the chain's fourth point, and the joint before it still stands at the
// origin of its frame instead of keeping its whole matrix in the rest offset.
struct EndJointCase {
  const char* name;
  Int32 row;    // a bone-table row, or -1 for the left middle finger's tip
  Int32 rest;   // the rest offset of the joint the end joint sits on
  Int32 extra;  // written only while the end joint is there
};
const FingerChainRow& kMiddle = kFingerChains[2];
const EndJointCase kEndJoints[] = {
    {"ToesEnd", kBoneLeftToesEnd, HIPHANDLE_REST_OFFSET_LEFT_TOES, HIPHANDLE_BIND_ML_LEFT_TOES_END},
    {"HeadTip", kBoneHeadTip, HIPHANDLE_REST_OFFSET_HEAD, HIPHANDLE_BIND_ML_HEAD_TIP},
    {"FingerTip", -1, kMiddle.base + 6, kMiddle.base + 3},
};

class EndJointTest : public BindTest, public ::testing::WithParamInterface<EndJointCase> {
 protected:
  BaseObject* End() const { return GetParam().row < 0 ? fingerTips[2] : joints[GetParam().row]; }
  // Binds with every entry that may stay unwritten filled first.
  BaseContainer Bind() {
    for (Int32 id : {Int32(HIPHANDLE_FOOT_LEFT_TOE), Int32(HIPHANDLE_CHESTLOCAL_HEAD_TOP), kMiddle.base + 3})
      Fill(*bc, id);
    Press(HIPHANDLE_BIND);
    return *bc;
  }
};

TEST_P(EndJointTest, AnEndJointOnItsParentBindsAsAMissingOne) {
  const EndJointCase& c = GetParam();
  End()->SetMl(Matrix());
  const BaseContainer on = Bind();
  const Matrix rest = on.GetMatrix(c.rest);
  EXPECT_NEAR(Len(rest.off), 0.0, kTol);
  for (const Vector& axis : {rest.v1, rest.v2, rest.v3}) EXPECT_NEAR(Len(axis), 1.0, kTol);

  TearDown();
  SetUp();
  if (c.row >= 0) bc->SetLink(kBoneTable[c.row].link, nullptr);
  BaseObject* end = End();
  BaseObject::Free(end);
  EXPECT_EQ(rigtest::ChangedIds(on, Bind()), std::set<Int32>{c.extra});
}

INSTANTIATE_TEST_SUITE_P(EndJoints, EndJointTest, ::testing::ValuesIn(kEndJoints),
                         [](const auto& info) { return std::string(info.param.name); });

// A finger joint whose next joint sits on it aims with the frame before it: the hand's for
// the first joint, the first joint's for the second.
TEST_F(BindTest, AFingerJointOnTheNextAimsWithTheFrameBefore) {
  BaseObject* j1 = bc->GetObjectLink(kMiddle.link, doc);
  BaseObject* j2 = j1->GetDown();
  BaseObject* j3 = j2->GetDown();
  j2->SetMl(Matrix());
  j3->SetMl(Matrix());
  Press(HIPHANDLE_BIND);
  const Matrix toRig = ~rig->GetMg();
  const Matrix hand = (toRig * joints[kBoneLeftHand]->GetMg()) * ~bc->GetMatrix(HIPHANDLE_REST_OFFSET_LEFT_HAND);
  BaseObject* const onTheNext[2] = {j1, j2};  // the third aims at the fourth again
  for (Int32 i = 0; i < 2; ++i) {
    Matrix frame = hand;
    frame.off = (toRig * onTheNext[i]->GetMg()).off;
    ExpectNear(frame * bc->GetMatrix(kMiddle.base + 4 + i), toRig * onTheNext[i]->GetMg());
  }
}

// The shin is measured to the ankle point that the same bind writes, onto the foot joint,
// however stale the stored one was: a second bind repeats the first exactly.
TEST_F(BindTest, SecondBindRepeatsTheFirst) {
  bc->SetVector(HIPHANDLE_FOOT_LEFT_ANKLE, bc->GetVector(HIPHANDLE_FOOT_LEFT_ANKLE) + Vector(0, 3, 0));
  Press(HIPHANDLE_BIND);
  const BaseContainer first = *bc;
  // The skeleton frame is the null's, the identity: joint positions are global ones.
  const Vector knee = joints[kBoneLeftKnee]->GetMg().off;
  const Vector foot = joints[kBoneLeftFoot]->GetMg().off;
  EXPECT_NEAR(first.GetFloat(HIPHANDLE_LEFT_SHIN_LENGTH), Len(foot - knee), kTol);
  Press(HIPHANDLE_BIND);
  EXPECT_EQ(bc->GetFloat(HIPHANDLE_LEFT_SHIN_LENGTH), first.GetFloat(HIPHANDLE_LEFT_SHIN_LENGTH));
  EXPECT_EQ(bc->GetFloat(HIPHANDLE_RIGHT_SHIN_LENGTH), first.GetFloat(HIPHANDLE_RIGHT_SHIN_LENGTH));
  ASSERT_EQ(first.GetCount(), bc->GetCount());
  for (Int32 i = 0; i < first.GetCount(); ++i) {
    const Int32 id = first.GetIndexId(i);
    const GeData& a = first.GetIndexData(i);
    const GeData& b = bc->GetData(id);
    ASSERT_EQ(a.GetType(), b.GetType()) << id;
    if (a.GetType() == DA_REAL) {
      EXPECT_NEAR(a.GetFloat(), b.GetFloat(), kTol) << id;
    }
    if (a.GetType() == DA_VECTOR) ExpectNear(a.GetVector(), b.GetVector());
    if (a.GetType() == DA_MATRIX) ExpectNear(a.GetMatrix(), b.GetMatrix());
  }
}

// Bind, walk, and back: whatever the walk did to the joints, the return to marker editing
// puts every restored joint back on its local matrix of the bind moment. The hand tips and
// the finger tips (fourth joints) are not part of the record and keep their pose.
TEST_F(BindTest, RoundTripThroughTheWalkModeRestoresTheJoints) {
  std::vector<std::pair<BaseObject*, Matrix>> before;
  hostlayer::ForEachObject(doc, [&](BaseObject* op) {
    if (op->GetType() == Ojoint) before.emplace_back(op, op->GetMl());
  });
  Press(HIPHANDLE_BIND);
  SetMode(3);
  ASSERT_EQ(bc->GetInt32(HIPHANDLE_MODE), 3);
  const Matrix posed(Vector(1, 2, 3), Vector(0, 1, 0), Vector(-1, 0, 0), Vector(0, 0, 1));
  for (auto& [joint, ml] : before) joint->SetMl(posed);
  SetMode(0);
  EXPECT_FALSE(bc->GetBool(HIPHANDLE_BOUND));
  for (auto& [joint, ml] : before) {
    const bool tip = joint == joints[kBoneLeftHandTip] || joint == joints[kBoneRightHandTip] ||
                     std::find(fingerTips.begin(), fingerTips.end(), joint) != fingerTips.end();
    EXPECT_EQ(joint->GetMl(), tip ? posed : ml);
  }
}

}  // namespace
