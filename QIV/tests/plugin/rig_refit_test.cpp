// Marker refits as an artist meets them: a bone link, the root reference or the set-up
// offset set in the panel moves the markers of that body part onto the joints and the rig
// object onto the character's root; a required link that is empty changes nothing.
#include <set>
#include <vector>

#include "ohiphandle.h"
#include "rig_plugin_support.h"

namespace {

using hostlayer::PanelSetParameter;
using rigtest::ChangedIds;

Matrix At(const Vector& p) { return Matrix(p, Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)); }

class RigRefitTest : public rigtest::RigTest {
 protected:
  // A joint (or null) at the global point `p`, under `parent` or at the top.
  BaseObject* Joint(const Vector& p, BaseObject* parent = nullptr, Int32 type = Ojoint) {
    BaseObject* j = Add(type, parent);
    j->SetMg(At(p));
    return j;
  }
  std::set<Int32> Set(Int32 id, const GeData& value) {
    const BaseContainer before = *bc;
    EXPECT_EQ(PanelSetParameter(rig, id, value), hostlayer::PanelResult::Done);
    return ChangedIds(before, *bc);
  }
  std::set<Int32> SetLink(Int32 id, BaseObject* op) { return Set(id, GeData::MakeLink(op)); }
  Int32 UpdateMessages() const {
    Int32 n = 0;
    for (const MessageRecord& r : doc->GetMessageLog()) n += r.node == rig->GetNodeId() && r.type == MSG_UPDATE;
    return n;
  }
  Vector Get(Int32 id) const { return bc->GetVector(id); }
};

// A hip joint at (0, 100, 0) under a parent at (0, 50, 0), set-up offset (0, 10, 0).
class HipRefitTest : public RigRefitTest {
 protected:
  void SetUp() override {
    RigRefitTest::SetUp();
    parent = Joint(Vector(0, 50, 0), nullptr, Onull);
    hip = Joint(Vector(0, 100, 0), parent);
    bc->SetVector(HIPHANDLE_SETUP_OFFSET, Vector(0, 10, 0));
  }
  BaseObject* parent = nullptr;
  BaseObject* hip = nullptr;
};

TEST_F(HipRefitTest, HipLinkMovesRigAndHipMarkers) {
  const std::set<Int32> changed = SetLink(HIPHANDLE_CHARACTER, hip);
  EXPECT_EQ(rig->GetMg().off, Vector(0, 60, 0));
  EXPECT_EQ(UpdateMessages(), 1);
  EXPECT_EQ(Get(HIPHANDLE_MARKER_HIP), Vector(0, 40, 0));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_HIP_FRONT), Vector(0, 40, -45));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_HIP_SIDE), Vector(45, 40, 0));
  // Links compare equal in ChangedIds: the thighs and the hip-down marker stay.
  EXPECT_EQ(changed, (std::set<Int32>{HIPHANDLE_MARKER_HIP, HIPHANDLE_MARKER_HIP_FRONT, HIPHANDLE_MARKER_HIP_SIDE}));
}

TEST_F(HipRefitTest, RootReferencePlacesRigMarkersStayOnTheParent) {
  bc->SetLink(HIPHANDLE_CHARACTER, hip);
  BaseObject* reference = Joint(Vector(100, 0, 0), nullptr, Onull);
  SetLink(HIPHANDLE_ROOT_REFERENCE, reference);
  EXPECT_EQ(rig->GetMg().off, Vector(100, 0, 0));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_HIP), Vector(0, 40, 0));
}

// The set-up offset moves along the parent's axes with their lengths.
TEST_F(HipRefitTest, OffsetAlongAStretchedParentAxis) {
  bc->SetLink(HIPHANDLE_CHARACTER, hip);
  parent->SetMg(Matrix(Vector(0, 50, 0), Vector(1, 0, 0), Vector(0, 2, 0), Vector(0, 0, 1)));
  hip->SetMg(At(Vector(0, 100, 0)));
  Set(HIPHANDLE_SETUP_OFFSET, Vector(0, 10, 0));
  EXPECT_EQ(rig->GetMg().off, Vector(0, 70, 0));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_HIP), Vector(0, 15, 0));
}

