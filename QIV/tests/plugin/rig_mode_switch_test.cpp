// Switching the evaluation mode in the panel: the walk and follow-the-bones modes need a
// bound rig and give it its pose tag; a return to marker editing puts the joints back into
// the bind pose and releases the rig. The pose tag's library is loaded, so the tag the
// switch inserts is the real one, with its defaults.
#include <set>

#include "ohiphandle.h"
#include "rig_plugin_support.h"
#include "tqivtag.h"

namespace {

using hostlayer::PanelSetParameter;
using rigtest::ChangedIds;

using rigtest::kPoseTagType;

Matrix Translation(const Vector& v) { return Matrix(v, Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)); }

void ExpectNear(const Vector& a, const Vector& b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
  EXPECT_NEAR(a.z, b.z, 1e-9);
}

// The eight rig-space markers that a return to modes 0 and 1 rebuilds from local ones.
const Int32 kRigSpaceMarkers[] = {
    HIPHANDLE_MARKER_LOWER_SPINE,    HIPHANDLE_MARKER_LEFT_THIGH,     HIPHANDLE_MARKER_RIGHT_THIGH,
    HIPHANDLE_MARKER_NECK,           HIPHANDLE_MARKER_LEFT_COLLAR,    HIPHANDLE_MARKER_RIGHT_COLLAR,
    HIPHANDLE_MARKER_LEFT_SHOULDER,  HIPHANDLE_MARKER_RIGHT_SHOULDER,
};

class RigModeSwitchTest : public rigtest::RigTest {
 protected:
  static void SetUpTestSuite() {
    RigTest::SetUpTestSuite();
    rigtest::LoadOnce(kPoseTagType, "QIV_Tag");
  }
  std::set<Int32> SetMode(Int32 mode) {
    const BaseContainer before = *bc;
    EXPECT_EQ(PanelSetParameter(rig, HIPHANDLE_MODE, mode), hostlayer::PanelResult::Done);
    return ChangedIds(before, *bc);
  }
  Int32 PoseTags() const {
    Int32 n = 0;
    for (BaseTag* t = rig->GetFirstTag(); t; t = t->GetNext())
      if (t->GetType() == kPoseTagType) ++n;
    return n;
  }
  // The new tag's defaults: switched on, not recording, priority mode 10 with offset 0.
  void ExpectNewPoseTag() const {
    const BaseTag* tag = rig->GetTag(kPoseTagType);
    ASSERT_NE(tag, nullptr);
    const BaseContainer* tbc = tag->GetDataInstance();
    EXPECT_TRUE(tbc->GetBool(IKTAG_ENABLED, false));
    EXPECT_FALSE(tbc->GetBool(IKTAG_RECORD_KEYS, true));
    const auto* prio =
        static_cast<const PriorityData*>(tbc->GetCustomDataType(IKTAG_PRIORITY, CUSTOMDATATYPE_PRIORITY));
    ASSERT_NE(prio, nullptr);
    EXPECT_EQ(prio->GetMode(), 10);
    EXPECT_EQ(prio->GetOffset(), 0);
  }
  // A joint at `local` below `parent`, linked at `link` with a stored bind matrix at
  // `localBind` (0: none).
  BaseObject* BoundJoint(BaseObject* parent, Int32 link, Int32 localBind, const Vector& stored) {
    BaseObject* j = Add(Ojoint, parent);
    j->SetMl(Translation(Vector(-1, -1, -1)));
    if (link) bc->SetLink(link, j);
    if (localBind) bc->SetMatrix(localBind, Translation(stored));
    return j;
  }
};

TEST_F(RigModeSwitchTest, WalkModesFallBackToZeroOnAnUnboundRig) {
  for (Int32 mode : {3, 4}) {
    SCOPED_TRACE(mode);
    bc->SetInt32(HIPHANDLE_MODE, 1);
    const std::set<Int32> changed = SetMode(mode);
    EXPECT_EQ(bc->GetInt32(HIPHANDLE_MODE), 0);
    EXPECT_EQ(changed, std::set<Int32>{HIPHANDLE_MODE});
    EXPECT_EQ(PoseTags(), 0);
    EXPECT_EQ(doc->GetEventCount(), 0);
  }
}

