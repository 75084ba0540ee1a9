// The gate, the follow rule of the controllers, the root and the legs.
#include "tag/tqiv/pose.h"
#include "tag_fixture.h"

namespace tagtest {
namespace {

// B for these tests is turned 0.5 about y and moved to (10, 0, 5). A place that ignored B, or
// applied it in the wrong order, would show.
const Matrix kBase = Turned(Vector(0, 1, 0), 0.5, Vector(10, 0, 5));

// Each leg joint (and the hip) goes to B * its posed frame * its rest offset.
struct LegJointCase {
  const char* name;
  Int32 link, pose, rest;
};
// The hip and the eight leg joints, each with the ids of its link, its posed frame and its rest
// offset.
constexpr LegJointCase kLegJoints[] = {
    {"hip", HIPHANDLE_CHARACTER, HIPHANDLE_POSE_HIP, HIPHANDLE_REST_OFFSET_HIP},
    {"left thigh", HIPHANDLE_BONE_LEFT_THIGH, HIPHANDLE_POSE_LEFT_THIGH, HIPHANDLE_REST_OFFSET_LEFT_THIGH},
    {"left knee", HIPHANDLE_BONE_LEFT_KNEE, HIPHANDLE_POSE_LEFT_KNEE, HIPHANDLE_REST_OFFSET_LEFT_KNEE},
    {"left foot", HIPHANDLE_BONE_LEFT_FOOT, HIPHANDLE_POSE_LEFT_FOOT, HIPHANDLE_REST_OFFSET_LEFT_FOOT},
    {"left toes", HIPHANDLE_BONE_LEFT_TOES, HIPHANDLE_POSE_LEFT_TOES, HIPHANDLE_REST_OFFSET_LEFT_TOES},
    {"right thigh", HIPHANDLE_BONE_RIGHT_THIGH, HIPHANDLE_POSE_RIGHT_THIGH, HIPHANDLE_REST_OFFSET_RIGHT_THIGH},
    {"right knee", HIPHANDLE_BONE_RIGHT_KNEE, HIPHANDLE_POSE_RIGHT_KNEE, HIPHANDLE_REST_OFFSET_RIGHT_KNEE},
    {"right foot", HIPHANDLE_BONE_RIGHT_FOOT, HIPHANDLE_POSE_RIGHT_FOOT, HIPHANDLE_REST_OFFSET_RIGHT_FOOT},
    {"right toes", HIPHANDLE_BONE_RIGHT_TOES, HIPHANDLE_POSE_RIGHT_TOES, HIPHANDLE_REST_OFFSET_RIGHT_TOES},
};

class RootLegsTest : public TagTest {
 protected:
  // Every leg joint linked, each with a posed frame and a rest offset of its own.
  void PoseEveryLegJoint() {
    bc->SetMatrix(HIPHANDLE_BASE_MATRIX, kBase);
    // i runs from 1 to 9 down the table, so each joint gets its own frame. The hip, at i = 1, is
    // posed turned 0.1 about x at (1, 51, -1), with a rest offset turned -0.2 about z at (0, 0.5,
    // 1). Mixing up two joints' ids therefore changes a result.
    Float i = 1.0;
    for (const LegJointCase& c : kLegJoints) {
      // Links a fresh joint for this entry before its frames are written.
      Joint(c.link);
      bc->SetMatrix(c.pose, Turned(Vector(1, 0, 0), 0.1 * i, Vector(i, 50 + i, -i)));
      bc->SetMatrix(c.rest, Turned(Vector(0, 0, 1), -0.2 * i, Vector(0, 0.5 * i, 1)));
      i += 1.0;
    }
  }
};

TEST_F(RootLegsTest, EveryLegJointGoesToBaseTimesPoseTimesRestOffset) {
  PoseEveryLegJoint();
  Evaluate();
  for (const LegJointCase& c : kLegJoints) {
    // The product is taken in this order: B first, then the posed frame, then the rest offset. Any
    // other order gives a different matrix for these turned frames.
    EXPECT_TRUE(Near(Linked(c.link)->GetMg(), kBase * bc->GetMatrix(c.pose) * bc->GetMatrix(c.rest))) << c.name;
  }
}

// Cases where the tag poses nothing at all.
struct GateCase {
  const char* name;
  void (*setUp)(BaseContainer* rig, BaseContainer* tag);
  Bool posed;
};
// Posing happens in modes 2, 3 and 5, bound or not. It does not happen in modes 0, 1 or 4, with no
// mode stored, with the tag off or its switch not stored, or without a hip link.
const GateCase kGateCases[] = {
    {"unbound rig in mode 3", [](BaseContainer*, BaseContainer*) {}, true},
    {"mode 2", [](BaseContainer* r, BaseContainer*) { r->SetInt32(HIPHANDLE_MODE, 2); }, true},
    {"mode 5", [](BaseContainer* r, BaseContainer*) { r->SetInt32(HIPHANDLE_MODE, 5); }, true},
    {"bound rig in mode 3", [](BaseContainer* r, BaseContainer*) { r->SetBool(HIPHANDLE_BOUND, true); }, true},
    {"mode 0", [](BaseContainer* r, BaseContainer*) { r->SetInt32(HIPHANDLE_MODE, 0); }, false},
    {"mode 1", [](BaseContainer* r, BaseContainer*) { r->SetInt32(HIPHANDLE_MODE, 1); }, false},
    {"mode 4", [](BaseContainer* r, BaseContainer*) { r->SetInt32(HIPHANDLE_MODE, 4); }, false},
    {"mode absent", [](BaseContainer* r, BaseContainer*) { r->RemoveData(HIPHANDLE_MODE); }, false},
    {"tag off", [](BaseContainer*, BaseContainer* t) { t->SetBool(IKTAG_ENABLED, false); }, false},
    {"tag switch absent", [](BaseContainer*, BaseContainer* t) { t->RemoveData(IKTAG_ENABLED); }, false},
    {"no hip link", [](BaseContainer* r, BaseContainer*) { r->SetLink(HIPHANDLE_CHARACTER, nullptr); }, false},
};

TEST_F(RootLegsTest, GateDecidesWhetherAnythingMoves) {
  for (const GateCase& c : kGateCases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh fixture, because its setup function changes the rig's or the tag's
    // container.
    TearDown();
    SetUp();
    PoseEveryLegJoint();
    BaseObject* alt = Joint(HIPHANDLE_ALT_ROOT);
    BaseObject* hipCtrl = Controller(HIPHANDLE_IK_HIP, 1037033, IKHIP_FOLLOW);
    // Recording is on so that the alternative root's keys are checked against the gate as well.
    tbc->SetBool(IKTAG_RECORD_KEYS, true);
    c.setUp(bc, tbc);
    Evaluate();
    EXPECT_EQ(Moved(alt), c.posed);
    EXPECT_EQ(Moved(hipCtrl), c.posed);
    EXPECT_EQ(alt->GetTrackCount() > 0, c.posed);
    for (const LegJointCase& j : kLegJoints) {
      // The hip is left out because the no-hip-link case unlinks it, and Linked would then give
      // null.
      if (j.link != HIPHANDLE_CHARACTER) {
        EXPECT_EQ(Moved(Linked(j.link)), c.posed) << j.name;
      }
    }
  }
}

TEST_F(RootLegsTest, CarrierThatIsNotARigIsNotPosed) {
  PoseEveryLegJoint();
  // A bare null carrying a copy of the rig's container: the same data on an object of a different
  // type.
  BaseObject* other = hostlayer::AllocBareObject(Onull);
  doc->InsertObject(other, nullptr, nullptr);
  *other->GetDataInstance() = *bc;
  // The tag runs directly with the null as its object. Nothing moves, so a rig's parameters alone
  // are not enough to pose.
  tag.Execute(node, doc, other, nullptr, 0, EXECUTIONFLAGS_EXPRESSION);
  for (const LegJointCase& j : kLegJoints) EXPECT_FALSE(Moved(Linked(j.link))) << j.name;
}

// The follow rule on the hip controller (not type-tested) and the hand links (type-tested).
struct FollowCase {
  const char* name;
  void (*setUp)(BaseContainer* ctrl);
  Bool follows;
};
// The controller follows only when the weight is exactly 0 (either sign) or not stored,
// base-relative is stored and on, and the follow switch is on. Any nonzero weight, even 1e-9, a
// NaN weight, or base-relative not stored stops it.
const FollowCase kFollowCases[] = {
    {"weight 0", [](BaseContainer*) {}, true},
    {"weight -0", [](BaseContainer* c) { c->SetFloat(IKCTRL_WEIGHT, -0.0); }, true},
    {"weight absent", [](BaseContainer* c) { c->RemoveData(IKCTRL_WEIGHT); }, true},
    {"weight 1e-9", [](BaseContainer* c) { c->SetFloat(IKCTRL_WEIGHT, 1e-9); }, false},
    {"weight -1e-9", [](BaseContainer* c) { c->SetFloat(IKCTRL_WEIGHT, -1e-9); }, false},
    {"weight NaN", [](BaseContainer* c) { c->SetFloat(IKCTRL_WEIGHT, std::nan("")); }, false},
    {"not base-relative", [](BaseContainer* c) { c->SetBool(IKCTRL_BASE_RELATIVE, false); }, false},
    {"base-relative absent", [](BaseContainer* c) { c->RemoveData(IKCTRL_BASE_RELATIVE); }, false},
    {"follow switch off", [](BaseContainer* c) { c->SetBool(IKHIP_FOLLOW, false); }, false},
};

TEST_F(RootLegsTest, HipControllerFollowsOnlyByTheRule) {
  for (const FollowCase& c : kFollowCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    PoseEveryLegJoint();
    // The hip controller is made with this type id, but its type is not checked by the follow
    // rule.
    BaseObject* ctrl = Controller(HIPHANDLE_IK_HIP, 1037033, IKHIP_FOLLOW);
    c.setUp(ctrl->GetDataInstance());
    Evaluate();
    EXPECT_EQ(Moved(ctrl), c.follows);
    if (c.follows) {
      // A following hip controller goes to the posed hip times the hip's bind offset.
      const Matrix hip = kBase * bc->GetMatrix(HIPHANDLE_POSE_HIP) * bc->GetMatrix(HIPHANDLE_REST_OFFSET_HIP);
      EXPECT_TRUE(Near(ctrl->GetMg(), hip * bc->GetMatrix(HIPHANDLE_BIND_OFFSET_HIP)));
    }
  }
}

TEST_F(RootLegsTest, ControllerWithoutContainerDoesNotFollow) {
  PoseEveryLegJoint();
  BaseObject* ctrl = Controller(HIPHANDLE_IK_HIP, 1037033, IKHIP_FOLLOW);
  // With no container reported for the controller, the controller is not moved.
  hostlayer::hooks::SetContainerMissing(ctrl, true);
  Evaluate();
  EXPECT_FALSE(Moved(ctrl));
}

TEST_F(RootLegsTest, HandLinksFollowOnlyWhenTheyAreIKHands) {
  using qivtag::ControllerFollows;
  // The left hand's row checks the controller's type, so only an IK Hand object follows through
  // it.
  const qivtag::FollowRow& left = qivtag::kFollowRows[qivtag::C_LEFT_HAND];
  BaseObject* hand = Controller(HIPHANDLE_IK_LEFT_HAND, qivtag::kIKHandType, IKHAND_FOLLOW);
  BaseObject* elbow = Controller(HIPHANDLE_IK_RIGHT_HAND, kIKElbowType, IKHAND_FOLLOW);
  EXPECT_TRUE(ControllerFollows(hand, left));
  // An elbow-type object behind the hand row fails the type test, even though its follow switch is
  // set.
  EXPECT_FALSE(ControllerFollows(elbow, left));
  // The same elbow object behind an elbow link is not type-tested.
  elbow->GetDataInstance()->SetBool(IKELBOW_FOLLOW, true);
  // Behind the elbow row, the same object follows once its elbow follow switch is on.
  EXPECT_TRUE(ControllerFollows(elbow, qivtag::kFollowRows[qivtag::C_LEFT_ELBOW]));
}

TEST_F(RootLegsTest, KneeAndFootControllersStandOnTheirJoints) {
  PoseEveryLegJoint();
  // Scaled bind offsets: the knee controller keeps the scale, the foot controller's axes
  // are normalised; a non-default ankle point.
  const Matrix kneeBind(Vector(0, 1, 0), Vector(2, 0, 0), Vector(0, 2, 0), Vector(0, 0, 2));
  const Matrix footBind(Vector(1, 0, 0), Vector(0, 3, 0), Vector(3, 0, 0), Vector(0, 0, -3));
  bc->SetMatrix(HIPHANDLE_BIND_OFFSET_RIGHT_KNEE, kneeBind);
  bc->SetMatrix(HIPHANDLE_BIND_OFFSET_RIGHT_FOOT, footBind);
  // Only the ankle's y and z enter the foot controller's place below; its x of 5 does not.
  bc->SetVector(HIPHANDLE_FOOT_RIGHT_ANKLE, Vector(5, 7, 2));
  BaseObject* knee = Controller(HIPHANDLE_IK_RIGHT_KNEE, kIKKneeType, IKKNEE_FOLLOW);
  BaseObject* foot = Controller(HIPHANDLE_IK_RIGHT_FOOT, 1037114, IKFOOT_FOLLOW);
  Evaluate();

  const Matrix k = Linked(HIPHANDLE_BONE_RIGHT_KNEE)->GetMg() * kneeBind;
  // The knee controller keeps the joint-times-bind axes, including their scale of 2. It moves 10
  // along their normalised y.
  EXPECT_TRUE(Near(knee->GetMg(), Matrix(k.off + k.v2.GetNormalized() * 10.0, k.v1, k.v2, k.v3)));

  const Matrix m = Linked(HIPHANDLE_BONE_RIGHT_FOOT)->GetMg() * footBind;
  const Vector ux = m.v1.GetNormalized(), uy = m.v2.GetNormalized(), uz = m.v3.GetNormalized();
  // The foot controller's axes are the unit z, -x and -y of joint times bind. Its point lies 7
  // along the unit x and 2 against the unit y from that frame's origin.
  EXPECT_TRUE(Near(foot->GetMg(), Matrix(m.off + ux * 7.0 - uy * 2.0, uz, -ux, -uy)));
}

TEST_F(RootLegsTest, AlternativeRootTakesTheHipsPlaceWithAxesOfLength100) {
  PoseEveryLegJoint();
  BaseObject* alt = Joint(HIPHANDLE_ALT_ROOT);
  // Axes of length 0.5, 2 and 4, all of which are rescaled to 100 on the alternative root.
  const Matrix altOffset(Vector(0, 3, 0), Vector(0.5, 0, 0), Vector(0, 0, 2), Vector(0, -4, 0));
  bc->SetMatrix(HIPHANDLE_ALT_ROOT_OFFSET, altOffset);
  tbc->SetBool(IKTAG_RECORD_KEYS, true);
  Evaluate();

  const Matrix hip = kBase * bc->GetMatrix(HIPHANDLE_POSE_HIP) * bc->GetMatrix(HIPHANDLE_REST_OFFSET_HIP);
  const Matrix r = hip * altOffset;
  const Matrix got = alt->GetMg();
  EXPECT_TRUE(Near(got.off, r.off));
  // Each axis keeps the direction of hip times offset but is set to length 100.
  EXPECT_TRUE(Near(got.v1, r.v1.GetNormalized() * 100.0));
  EXPECT_TRUE(Near(got.v2, r.v2.GetNormalized() * 100.0));
  EXPECT_TRUE(Near(got.v3, r.v3.GetNormalized() * 100.0));
  // With an alternative root linked, the hip joint is neither moved nor keyed.
  EXPECT_FALSE(Moved(Linked(HIPHANDLE_CHARACTER)));
  // The alternative root is keyed with position, rotation angles of its unit axes.
  EXPECT_EQ(alt->GetTrackCount(), 6);
  // The rotation keys are the HPB angles of the unit axes, so the length-100 axes do not change
  // them.
  const Vector angles = MatrixToRotation(
      Matrix(Vector(), r.v1.GetNormalized(), r.v2.GetNormalized(), r.v3.GetNormalized()), ROTATIONORDER_HPB);
  EXPECT_NEAR(KeysOf(alt, ID_BASEOBJECT_REL_ROTATION, VECTOR_X)->GetKey(0)->GetValue(), angles.x, 1e-9);
  EXPECT_NEAR(KeysOf(alt, ID_BASEOBJECT_REL_ROTATION, VECTOR_Z)->GetKey(0)->GetValue(), angles.z, 1e-9);
  EXPECT_EQ(Linked(HIPHANDLE_CHARACTER)->GetTrackCount(), 0);
}

TEST_F(RootLegsTest, ZeroAlternativeRootOffsetGivesZeroAxesAndFiniteKeys) {
  PoseEveryLegJoint();
  BaseObject* alt = Joint(HIPHANDLE_ALT_ROOT);
  // All three axes are zero, so there is no direction to rescale. The axes stay zero, and each of
  // the six keys must still be finite.
  bc->SetMatrix(HIPHANDLE_ALT_ROOT_OFFSET, Matrix(Vector(1, 2, 3), Vector(), Vector(), Vector()));
  tbc->SetBool(IKTAG_RECORD_KEYS, true);
  Evaluate();
  EXPECT_EQ(alt->GetMg().v1, Vector());
  for (Int32 i = 0; i < alt->GetTrackCount(); ++i) {
    const CCurve* keys = alt->GetTrack(i)->GetCurve(CCURVE_CURVE, false);
    ASSERT_EQ(keys->GetKeyCount(), 1);
    EXPECT_TRUE(std::isfinite(keys->GetKey(0)->GetValue())) << i;
  }
}

// A skipped or incomplete leg is left alone with its controllers; the other leg is posed.
struct LegCase {
  const char* name;
  void (*setUp)(BaseContainer* rig, BaseContainer* tag);
  Bool leftPosed, rightPosed;
};
// A leg is posed only with its thigh, knee and foot linked and its skip switch off. The hip is
// posed in every case.
const LegCase kLegCases[] = {
    {"complete", [](BaseContainer*, BaseContainer*) {}, true, true},
    {"left skipped", [](BaseContainer*, BaseContainer* t) { t->SetBool(IKTAG_SKIP_LEFT_LEG, true); }, false, true},
    {"right skipped", [](BaseContainer*, BaseContainer* t) { t->SetBool(IKTAG_SKIP_RIGHT_LEG, true); }, true, false},
    {"no left foot", [](BaseContainer* r, BaseContainer*) { r->SetLink(HIPHANDLE_BONE_LEFT_FOOT, nullptr); }, false,
     true},
    {"no right knee", [](BaseContainer* r, BaseContainer*) { r->SetLink(HIPHANDLE_BONE_RIGHT_KNEE, nullptr); },
     true, false},
    {"no right thigh", [](BaseContainer* r, BaseContainer*) { r->SetLink(HIPHANDLE_BONE_RIGHT_THIGH, nullptr); },
     true, false},
};

TEST_F(RootLegsTest, LegNeedsThighKneeAndFootAndNoSkipSwitch) {
  for (const LegCase& c : kLegCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    PoseEveryLegJoint();
    // The controllers and joints are gathered before the case's setup unlinks one, so the unlinked
    // joint is still checked and must stay where it was.
    BaseObject* ctrls[] = {Controller(HIPHANDLE_IK_LEFT_KNEE, kIKKneeType, IKKNEE_FOLLOW),
                           Controller(HIPHANDLE_IK_LEFT_FOOT, 1037114, IKFOOT_FOLLOW),
                           Controller(HIPHANDLE_IK_RIGHT_KNEE, kIKKneeType, IKKNEE_FOLLOW),
                           Controller(HIPHANDLE_IK_RIGHT_FOOT, 1037114, IKFOOT_FOLLOW)};
    BaseObject* left[] = {Linked(HIPHANDLE_BONE_LEFT_THIGH), Linked(HIPHANDLE_BONE_LEFT_KNEE),
                          Linked(HIPHANDLE_BONE_LEFT_FOOT), Linked(HIPHANDLE_BONE_LEFT_TOES)};
    BaseObject* right[] = {Linked(HIPHANDLE_BONE_RIGHT_THIGH), Linked(HIPHANDLE_BONE_RIGHT_KNEE),
                           Linked(HIPHANDLE_BONE_RIGHT_FOOT), Linked(HIPHANDLE_BONE_RIGHT_TOES)};
    c.setUp(bc, tbc);
    Evaluate();
    // Toes go with their leg: posed with it, or left alone with it.
    for (BaseObject* j : left) EXPECT_EQ(Moved(j), c.leftPosed);
    for (BaseObject* j : right) EXPECT_EQ(Moved(j), c.rightPosed);
    EXPECT_EQ(Moved(ctrls[0]), c.leftPosed);
    EXPECT_EQ(Moved(ctrls[1]), c.leftPosed);
    EXPECT_EQ(Moved(ctrls[2]), c.rightPosed);
    EXPECT_EQ(Moved(ctrls[3]), c.rightPosed);
    // A skipped or incomplete leg never stops the root from being posed.
    EXPECT_TRUE(Moved(Linked(HIPHANDLE_CHARACTER)));
  }
}

TEST_F(RootLegsTest, ToesAreOptional) {
  LinkLegs();
  // Only the left foot's frame is written. The expected place is its point (8, 10, -3) unchanged,
  // so here B and the foot's rest offset leave that point where it is.
  bc->SetMatrix(HIPHANDLE_POSE_LEFT_FOOT, Matrix(Vector(8, 10, -3), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  Evaluate();
  EXPECT_TRUE(Near(Linked(HIPHANDLE_BONE_LEFT_FOOT)->GetMg().off, Vector(8, 10, -3)));
}

}  // namespace
}  // namespace tagtest