// The spine refit needs only the hip joint: with neither spine joint linked it moves the
// rig object and no marker.
TEST_F(HipRefitTest, SpineRefitWithoutSpineJointsOnlyMovesTheRig) {
  bc->SetLink(HIPHANDLE_CHARACTER, hip);
  const std::set<Int32> changed = SetLink(HIPHANDLE_BONE_LOWER_SPINE, nullptr);
  EXPECT_EQ(rig->GetMg().off, Vector(0, 60, 0));
  EXPECT_TRUE(changed.empty());
}

// Without a parent the rig object, moved and turned, goes back onto the ground below the
// hip with the world's axes, and the markers are measured there; the root reference and
// the set-up offset play no part. Once there, a refit moves nothing and sends nothing.
TEST_F(HipRefitTest, HipWithoutParentPutsTheRigBelowIt) {
  BaseObject* top = Joint(Vector(30, 100, -20));
  SetLink(HIPHANDLE_ROOT_REFERENCE, parent);
  rig->SetMg(Matrix(Vector(7, 0, 0), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0)));
  SetLink(HIPHANDLE_CHARACTER, top);
  EXPECT_EQ(rig->GetMg(), At(Vector(30, 0, -20)));
  EXPECT_EQ(UpdateMessages(), 1);
  EXPECT_EQ(Get(HIPHANDLE_MARKER_HIP), Vector(0, 100, 0));
  SetLink(HIPHANDLE_CHARACTER, top);
  EXPECT_EQ(rig->GetMg(), At(Vector(30, 0, -20)));
  EXPECT_EQ(UpdateMessages(), 1);
}

TEST_F(RigRefitTest, ThighsGiveTheHipFrame) {
  BaseObject* hip = Joint(Vector(0, 100, 0));
  bc->SetLink(HIPHANDLE_CHARACTER, hip);
  bc->SetLink(HIPHANDLE_BONE_RIGHT_THIGH, Joint(Vector(-10, 95, 0), hip));
  SetLink(HIPHANDLE_BONE_LEFT_THIGH, Joint(Vector(10, 95, 0), hip));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_HIP), Vector(0, 100, 0));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_HIP_FRONT), Vector(0, 100, -45));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_HIP_DOWN), Vector(0, 85, 0));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_HIP_SIDE), Vector(45, 100, 0));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_LEFT_THIGH), Vector(10, 95, 0));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_RIGHT_THIGH), Vector(-10, 95, 0));
}

// The old markers are read before any is written: the poles keep their directions, the
// hand direction its offset from the wrist (made perpendicular to the forearm).
TEST_F(RigRefitTest, OldMarkersGiveTheDirections) {
  bc->SetVector(HIPHANDLE_MARKER_LEFT_KNEE, Vector(9, 50, 0));
  bc->SetVector(HIPHANDLE_MARKER_LEFT_KNEE_POLE, Vector(9, 50, -7));
  bc->SetLink(HIPHANDLE_CHARACTER, Joint(Vector(0, 100, 0)));
  SetLink(HIPHANDLE_BONE_LEFT_KNEE, Joint(Vector(8, 48, 1)));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_LEFT_KNEE), Vector(8, 48, 1));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_LEFT_KNEE_POLE), Vector(8, 48, -14));

  bc->SetVector(HIPHANDLE_MARKER_LEFT_ELBOW, Vector(20, 140, 0));
  bc->SetVector(HIPHANDLE_MARKER_LEFT_ELBOW_POLE, Vector(20, 140, 10));
  bc->SetVector(HIPHANDLE_MARKER_LEFT_WRIST, Vector(40, 140, 0));
  bc->SetVector(HIPHANDLE_MARKER_LEFT_HAND_DIRECTION, Vector(43, 150, 0));
  bc->SetLink(HIPHANDLE_BONE_LEFT_ELBOW, Joint(Vector(25, 130, 0)));
  SetLink(HIPHANDLE_BONE_LEFT_HAND, Joint(Vector(45, 130, 0)));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_LEFT_ELBOW), Vector(25, 130, 0));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_LEFT_ELBOW_POLE), Vector(25, 130, 15));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_LEFT_WRIST), Vector(45, 130, 0));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_LEFT_HAND_TIP), Vector(60, 130, 0));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_LEFT_HAND_DIRECTION), Vector(45, 145, 0));
}

