// Bind and unbind as an artist meets them: the buttons pressed in the panel of a rig whose
// links point at a small hand-built skeleton.
#include <cmath>
#include <set>

#include "ohiphandle.h"
#include "rig_plugin_support.h"

namespace {

using hostlayer::PanelPressButton;
using hostlayer::PanelSetParameter;
using rigtest::ChangedIds;

Matrix Translation(const Vector& v) { return Matrix(v, Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)); }

void ExpectNear(const Matrix& a, const Matrix& b) {
  const Vector av[4] = {a.off, a.v1, a.v2, a.v3};
  const Vector bv[4] = {b.off, b.v1, b.v2, b.v3};
  for (Int32 i = 0; i < 4; ++i) {
    EXPECT_NEAR(av[i].x, bv[i].x, 1e-9) << i;
    EXPECT_NEAR(av[i].y, bv[i].y, 1e-9) << i;
    EXPECT_NEAR(av[i].z, bv[i].z, 1e-9) << i;
  }
}

class RigBindTest : public rigtest::RigTest {
 protected:
  void SetUp() override {
    RigTest::SetUp();
    bc->SetInt32(HIPHANDLE_CHARACTER_TYPE, 0);
    rig->SetMg(Translation(Vector(5, 0, 0)));
  }
  BaseObject* Joint(BaseObject* parent, const Vector& global) {
    BaseObject* j = Add(Ojoint, parent);
    j->SetMg(Translation(global));
    return j;
  }
  // The minimal left leg: hip, thigh, knee and foot, each below the one before, moved by
  // `at`.
  void BuildLeftLeg(BaseObject* parent, const Vector& at = Vector()) {
    hip = Joint(parent, at + Vector(0, 100, 2.5));
    BaseObject* thigh = Joint(hip, at + Vector(8.6, 95, -5));
    BaseObject* knee = Joint(thigh, at + Vector(9, 53, -13));
    BaseObject* foot = Joint(knee, at + Vector(8, 10, -3.2));
    bc->SetLink(HIPHANDLE_CHARACTER, hip);
    bc->SetLink(HIPHANDLE_BONE_LEFT_THIGH, thigh);
    bc->SetLink(HIPHANDLE_BONE_LEFT_KNEE, knee);
    bc->SetLink(HIPHANDLE_BONE_LEFT_FOOT, foot);
  }
  std::set<Int32> Press(Int32 button) {
    const BaseContainer before = *bc;
    EXPECT_EQ(PanelPressButton(rig, button), hostlayer::PanelResult::Done);
    return ChangedIds(before, *bc);
  }
  Int32 UpdatesSentToRig() const {
    Int32 n = 0;
    for (const MessageRecord& r : doc->GetMessageLog())
      if (r.node == rig->GetNodeId() && r.type == MSG_UPDATE) ++n;
    return n;
  }
  BaseObject* hip = nullptr;
};

// A hip without a parent is measured on the ground below it, where the rig stands here: the
// hip joint right above the rig's origin, 2.5 in front of the default hip marker.
TEST_F(RigBindTest, MinimalLeftLegWritesOnlyTheHipAndLeftLeg) {
  BuildLeftLeg(nullptr, Vector(5, 0, -2.5));
  const std::set<Int32> changed = Press(HIPHANDLE_BIND);

  EXPECT_TRUE(bc->GetBool(HIPHANDLE_BOUND));
  EXPECT_EQ(rig->GetMg(), Translation(Vector(5, 0, 0)));
  EXPECT_EQ(UpdatesSentToRig(), 0);
  ExpectNear(bc->GetMatrix(HIPHANDLE_REST_OFFSET_HIP), Translation(Vector(0, 0, -2.5)));
  ExpectNear(bc->GetMatrix(HIPHANDLE_BIND_OFFSET_HIP), Translation(Vector(0, 0, 2.5)));
  EXPECT_EQ(bc->GetMatrix(HIPHANDLE_BIND_ML_HIP), Translation(Vector(5, 100, 0)));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_HIPLOCAL_LEFT_THIGH), Vector(8.6, -5, -7.5));
  EXPECT_NEAR(bc->GetFloat(HIPHANDLE_LEFT_THIGH_LENGTH), std::sqrt(1874.41), 1e-9);
  EXPECT_NEAR(bc->GetFloat(HIPHANDLE_LEFT_SHIN_LENGTH), std::sqrt(1946.04), 1e-9);
  EXPECT_EQ(bc->GetInt32(HIPHANDLE_MODE), 1);

  // Toes, right leg, chest and arms are not written.
  const std::set<Int32> allowed = {
      HIPHANDLE_BOUND, HIPHANDLE_BIND_ML_HIP, HIPHANDLE_HIPLOCAL_LEFT_THIGH, HIPHANDLE_HIPLOCAL_RIGHT_THIGH,
      HIPHANDLE_REST_OFFSET_HIP, HIPHANDLE_BIND_OFFSET_HIP, HIPHANDLE_BIND_ML_LEFT_THIGH,
      HIPHANDLE_BIND_ML_LEFT_KNEE, HIPHANDLE_BIND_ML_LEFT_FOOT, HIPHANDLE_LEFT_THIGH_LENGTH,
      HIPHANDLE_LEFT_SHIN_LENGTH, HIPHANDLE_REST_OFFSET_LEFT_THIGH, HIPHANDLE_BIND_OFFSET_LEFT_THIGH,
      HIPHANDLE_FOOT_LEFT_ANKLE, HIPHANDLE_REST_OFFSET_LEFT_KNEE, HIPHANDLE_BIND_OFFSET_LEFT_KNEE};
  for (Int32 id : changed) EXPECT_TRUE(allowed.count(id)) << id;
  for (Int32 id : {HIPHANDLE_BIND_ML_LEFT_THIGH, HIPHANDLE_BIND_ML_LEFT_KNEE, HIPHANDLE_BIND_ML_LEFT_FOOT,
                   HIPHANDLE_REST_OFFSET_LEFT_KNEE, HIPHANDLE_FOOT_LEFT_ANKLE})
    EXPECT_TRUE(changed.count(id)) << id;
}