// Default markers: the thigh and neck come out relative to the hip and chest, and the
// shoulder relative to its collar.
TEST_F(RigModeSwitchTest, BoundRigGetsOnePoseTagAndLocalMarkers) {
  for (Int32 mode : {3, 4}) {
    SCOPED_TRACE(mode);
    TearDown();
    SetUp();
    bc->SetBool(HIPHANDLE_BOUND, true);
    bc->SetVector(HIPHANDLE_HIPLOCAL_LEFT_THIGH, Vector());
    bc->SetVector(HIPHANDLE_CHESTLOCAL_NECK, Vector());
    bc->SetVector(HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_BONE, Vector());
    SetMode(mode);
    EXPECT_EQ(bc->GetInt32(HIPHANDLE_MODE), mode);
    EXPECT_EQ(PoseTags(), 1);
    ExpectNewPoseTag();
    EXPECT_EQ(doc->GetEventCount(), 1);
    ExpectNear(bc->GetVector(HIPHANDLE_HIPLOCAL_LEFT_THIGH), Vector(8.6, -5, -7.5));
    ExpectNear(bc->GetVector(HIPHANDLE_CHESTLOCAL_NECK), Vector(0, 28, -6.5));
    ExpectNear(bc->GetVector(HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_BONE), Vector(14.5, -3, 0));
    EXPECT_TRUE(bc->GetBool(HIPHANDLE_BOUND));

    SetMode(7 - mode);  // the other walk mode: the tag is there already
    EXPECT_EQ(PoseTags(), 1);
    EXPECT_EQ(doc->GetEventCount(), 1);
  }
}

TEST_F(RigModeSwitchTest, RefusedTagStillConvertsTheMarkers) {
  bc->SetBool(HIPHANDLE_BOUND, true);
  bc->SetVector(HIPHANDLE_HIPLOCAL_LEFT_THIGH, Vector());
  hostlayer::hooks::RefuseAllocationsOfType(kPoseTagType);
  SetMode(3);
  EXPECT_EQ(PoseTags(), 0);
  EXPECT_EQ(doc->GetEventCount(), 0);
  ExpectNear(bc->GetVector(HIPHANDLE_HIPLOCAL_LEFT_THIGH), Vector(8.6, -5, -7.5));
}

// Entering a walk mode and coming back gives the markers back, also with a hip-down
// marker off the hip frame's y axis: both ways build the hip frame from the front and side
// markers, so the hip-down marker changes neither the local markers nor the way back.
TEST_F(RigModeSwitchTest, RoundTripGivesTheMarkersBack) {
  bc->SetBool(HIPHANDLE_BOUND, true);
  const BaseContainer start = *bc;
  SetMode(3);
  const BaseContainer walking = *bc;
  SetMode(0);
  for (Int32 id : kRigSpaceMarkers) ExpectNear(bc->GetVector(id), start.GetVector(id));

  bc->SetVector(HIPHANDLE_MARKER_HIP_DOWN, bc->GetVector(HIPHANDLE_MARKER_HIP) + Vector(4, -15, 15));
  for (Int32 back : {1, 0}) {
    SCOPED_TRACE(back);
    bc->SetBool(HIPHANDLE_BOUND, true);
    SetMode(3);
    for (Int32 id : {HIPHANDLE_HIPLOCAL_LOWER_SPINE, HIPHANDLE_HIPLOCAL_LEFT_THIGH, HIPHANDLE_HIPLOCAL_RIGHT_THIGH})
      ExpectNear(bc->GetVector(id), walking.GetVector(id));
    SetMode(back);
    for (Int32 id : kRigSpaceMarkers) ExpectNear(bc->GetVector(id), start.GetVector(id));
  }
}

TEST_F(RigModeSwitchTest, UnboundReturnRebuildsTheRigSpaceMarkers) {
  for (Int32 id : kRigSpaceMarkers) bc->SetVector(id, Vector(0, -500, 0));
  const std::set<Int32> changed = SetMode(0);
  EXPECT_FALSE(bc->GetBool(HIPHANDLE_BOUND));
  for (Int32 id : kRigSpaceMarkers) {
    EXPECT_TRUE(changed.count(id)) << id;
    EXPECT_NE(bc->GetVector(id), Vector(0, -500, 0)) << id;
  }
  ExpectNear(bc->GetVector(HIPHANDLE_MARKER_LEFT_THIGH), Vector(8.6, 95, -5));
}