TEST_F(RigRefitTest, HeadTopGoesToTheHeadTip) {
  bc->SetLink(HIPHANDLE_BONE_HEAD_TIP, Joint(Vector(1, 190, 0)));
  const Vector face = Get(HIPHANDLE_MARKER_HEAD_DIRECTION) - Get(HIPHANDLE_MARKER_HEAD);
  SetLink(HIPHANDLE_BONE_HEAD, Joint(Vector(1, 170, 0)));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_HEAD), Vector(1, 170, 0));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_HEAD_TOP), Vector(1, 190, 0));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_HEAD_DIRECTION), Vector(1, 170, 0) + face);
}

// Setting the chest front by hand runs the chest refit, which overwrites it 45 units in
// front of the chest joint; collars closer than 0.001 take their joints but leave the
// side axis to the shoulders.
TEST_F(RigRefitTest, ChestFrontIsRecomputed) {
  bc->SetLink(HIPHANDLE_CHARACTER, Joint(Vector(0, 100, 0)));
  bc->SetLink(HIPHANDLE_BONE_CHEST, Joint(Vector(0, 125, 0)));
  bc->SetLink(HIPHANDLE_BONE_NECK, Joint(Vector(0, 150, 0)));
  bc->SetLink(HIPHANDLE_BONE_LEFT_SHOULDER, Joint(Vector(18, 145, 0)));
  bc->SetLink(HIPHANDLE_BONE_RIGHT_SHOULDER, Joint(Vector(-18, 145, 0)));
  bc->SetLink(HIPHANDLE_BONE_LEFT_COLLAR, Joint(Vector(0.0005, 140, 3)));
  bc->SetLink(HIPHANDLE_BONE_RIGHT_COLLAR, Joint(Vector(0, 140, 3)));
  Set(HIPHANDLE_MARKER_CHEST_FRONT, Vector(5, 5, 5));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_CHEST_FRONT), Vector(0, 125, -45));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_CHEST_SIDE), Vector(45, 125, 0));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_LEFT_COLLAR), Vector(0.0005, 140, 3));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_NECK), Vector(0, 150, 0));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_RIGHT_SHOULDER), Vector(-18, 145, 0));
}

// The foot points go into the foot frame the markers give now; the ground and direction
// markers stay.
TEST_F(RigRefitTest, FootPointsInTheCurrentFootFrame) {
  const Vector ground = Get(HIPHANDLE_MARKER_RIGHT_FOOT);  // default frame: the rig's axes
  bc->SetLink(HIPHANDLE_CHARACTER, Joint(Vector(0, 100, 0)));
  bc->SetLink(HIPHANDLE_BONE_RIGHT_KNEE, Joint(Vector(-8, 50, 0)));
  bc->SetLink(HIPHANDLE_BONE_RIGHT_FOOT, Joint(ground + Vector(0, 9, 2)));
  bc->SetLink(HIPHANDLE_BONE_RIGHT_TOES, Joint(ground + Vector(0, 3, -12)));
  const std::set<Int32> changed = SetLink(HIPHANDLE_BONE_RIGHT_TOES_END, Joint(ground + Vector(0, 3, -19)));
  EXPECT_EQ(Get(HIPHANDLE_FOOT_RIGHT_ANKLE), Vector(0, 9, 2));
  EXPECT_EQ(Get(HIPHANDLE_FOOT_RIGHT_BALL), Vector(0, 3, -12));
  EXPECT_EQ(Get(HIPHANDLE_FOOT_RIGHT_TOE), Vector(0, 3, -19));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_RIGHT_ANKLE), ground + Vector(0, 9, 2));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_RIGHT_TOE), ground + Vector(0, 3, -19));
  EXPECT_EQ(changed.count(HIPHANDLE_MARKER_RIGHT_FOOT) + changed.count(HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION), 0u);
}

