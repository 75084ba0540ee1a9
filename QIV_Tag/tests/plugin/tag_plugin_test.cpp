// The built pose tag library loaded as the host loads it, with the rig and the IK Knee,
// Foot and Hand libraries: registration, a new tag's defaults, its place in the pipeline,
// a posed pair of legs with following controllers, and recording switched on in the panel.
#include <cmath>

#include "ikcommon.h"
#include "ohiphandle.h"
#include "oqivikfoot.h"
#include "oqivikknee.h"
#include "plugin_env.h"
#include "tqivtag.h"

namespace {

// Type ids the loaded libraries register under. The tests find registrations and allocate objects
// and tags by these ids, so each must equal the registered one.
constexpr Int32 kTagType = 1036700;
constexpr Int32 kRigType = 1036581;
constexpr Int32 kKneeType = 1037150;
constexpr Int32 kFootType = 1037114;

// Registered before any test runs, so every test in this file sees the host with all five
// libraries loaded.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(
    new qivtest::PluginEnv({"QIV", "QIV_Tag", "QIV_IK_Knee", "QIV_IK_Foot", "QIV_IK_Hand"}));

// A pure translation with identity axes at `off`, so an expected place can be written as one
// point.
Matrix At(const Vector& off) { return Matrix(off, Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)); }

::testing::AssertionResult Near(const Matrix& a, const Matrix& b) {
  // Compares the offset and the three axes component by component, with an absolute tolerance of
  // 1e-9. It reports the first vector that differs, where 0 is the offset and 1 to 3 are the axes.
  const Vector pa[] = {a.off, a.v1, a.v2, a.v3}, pb[] = {b.off, b.v1, b.v2, b.v3};
  for (int i = 0; i < 4; ++i) {
    if (std::fabs(pa[i].x - pb[i].x) > 1e-9 || std::fabs(pa[i].y - pb[i].y) > 1e-9 ||
        std::fabs(pa[i].z - pb[i].z) > 1e-9)
      return ::testing::AssertionFailure() << "vector " << i << ": (" << pa[i].x << ", " << pa[i].y << ", "
                                           << pa[i].z << ") vs (" << pb[i].x << ", " << pb[i].y << ", " << pb[i].z
                                           << ")";
  }
  return ::testing::AssertionSuccess();
}

TEST(TagPlugin, RegistersAsAnExpressionTag) {
  const hostlayer::Registration* reg = hostlayer::FindRegistration(kTagType);
  ASSERT_NE(reg, nullptr);
  EXPECT_TRUE(reg->isTag);
  EXPECT_EQ(reg->info, 9);
  EXPECT_EQ(reg->description, "Tqivtag");
  EXPECT_EQ(reg->name, "QIV Pose");
  EXPECT_TRUE(reg->iconFound);
  ASSERT_NE(reg->params, nullptr);
  // The record switch is looked up by its resource name, so the tag's description must declare it
  // under exactly that name.
  EXPECT_NE(reg->params->Find("IKTAG_RECORD_KEYS"), nullptr);
}

class TagPluginTest : public qivtest::DocTest {
 protected:
  // Allocates the tag by its registered type and inserts it on the object, which then holds it; no
  // test frees it itself.
  BaseTag* NewTag(BaseObject* op) {
    BaseTag* tag = BaseTag::Alloc(kTagType);
    op->InsertTag(tag);
    return tag;
  }
};

// A fresh tag starts enabled and not recording, with no skip entry stored at all (not even false),
// and with priority data of mode 10, offset 0.
TEST_F(TagPluginTest, NewTagIsOnNotRecordingWithPriorityMode10Offset0) {
  BaseTag* tag = NewTag(Add(Onull));
  const BaseContainer* tbc = tag->GetDataInstance();
  EXPECT_TRUE(tbc->GetBool(IKTAG_ENABLED, false));
  EXPECT_FALSE(tbc->GetBool(IKTAG_RECORD_KEYS, true));
  for (Int32 id : {IKTAG_SKIP_LEFT_LEG, IKTAG_SKIP_RIGHT_LEG, IKTAG_SKIP_LEFT_ARM, IKTAG_SKIP_RIGHT_ARM})
    EXPECT_EQ(tbc->GetDataPointer(id), nullptr) << id;
  const auto* prio = static_cast<const PriorityData*>(tbc->GetCustomDataType(IKTAG_PRIORITY, CUSTOMDATATYPE_PRIORITY));
  ASSERT_NE(prio, nullptr);
  EXPECT_EQ(prio->GetMode(), 10);
  EXPECT_EQ(prio->GetOffset(), 0);
}