// The hip below a null at (0, 50, 0) with a set-up offset of (0, 10, 0): the joints are
// measured in the null's frame moved up by 10, and the rig object goes there, or onto the
// root reference when one is linked. A hip without a parent takes the rig object (at (5, 0,
// 0)) onto the ground below it, with no regard for the root reference or the offset, and
// is measured there.
TEST_F(RigBindTest, HipWithAParentPlacesTheRigOnTheSkeletonFrame) {
  struct Case {
    bool parent, reference;
    Vector rigAt;
    Int32 updates;
    Vector root;  // where the skeleton frame stands
  };
  const Case cases[] = {{true, false, Vector(0, 60, 0), 1, Vector(0, 60, 0)},
                        {true, true, Vector(100, 0, 0), 1, Vector(0, 60, 0)},
                        {false, true, Vector(0, 0, 2.5), 1, Vector(0, 0, 2.5)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "parent " << c.parent << ", reference " << c.reference);
    TearDown();
    SetUp();
    BaseObject* null = nullptr;
    if (c.parent) {
      null = Add(Onull);
      null->SetMg(Translation(Vector(0, 50, 0)));
    }
    BuildLeftLeg(null);
    bc->SetVector(HIPHANDLE_SETUP_OFFSET, Vector(0, 10, 0));
    if (c.reference) {
      BaseObject* reference = Add(Onull);
      reference->SetMg(Translation(Vector(100, 0, 0)));
      bc->SetLink(HIPHANDLE_ROOT_REFERENCE, reference);
    }
    Press(HIPHANDLE_BIND);
    EXPECT_EQ(rig->GetMg(), Translation(c.rigAt));
    EXPECT_EQ(UpdatesSentToRig(), c.updates);
    ExpectNear(bc->GetMatrix(HIPHANDLE_REST_OFFSET_HIP), Translation(-c.root));
    ExpectNear(bc->GetMatrix(HIPHANDLE_BIND_OFFSET_HIP), Translation(c.root));
    EXPECT_EQ(bc->GetMatrix(HIPHANDLE_BIND_ML_HIP), Translation(Vector(0, c.parent ? 50 : 100, 2.5)));
    EXPECT_EQ(bc->GetDataPointer(HIPHANDLE_BIND_ML_ROOT_REFERENCE) != nullptr, c.reference);
  }
}

TEST_F(RigBindTest, EmptyHipLinkOnlyClearsTheBoundFlag) {
  bc->SetBool(HIPHANDLE_BOUND, true);
  const std::set<Int32> changed = Press(HIPHANDLE_BIND);
  EXPECT_EQ(changed, std::set<Int32>{HIPHANDLE_BOUND});
  EXPECT_FALSE(bc->GetBool(HIPHANDLE_BOUND));
  EXPECT_EQ(rig->GetMg(), Translation(Vector(5, 0, 0)));
  EXPECT_EQ(UpdatesSentToRig(), 0);
}