// End joints with no offset, on their parents, give no direction: a head tip on the head
// leaves the head top at its old offset, a toes end on the toes leaves the toe points.
TEST_F(RigRefitTest, EndJointsOnTheirParentsCountAsMissing) {
  const Vector top = Get(HIPHANDLE_MARKER_HEAD_TOP) - Get(HIPHANDLE_MARKER_HEAD);
  bc->SetLink(HIPHANDLE_BONE_HEAD_TIP, Joint(Vector(1, 170, 0)));
  SetLink(HIPHANDLE_BONE_HEAD, Joint(Vector(1, 170, 0)));
  EXPECT_EQ(Get(HIPHANDLE_MARKER_HEAD_TOP), Vector(1, 170, 0) + top);

  const Vector ground = Get(HIPHANDLE_MARKER_RIGHT_FOOT);
  bc->SetLink(HIPHANDLE_CHARACTER, Joint(Vector(0, 100, 0)));
  bc->SetLink(HIPHANDLE_BONE_RIGHT_KNEE, Joint(Vector(-8, 50, 0)));
  bc->SetLink(HIPHANDLE_BONE_RIGHT_FOOT, Joint(ground + Vector(0, 9, 2)));
  BaseObject* toes = Joint(ground + Vector(0, 3, -12));
  bc->SetLink(HIPHANDLE_BONE_RIGHT_TOES, toes);
  BaseObject* end = Joint(Vector(), toes);
  end->SetMl(Matrix());
  const std::set<Int32> changed = SetLink(HIPHANDLE_BONE_RIGHT_TOES_END, end);
  EXPECT_EQ(Get(HIPHANDLE_FOOT_RIGHT_BALL), Vector(0, 3, -12));
  EXPECT_EQ(changed.count(HIPHANDLE_FOOT_RIGHT_TOE) + changed.count(HIPHANDLE_MARKER_RIGHT_TOE), 0u);
}

// Each handler with every link it reads set, then with one required link empty.
struct HandlerCase {
  const char* name;
  Int32 trigger;  // the parameter set in the panel
  std::vector<Int32> required;
  std::vector<Int32> optional;
};