TEST_F(TagPluginTest, WithoutPriorityDataTheTagStillStartsOnAndRuns) {
  // The host fails the next custom data allocation, so the new tag gets no priority data; it must
  // still come up enabled.
  hostlayer::hooks::FailNextCustomData(1);
  BaseTag* tag = NewTag(Add(Onull));
  EXPECT_TRUE(tag->GetDataInstance()->GetBool(IKTAG_ENABLED));
}

// The tag runs in the 3000 pass after the rig objects: it applies the pose of this frame.
TEST_F(TagPluginTest, RunsAfterTheRigInTheExpressionPass) {
  BaseObject* rig = Add(kRigType);
  BaseTag* tag = NewTag(rig);
  // Only the rig and its tag are in the document, so the list holds exactly these two, with the
  // rig first.
  auto list = hostlayer::BuildExecutionList(doc);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].node, rig);
  EXPECT_EQ(list[1].node, tag);
  EXPECT_EQ(list[1].priority, 3000);
}

// A rig in mode 3 at B = (10, 0, 0) whose pose was written directly: hip, knee and foot
// frames moved, identity rest and bind offsets, an IK Knee and an IK Foot with defaults.
class LegsTest : public TagPluginTest {
 protected:
  void SetUp() override {
    TagPluginTest::SetUp();
    rig = Add(kRigType);
    rig->SetMg(At(Vector(10, 0, 0)));  // the rig takes its base matrix from here at time 0
    tag = NewTag(rig);
    bc = rig->GetDataInstance();
    bc->SetInt32(HIPHANDLE_MODE, 3);
    bc->SetMatrix(HIPHANDLE_POSE_HIP, At(Vector(0, 100, 0)));
    bc->SetMatrix(HIPHANDLE_POSE_LEFT_KNEE, At(Vector(9, 53, -13)));
    bc->SetMatrix(HIPHANDLE_POSE_LEFT_FOOT, At(Vector(8, 10, -3.2)));
    // Each linked joint starts at (-1, -1, -1), a place no posed frame here gives, so any joint
    // that was moved is plain to see.
    for (Int32 link : {HIPHANDLE_CHARACTER, HIPHANDLE_BONE_LEFT_THIGH, HIPHANDLE_BONE_LEFT_KNEE,
                       HIPHANDLE_BONE_LEFT_FOOT}) {
      BaseObject* j = Add(Ojoint);
      j->SetMg(At(Vector(-1, -1, -1)));
      bc->SetLink(link, j);
    }
    // The knee and foot controllers are added at the identity and keep their library defaults.
    knee = Add(kKneeType);
    foot = Add(kFootType);
    bc->SetLink(HIPHANDLE_IK_LEFT_KNEE, knee);
    bc->SetLink(HIPHANDLE_IK_LEFT_FOOT, foot);
  }
  BaseObject* Linked(Int32 id) { return bc->GetObjectLink(id, doc); }

  BaseObject* rig = nullptr;
  BaseTag* tag = nullptr;
  BaseContainer* bc = nullptr;
  BaseObject* knee = nullptr;
  BaseObject* foot = nullptr;
};

// With identity rest offsets each joint goes to B * pose. The knee's (9, 53, -13) plus B's (10, 0,
// 0) gives (19, 53, -13), and the thigh, whose pose is not written, lands on B itself.
TEST_F(LegsTest, JointsAndFollowingControllersArePosed) {
  hostlayer::EvaluateDocument(doc);
  EXPECT_TRUE(Near(Linked(HIPHANDLE_CHARACTER)->GetMg(), At(Vector(10, 100, 0))));
  EXPECT_TRUE(Near(Linked(HIPHANDLE_BONE_LEFT_THIGH)->GetMg(), At(Vector(10, 0, 0))));
  EXPECT_TRUE(Near(Linked(HIPHANDLE_BONE_LEFT_KNEE)->GetMg(), At(Vector(19, 53, -13))));
  // The knee controller stands 10 beyond its joint along the joint's y axis: 53 + 10 = 63.
  EXPECT_TRUE(Near(knee->GetMg(), At(Vector(19, 63, -13))));
  EXPECT_TRUE(Near(Linked(HIPHANDLE_BONE_LEFT_FOOT)->GetMg(), At(Vector(18, 10, -3.2))));
  // The foot controller sits 10 along the foot's x and 1.8 down its y, giving 18 + 10 = 28 and 10
  // - 1.8 = 8.2. Its axes are the foot's z, -x and -y.
  EXPECT_TRUE(Near(foot->GetMg(), Matrix(Vector(28, 8.2, -3.2), Vector(0, 0, 1), Vector(-1, 0, 0), Vector(0, -1, 0))));
}

// What keeps the knee controller where it is.
struct StayCase {
  const char* name;
  Int32 param;
  GeData value;
};