TEST_F(RigModeSwitchTest, ModeTwoChangesNothing) {
  bc->SetBool(HIPHANDLE_BOUND, true);
  BaseObject* hip = BoundJoint(nullptr, HIPHANDLE_CHARACTER, HIPHANDLE_BIND_ML_HIP, Vector(0, 100, 0));
  for (Int32 mode : {2, 5, -1}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(SetMode(mode), std::set<Int32>{HIPHANDLE_MODE});
    EXPECT_EQ(hip->GetMl(), Translation(Vector(-1, -1, -1)));
    EXPECT_EQ(PoseTags(), 0);
  }
}

// The return to marker editing restores in table order: the root reference, for type 4
// the hip's parent and grandparent, the hip and the limbs, and the finger chains joint by
// joint. A joint without a stored matrix (linked after the bind) keeps its pose, and a
// second return restores nothing.
TEST_F(RigModeSwitchTest, ReturnRestoresTheBindPoseOnce) {
  struct Case {
    Int32 type;
    bool ancestorsRestored;
  };
  for (const Case& c : {Case{4, true}, Case{2, false}}) {
    SCOPED_TRACE(c.type);
    TearDown();
    SetUp();
    bc->SetInt32(HIPHANDLE_CHARACTER_TYPE, c.type);
    bc->SetBool(HIPHANDLE_BOUND, true);
    BaseObject* grandparent = BoundJoint(nullptr, 0, HIPHANDLE_BIND_ML_HIP_GRANDPARENT, Vector(0, 1, 0));
    BaseObject* parent = BoundJoint(grandparent, 0, HIPHANDLE_BIND_ML_HIP_PARENT, Vector(0, 2, 0));
    BaseObject* hip = BoundJoint(parent, HIPHANDLE_CHARACTER, HIPHANDLE_BIND_ML_HIP, Vector(0, 3, 0));
    BaseObject* reference = BoundJoint(nullptr, HIPHANDLE_ROOT_REFERENCE, HIPHANDLE_BIND_ML_ROOT_REFERENCE,
                                       Vector(4, 0, 0));
    BaseObject* knee = BoundJoint(hip, HIPHANDLE_BONE_LEFT_KNEE, HIPHANDLE_BIND_ML_LEFT_KNEE, Vector(0, -40, 0));
    BaseObject* late = BoundJoint(hip, HIPHANDLE_BONE_CHEST, 0, Vector());
    BaseObject* finger = BoundJoint(hip, HIPHANDLE_BONE_RIGHT_INDEX, HIPHANDLE_BIND_ML_RIGHT_INDEX_1, Vector(1, 0, 0));
    BaseObject* finger2 = BoundJoint(finger, 0, HIPHANDLE_BIND_ML_RIGHT_INDEX_2, Vector(2, 0, 0));
    BaseObject* finger3 = BoundJoint(finger2, 0, HIPHANDLE_BIND_ML_RIGHT_INDEX_3, Vector(3, 0, 0));
    BaseObject* tip = BoundJoint(finger3, 0, 0, Vector());

    SetMode(0);
    EXPECT_FALSE(bc->GetBool(HIPHANDLE_BOUND));
    EXPECT_EQ(reference->GetMl(), Translation(Vector(4, 0, 0)));
    EXPECT_EQ(hip->GetMl(), Translation(Vector(0, 3, 0)));
    EXPECT_EQ(knee->GetMl(), Translation(Vector(0, -40, 0)));
    EXPECT_EQ(finger->GetMl(), Translation(Vector(1, 0, 0)));
    EXPECT_EQ(finger2->GetMl(), Translation(Vector(2, 0, 0)));
    EXPECT_EQ(finger3->GetMl(), Translation(Vector(3, 0, 0)));
    const Matrix untouched = Translation(Vector(-1, -1, -1));
    EXPECT_EQ(tip->GetMl(), untouched);
    EXPECT_EQ(late->GetMl(), untouched);
    EXPECT_EQ(parent->GetMl(), c.ancestorsRestored ? Translation(Vector(0, 2, 0)) : untouched);
    EXPECT_EQ(grandparent->GetMl(), c.ancestorsRestored ? Translation(Vector(0, 1, 0)) : untouched);

    hip->SetMl(untouched);
    SetMode(0);
    EXPECT_EQ(hip->GetMl(), untouched);
  }
}

}  // namespace