const HandlerCase kHandlers[] = {
    {"head", HIPHANDLE_BONE_HEAD, {HIPHANDLE_BONE_HEAD}, {HIPHANDLE_CHARACTER, HIPHANDLE_BONE_HEAD_TIP}},
    {"left_arm",
     HIPHANDLE_BONE_LEFT_ELBOW,
     {HIPHANDLE_BONE_LEFT_ELBOW, HIPHANDLE_BONE_LEFT_HAND},
     {HIPHANDLE_CHARACTER}},
    {"right_arm",
     HIPHANDLE_BONE_RIGHT_HAND,
     {HIPHANDLE_BONE_RIGHT_ELBOW, HIPHANDLE_BONE_RIGHT_HAND},
     {HIPHANDLE_CHARACTER}},
    {"hip", HIPHANDLE_CHARACTER, {HIPHANDLE_CHARACTER}, {}},
    {"spine",
     HIPHANDLE_BONE_UPPER_SPINE,
     {HIPHANDLE_CHARACTER},
     {HIPHANDLE_BONE_LOWER_SPINE, HIPHANDLE_BONE_UPPER_SPINE}},
    {"chest",
     HIPHANDLE_BONE_NECK,
     {HIPHANDLE_CHARACTER, HIPHANDLE_BONE_CHEST, HIPHANDLE_BONE_NECK, HIPHANDLE_BONE_LEFT_SHOULDER,
      HIPHANDLE_BONE_RIGHT_SHOULDER},
     {HIPHANDLE_BONE_LEFT_COLLAR, HIPHANDLE_BONE_RIGHT_COLLAR}},
    {"thighs",
     HIPHANDLE_BONE_RIGHT_THIGH,
     {HIPHANDLE_CHARACTER, HIPHANDLE_BONE_LEFT_THIGH, HIPHANDLE_BONE_RIGHT_THIGH},
     {}},
    {"left_knee", HIPHANDLE_BONE_LEFT_KNEE, {HIPHANDLE_CHARACTER, HIPHANDLE_BONE_LEFT_KNEE}, {}},
    {"right_knee", HIPHANDLE_BONE_RIGHT_KNEE, {HIPHANDLE_CHARACTER, HIPHANDLE_BONE_RIGHT_KNEE}, {}},
    {"left_foot",
     HIPHANDLE_BONE_LEFT_TOES_END,
     {HIPHANDLE_CHARACTER, HIPHANDLE_BONE_LEFT_KNEE, HIPHANDLE_BONE_LEFT_FOOT, HIPHANDLE_BONE_LEFT_TOES},
     {HIPHANDLE_BONE_LEFT_TOES_END}},
    {"right_foot",
     HIPHANDLE_BONE_RIGHT_FOOT,
     {HIPHANDLE_CHARACTER, HIPHANDLE_BONE_RIGHT_KNEE, HIPHANDLE_BONE_RIGHT_FOOT, HIPHANDLE_BONE_RIGHT_TOES},
     {HIPHANDLE_BONE_RIGHT_TOES_END}},
};

class RefitLinksTest : public HipRefitTest, public ::testing::WithParamInterface<HandlerCase> {
 protected:
  // Links every joint of the case to a joint of its own, away from the markers, under the
  // hip joint's parent; `except` stays empty. The trigger is set last, through the panel.
  std::set<Int32> Run(Int32 except) {
    const HandlerCase& c = GetParam();
    Int32 n = 0;
    for (const auto* ids : {&c.required, &c.optional}) {
      for (Int32 id : *ids) {
        if (id == except || id == c.trigger) continue;
        if (id != HIPHANDLE_CHARACTER) ++n;
        bc->SetLink(id, id == HIPHANDLE_CHARACTER ? hip : Joint(Vector(3.0 * n, 70 + n, 1), parent));
      }
    }
    BaseObject* last = c.trigger == except                ? nullptr
                       : c.trigger == HIPHANDLE_CHARACTER ? hip
                                                          : Joint(Vector(-4, 90, 2), parent);
    return SetLink(c.trigger, last);
  }
};

TEST_P(RefitLinksTest, AllLinksRefitTheMarkers) {
  const std::set<Int32> changed = Run(0);
  EXPECT_GT(changed.size(), 1u);
  EXPECT_EQ(rig->GetMg().off, Vector(0, 60, 0));
}

TEST_P(RefitLinksTest, AnyRequiredLinkMissingChangesNothing) {
  const BaseContainer initial = *bc;
  const Matrix mg = rig->GetMg();
  for (Int32 missing : GetParam().required) {
    SCOPED_TRACE(missing);
    *bc = initial;
    const std::set<Int32> changed = Run(missing);
    EXPECT_TRUE(changed.empty() || changed == std::set<Int32>{GetParam().trigger});
    EXPECT_EQ(rig->GetMg(), mg);
  }
  EXPECT_EQ(UpdateMessages(), 0);
}

INSTANTIATE_TEST_SUITE_P(Handlers, RefitLinksTest, ::testing::ValuesIn(kHandlers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