TEST_F(LegsTest, WeightedOrNotBaseRelativeControllerStays) {
  const StayCase cases[] = {{"weight 1e-9", IKCTRL_WEIGHT, GeData(1e-9)},
                            {"base-relative off", IKCTRL_BASE_RELATIVE, GeData(false)},
                            {"follow off", IKKNEE_FOLLOW, GeData(false)}};
  // Each case changes one knee controller parameter. The controller must then keep its exact place
  // while the knee joint is still posed.
  for (const StayCase& c : cases) {
    SCOPED_TRACE(c.name);
    knee->SetMg(At(Vector(1, 2, 3)));
    knee->GetDataInstance()->SetData(c.param, c.value);
    hostlayer::EvaluateDocument(doc);
    // Compared exactly, not with Near: a controller that is left alone keeps its matrix bit for
    // bit.
    EXPECT_EQ(knee->GetMg(), At(Vector(1, 2, 3)));
    EXPECT_TRUE(Near(Linked(HIPHANDLE_BONE_LEFT_KNEE)->GetMg(), At(Vector(19, 53, -13))));
    // Rebuilds the fixture so the next case starts from the defaults, not from the parameter this
    // case changed.
    TearDown();
    SetUp();
  }
}

TEST_F(LegsTest, TagSwitchedOffPosesNothing) {
  tag->GetDataInstance()->SetBool(IKTAG_ENABLED, false);
  hostlayer::EvaluateDocument(doc);
  EXPECT_EQ(Linked(HIPHANDLE_CHARACTER)->GetMg(), At(Vector(-1, -1, -1)));
  // The knee controller is still at the identity it was added at.
  EXPECT_EQ(knee->GetMg(), Matrix());
}

// Switching recording on in the panel at 2 s keys every linked joint once; doing it again at
// the same time updates the keys.
TEST_F(TagPluginTest, SwitchingRecordingOnInThePanelKeysTheLinkedJoints) {
  BaseObject* rig = Add(kRigType);
  BaseTag* tag = NewTag(rig);
  BaseContainer* bc = rig->GetDataInstance();
  BaseObject* hip = Add(Ojoint);
  bc->SetLink(HIPHANDLE_CHARACTER, hip);
  // Each new index joint goes under the one before, so the chain is four deep while only its first
  // joint is linked.
  BaseObject* index[4] = {Add(Ojoint)};
  for (int i = 1; i < 4; ++i) index[i] = Add(Ojoint, index[i - 1]);
  bc->SetLink(HIPHANDLE_BONE_LEFT_INDEX, index[0]);
  // The tag is switched off and the left arm is skipped, to show that neither stops the keying
  // that the panel triggers.
  tag->GetDataInstance()->SetBool(IKTAG_ENABLED, false);
  tag->GetDataInstance()->SetBool(IKTAG_SKIP_LEFT_ARM, true);
  doc->SetTime(BaseTime(2.0));

  const Vector positions[2] = {Vector(1, 2, 3), Vector(4, 5, 6)};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    hip->SetMl(At(positions[round]));
    // Put back to off before each round, so that each panel call is a switch from off to on.
    tag->GetDataInstance()->SetBool(IKTAG_RECORD_KEYS, false);
    ASSERT_EQ(hostlayer::PanelSetParameter(tag, IKTAG_RECORD_KEYS, GeData(true)), hostlayer::PanelResult::Done);
    // Three position tracks, then three rotation tracks, each set in x, y, z order.
    ASSERT_EQ(hip->GetTrackCount(), 6);
    const Vector& p = positions[round];
    // The hip's local axes are the identity, so its rotation keys are 0.
    const Float want[] = {p.x, p.y, p.z, 0, 0, 0};
    for (Int32 i = 0; i < 6; ++i) {
      const CTrack* track = hip->GetTrack(i);
      EXPECT_EQ(track->GetDescriptionID()[0].id, i < 3 ? ID_BASEOBJECT_REL_POSITION : ID_BASEOBJECT_REL_ROTATION);
      EXPECT_EQ(track->GetDescriptionID()[1].id, VECTOR_X + i % 3);
      const CCurve* keys = const_cast<CTrack*>(track)->GetCurve(CCURVE_CURVE, false);
      // In the second round the time is still 2 s, so the key there is updated in place and no
      // second key is added.
      ASSERT_EQ(keys->GetKeyCount(), 1);
      EXPECT_EQ(keys->GetKey(0)->GetTime().Get(), 2.0);
      EXPECT_EQ(keys->GetKey(0)->GetValue(), want[i]);
    }
    // Every joint of the index chain is keyed, not only the one that is linked.
    for (BaseObject* j : index) EXPECT_EQ(j->GetTrackCount(), 6);
  }
}

}  // namespace