// The skeleton root is the hip's parent, its grandparent for type 1 and its
// great-grandparent for type 4; with too few ancestors the frame is the identity and the
// rig object still moves (to the origin). Only type 4 keeps the hip's parent and
// grandparent for a later restore.
TEST_F(RigBindTest, SkeletonRootByCharacterType) {
  struct Case {
    Int32 type;
    Int32 ancestors;  // nulls above the hip, at heights 10, 30, 60 from the top down
    Float rootY;      // where the rig object goes; 0 for the identity
    bool keepsAncestors;
  };
  const Case cases[] = {{0, 3, 60, false}, {2, 3, 60, false}, {1, 3, 30, false}, {4, 3, 10, true},
                        {4, 2, 0, true},   {1, 1, 0, false}};
  const Float heights[] = {10, 30, 60};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", ancestors " << c.ancestors);
    TearDown();
    SetUp();
    bc->SetInt32(HIPHANDLE_CHARACTER_TYPE, c.type);
    BaseObject* parent = nullptr;
    for (Int32 i = 3 - c.ancestors; i < 3; ++i) {
      parent = Add(Onull, parent);
      parent->SetMg(Translation(Vector(0, heights[i], 0)));
    }
    BuildLeftLeg(parent);
    Press(HIPHANDLE_BIND);
    EXPECT_EQ(rig->GetMg(), Translation(Vector(0, c.rootY, 0)));
    ExpectNear(bc->GetMatrix(HIPHANDLE_REST_OFFSET_HIP), Translation(Vector(0, -c.rootY, 0)));
    EXPECT_EQ(bc->GetDataPointer(HIPHANDLE_BIND_ML_HIP_PARENT) != nullptr, c.keepsAncestors);
    EXPECT_EQ(bc->GetDataPointer(HIPHANDLE_BIND_ML_HIP_GRANDPARENT) != nullptr, c.keepsAncestors);
    if (c.keepsAncestors) {
      EXPECT_EQ(bc->GetMatrix(HIPHANDLE_BIND_ML_HIP_PARENT), hip->GetUp()->GetMl());
    }
  }
}

// Unbind resets the rest offsets, bind offsets and local bind matrices and keeps the rest
// of the record; nothing in the scene moves and the mode stays.
TEST_F(RigBindTest, UnbindResetsTheMatricesAndKeepsTheRecord) {
  BaseObject* null = Add(Onull);
  null->SetMg(Translation(Vector(0, 50, 0)));
  BuildLeftLeg(null);
  Press(HIPHANDLE_BIND);
  const Matrix kept(Vector(1, 2, 3), Vector(0, 1, 0), Vector(-1, 0, 0), Vector(0, 0, 1));
  for (Int32 id : {HIPHANDLE_REST_OFFSET_LOWER_SPINE, HIPHANDLE_REST_OFFSET_UPPER_SPINE,
                   HIPHANDLE_BIND_OFFSET_LOWER_SPINE, HIPHANDLE_BIND_OFFSET_UPPER_SPINE, HIPHANDLE_LEFT_PINKY_REST_1})
    bc->SetMatrix(id, kept);
  bc->SetVector(HIPHANDLE_LEFT_PINKY_POINT_1, Vector(7, 8, 9));
  bc->SetInt32(HIPHANDLE_MODE, 3);
  const Matrix rigBefore = rig->GetMg();
  const Matrix hipBefore = hip->GetMl();
  const Float thigh = bc->GetFloat(HIPHANDLE_LEFT_THIGH_LENGTH);

  for (Int32 press = 0; press < 2; ++press) {
    Press(HIPHANDLE_UNBIND);
    EXPECT_FALSE(bc->GetBool(HIPHANDLE_BOUND));
    for (Int32 id = HIPHANDLE_REST_OFFSET_HIP; id <= HIPHANDLE_REST_OFFSET_RIGHT_FOREARM; ++id)
      EXPECT_EQ(bc->GetMatrix(id, kept), Matrix()) << id;
    for (Int32 id = HIPHANDLE_BIND_OFFSET_HIP; id <= HIPHANDLE_BIND_OFFSET_RIGHT_FOREARM; ++id)
      EXPECT_EQ(bc->GetMatrix(id, kept), Matrix()) << id;
    for (Int32 id = HIPHANDLE_BIND_ML_HIP; id <= HIPHANDLE_BIND_ML_ROOT_REFERENCE; ++id)
      EXPECT_EQ(bc->GetMatrix(id, kept), Matrix()) << id;
    for (Int32 id : {HIPHANDLE_REST_OFFSET_LOWER_SPINE, HIPHANDLE_REST_OFFSET_UPPER_SPINE,
                     HIPHANDLE_BIND_OFFSET_LOWER_SPINE, HIPHANDLE_BIND_OFFSET_UPPER_SPINE,
                     HIPHANDLE_LEFT_PINKY_REST_1})
      EXPECT_EQ(bc->GetMatrix(id), kept) << id;
    EXPECT_EQ(bc->GetVector(HIPHANDLE_LEFT_PINKY_POINT_1), Vector(7, 8, 9));
    EXPECT_EQ(bc->GetFloat(HIPHANDLE_LEFT_THIGH_LENGTH), thigh);
    EXPECT_EQ(bc->GetInt32(HIPHANDLE_MODE), 3);
    EXPECT_EQ(rig->GetMg(), rigBefore);
    EXPECT_EQ(hip->GetMl(), hipBefore);
    // The panel offers unbind only on a bound rig; the second round presses it directly.
    bc->SetBool(HIPHANDLE_BOUND, true);
  }
}

}  // namespace
