// Trunk, neck, head, collars and arms, and the chest, head and elbow controllers.
#include "tag_fixture.h"

namespace tagtest {
namespace {

const Matrix kBase = Turned(Vector(0, 1, 0), 0.5, Vector(10, 0, 5));

class TrunkArmsTest : public TagTest {
 protected:
  void SetUp() override {
    TagTest::SetUp();
    bc->SetMatrix(HIPHANDLE_BASE_MATRIX, kBase);
    WriteReferencePose(bc);
    Joint(HIPHANDLE_CHARACTER);
  }
  // Every trunk and arm joint linked; the right arm under the chest, so that moving the
  // chest moves it before it is set.
  void LinkTrunkAndArms() {
    BaseObject* chest = Joint(HIPHANDLE_BONE_CHEST);
    for (Int32 id : {HIPHANDLE_BONE_LOWER_SPINE, HIPHANDLE_BONE_UPPER_SPINE, HIPHANDLE_BONE_HEAD,
                     HIPHANDLE_BONE_LEFT_COLLAR, HIPHANDLE_BONE_LEFT_SHOULDER, HIPHANDLE_BONE_LEFT_ELBOW,
                     HIPHANDLE_BONE_LEFT_FOREARM, HIPHANDLE_BONE_LEFT_HAND})
      Joint(id);
    BaseObject* collar = Joint(HIPHANDLE_BONE_RIGHT_COLLAR, chest);
    BaseObject* shoulder = Joint(HIPHANDLE_BONE_RIGHT_SHOULDER, collar);
    BaseObject* elbow = Joint(HIPHANDLE_BONE_RIGHT_ELBOW, shoulder);
    BaseObject* forearm = Joint(HIPHANDLE_BONE_RIGHT_FOREARM, elbow);
    Joint(HIPHANDLE_BONE_RIGHT_HAND, forearm);
  }
  // A rest offset of its own for every joint, so that a wrong one shows.
  void GiveEveryJointItsOwnRestOffset() {
    for (Int32 id = HIPHANDLE_REST_OFFSET_HIP; id <= HIPHANDLE_REST_OFFSET_UPPER_SPINE; ++id) {
      const Float i = id - HIPHANDLE_REST_OFFSET_HIP;
      bc->SetMatrix(id, Turned(Vector(1, 1, 0), 0.05 * i, Vector(0.1 * i, -0.2 * i, 0.3)));
    }
  }
  Matrix Expected(const Matrix& frame, Int32 rest) const { return kBase * frame * bc->GetMatrix(rest); }
};

// Each joint goes to B * the frame built from the pose * its own rest offset; both arms
// have the same points and so the same frames.
struct JointCase {
  const char* name;
  Int32 left, right;  // right 0: one joint of the trunk
  const Matrix* frame;
  Int32 restLeft, restRight;
};
const JointCase kJointCases[] = {
    {"lower spine", HIPHANDLE_BONE_LOWER_SPINE, 0, &kLowerSpineFrame, HIPHANDLE_REST_OFFSET_LOWER_SPINE, 0},
    {"upper spine", HIPHANDLE_BONE_UPPER_SPINE, 0, &kUpperSpineFrame, HIPHANDLE_REST_OFFSET_UPPER_SPINE, 0},
    {"chest", HIPHANDLE_BONE_CHEST, 0, &kChestFrame, HIPHANDLE_REST_OFFSET_CHEST, 0},
    {"head", HIPHANDLE_BONE_HEAD, 0, &kHeadFrame, HIPHANDLE_REST_OFFSET_HEAD, 0},
    {"collar", HIPHANDLE_BONE_LEFT_COLLAR, HIPHANDLE_BONE_RIGHT_COLLAR, &kCollarFrame,
     HIPHANDLE_REST_OFFSET_LEFT_COLLAR, HIPHANDLE_REST_OFFSET_RIGHT_COLLAR},
    {"shoulder", HIPHANDLE_BONE_LEFT_SHOULDER, HIPHANDLE_BONE_RIGHT_SHOULDER, &kShoulderFrame,
     HIPHANDLE_REST_OFFSET_LEFT_SHOULDER, HIPHANDLE_REST_OFFSET_RIGHT_SHOULDER},
    {"elbow", HIPHANDLE_BONE_LEFT_ELBOW, HIPHANDLE_BONE_RIGHT_ELBOW, &kElbowFrame, HIPHANDLE_REST_OFFSET_LEFT_ELBOW,
     HIPHANDLE_REST_OFFSET_RIGHT_ELBOW},
    {"forearm", HIPHANDLE_BONE_LEFT_FOREARM, HIPHANDLE_BONE_RIGHT_FOREARM, &kForearmFrame,
     HIPHANDLE_REST_OFFSET_LEFT_FOREARM, HIPHANDLE_REST_OFFSET_RIGHT_FOREARM},
    {"hand", HIPHANDLE_BONE_LEFT_HAND, HIPHANDLE_BONE_RIGHT_HAND, &kHandFrame, HIPHANDLE_REST_OFFSET_LEFT_HAND,
     HIPHANDLE_REST_OFFSET_RIGHT_HAND},
};

TEST_F(TrunkArmsTest, EveryJointGoesToBaseTimesItsFrameTimesItsRestOffset) {
  LinkTrunkAndArms();
  GiveEveryJointItsOwnRestOffset();
  Evaluate();
  for (const JointCase& c : kJointCases) {
    EXPECT_TRUE(Near(Linked(c.left)->GetMg(), Expected(*c.frame, c.restLeft))) << c.name;
    if (c.right) {
      EXPECT_TRUE(Near(Linked(c.right)->GetMg(), Expected(*c.frame, c.restRight))) << "right " << c.name;
    }
  }
}

TEST_F(TrunkArmsTest, WithoutChestNothingAboveTheLegsIsPosed) {
  LinkTrunkAndArms();
  Joint(HIPHANDLE_BONE_NECK);
  LinkLegs();
  bc->SetLink(HIPHANDLE_BONE_CHEST, nullptr);
  Evaluate();
  EXPECT_TRUE(Moved(Linked(HIPHANDLE_BONE_LEFT_FOOT)));
  for (const JointCase& c : kJointCases) {
    if (c.left != HIPHANDLE_BONE_CHEST) {
      EXPECT_FALSE(Moved(Linked(c.left))) << c.name;
    }
  }
  EXPECT_FALSE(Moved(Linked(HIPHANDLE_BONE_NECK)));
}

// A single spine joint takes the upper-spine frame with its own rest offset.
TEST_F(TrunkArmsTest, SingleSpineJointTakesTheUpperSpineFrame) {
  GiveEveryJointItsOwnRestOffset();
  Joint(HIPHANDLE_BONE_CHEST);
  for (Int32 link : {HIPHANDLE_BONE_LOWER_SPINE, HIPHANDLE_BONE_UPPER_SPINE}) {
    bc->SetLink(HIPHANDLE_BONE_LOWER_SPINE, nullptr);
    bc->SetLink(HIPHANDLE_BONE_UPPER_SPINE, nullptr);
    BaseObject* spine = Joint(link);
    Evaluate();
    const Int32 rest =
        link == HIPHANDLE_BONE_LOWER_SPINE ? HIPHANDLE_REST_OFFSET_LOWER_SPINE : HIPHANDLE_REST_OFFSET_UPPER_SPINE;
    EXPECT_TRUE(Near(spine->GetMg(), Expected(kUpperSpineFrame, rest))) << link;
  }
}

TEST_F(TrunkArmsTest, WithoutForearmTheElbowCarriesTheTwist) {
  LinkTrunkAndArms();
  bc->SetLink(HIPHANDLE_BONE_LEFT_FOREARM, nullptr);
  Evaluate();
  EXPECT_TRUE(Near(Linked(HIPHANDLE_BONE_LEFT_ELBOW)->GetMg(), Expected(kTwistedElbowFrame, HIPHANDLE_REST_OFFSET_LEFT_ELBOW)));
  // The hand is the same with or without the forearm joint.
  EXPECT_TRUE(Near(Linked(HIPHANDLE_BONE_LEFT_HAND)->GetMg(), Expected(kHandFrame, HIPHANDLE_REST_OFFSET_LEFT_HAND)));
}

// The neck keeps the Y of its current matrix (its length too) and is re-levelled about it.
TEST_F(TrunkArmsTest, NeckKeepsItsOwnYFromEvaluationToEvaluation) {
  Joint(HIPHANDLE_BONE_CHEST);
  BaseObject* neck = Joint(HIPHANDLE_BONE_NECK);
  const Vector neckPoint(0, 153, -6.5);
  struct {
    Vector y;
    Matrix frame;
  } cases[] = {
      {Vector(0, 2, 0), Matrix(neckPoint, kX, Vector(0, 2, 0), kZ)},
      {Vector(0, 1, 1), Matrix(neckPoint, kX, Vector(0, 1, 1), Vector(0, -1, 1) / std::sqrt(2.0))},
  };
  for (const auto& c : cases) {
    neck->SetMg(kBase * Matrix(Vector(5, 5, 5), kX, c.y, kZ));
    Evaluate();
    EXPECT_TRUE(Near(neck->GetMg(), Expected(c.frame, HIPHANDLE_REST_OFFSET_NECK)));
    Evaluate();  // fed back: the same again
    EXPECT_TRUE(Near(neck->GetMg(), Expected(c.frame, HIPHANDLE_REST_OFFSET_NECK)));
  }
}

// A matrix of the neck's own that gives no axis to keep: zero, flattened, or with axes too
// long to measure. The neck aims from its point at the posed head instead, as one holding a
// NaN does.
TEST_F(TrunkArmsTest, ANeckWithoutAnAxisToKeepAimsAtTheHead) {
  Joint(HIPHANDLE_BONE_CHEST);
  BaseObject* neck = Joint(HIPHANDLE_BONE_NECK);
  const Vector neckPoint(0, 153, -6.5);
  const Vector y = (Vector(0, 160, 0) - neckPoint).GetNormalized();
  const Vector x = Cross(y, kZ).GetNormalized();
  const Matrix aimed(neckPoint, x, y, Cross(x, y).GetNormalized());
  const Vector at(5, 5, 5), none(0, 0, 0);
  const struct {
    const char* name;
    Matrix own;
  } cases[] = {
      {"zero", Matrix(at, none, none, none)},
      {"flattened, its Y still standing", Matrix(at, kX, Vector(0, 1, 1), none)},
      {"too long to measure", Matrix(at, kX * 1e200, kY * 1e200, kZ * 1e200)},
  };
  for (const auto& c : cases) {
    neck->SetMg(kBase * c.own);
    Evaluate();
    EXPECT_TRUE(Near(neck->GetMg(), Expected(aimed, HIPHANDLE_REST_OFFSET_NECK))) << c.name;
  }
}

// Below a parent scaled to 0 the neck cannot be placed: it is left as it is, and posed from
// its own Y again once the parent is sound.
TEST_F(TrunkArmsTest, ANeckBelowASingularParentIsLeftAsItIs) {
  Joint(HIPHANDLE_BONE_CHEST);
  BaseObject* parent = Add(Onull);
  BaseObject* neck = Joint(HIPHANDLE_BONE_NECK, parent);
  const Matrix local = kBase * Matrix(Vector(5, 5, 5), kX, Vector(0, 2, 0), kZ);
  neck->SetMl(local);
  parent->SetMl(Matrix(Vector(1, 2, 3), Vector(), Vector(), Vector()));
  Evaluate();
  EXPECT_TRUE(Near(neck->GetMl(), local, 0.0));
  parent->SetMl(Matrix());
  Evaluate();
  EXPECT_TRUE(Near(neck->GetMg(), Expected(Matrix(Vector(0, 153, -6.5), kX, Vector(0, 2, 0), kZ),
                                           HIPHANDLE_REST_OFFSET_NECK)));
}

TEST_F(TrunkArmsTest, ChestHeadAndElbowControllersFollowTheirJoints) {
  LinkTrunkAndArms();
  GiveEveryJointItsOwnRestOffset();
  const Matrix bind(Vector(1, 2, 3), Vector(0, 2, 0), Vector(-2, 0, 0), Vector(0, 0, 2));
  for (Int32 id : {HIPHANDLE_BIND_OFFSET_CHEST, HIPHANDLE_BIND_OFFSET_HEAD, HIPHANDLE_BIND_OFFSET_LEFT_SHOULDER})
    bc->SetMatrix(id, bind);
  BaseObject* chest = Controller(HIPHANDLE_IK_CHEST, 1037038, IKCHEST_FOLLOW);
  BaseObject* head = Controller(HIPHANDLE_IK_HEAD, 1037152, IKHEAD_FOLLOW);
  BaseObject* elbow = Controller(HIPHANDLE_IK_LEFT_ELBOW, kIKElbowType, IKELBOW_FOLLOW);
  BaseObject* rightElbow = Controller(HIPHANDLE_IK_RIGHT_ELBOW, kIKElbowType, IKELBOW_FOLLOW);
  rightElbow->GetDataInstance()->SetFloat(IKCTRL_WEIGHT, 0.5);
  Evaluate();

  EXPECT_TRUE(Near(chest->GetMg(), Linked(HIPHANDLE_BONE_CHEST)->GetMg() * bind));
  EXPECT_TRUE(Near(head->GetMg(), Linked(HIPHANDLE_BONE_HEAD)->GetMg() * bind));
  // The elbow controller stands lu along the bind frame's Z, its Z along the frame's Y and
  // its X level.
  const Matrix q = Linked(HIPHANDLE_BONE_LEFT_SHOULDER)->GetMg() * bind;
  const Vector z = q.v2.GetNormalized();
  const Vector x = Vector(z.z, 0, -z.x).GetNormalized();
  EXPECT_TRUE(Near(elbow->GetMg(), Matrix(q.off + q.v3.GetNormalized() * 26.0, x, Cross(z, x).GetNormalized(), z)));
  EXPECT_FALSE(Moved(rightElbow));
}

// What of an arm is posed: the collar needs the shoulder; the elbow and beyond need the
// elbow link; the skip switch leaves the whole side with its controllers.
struct ArmCase {
  const char* name;
  void (*setUp)(BaseContainer* rig, BaseContainer* tag);
  Bool collar, shoulder, elbow, hand;
};
const ArmCase kArmCases[] = {
    {"complete", [](BaseContainer*, BaseContainer*) {}, true, true, true, true},
    {"no shoulder", [](BaseContainer* r, BaseContainer*) { r->SetLink(HIPHANDLE_BONE_LEFT_SHOULDER, nullptr); },
     false, false, false, false},
    {"skipped", [](BaseContainer*, BaseContainer* t) { t->SetBool(IKTAG_SKIP_LEFT_ARM, true); }, false, false, false,
     false},
    {"no elbow", [](BaseContainer* r, BaseContainer*) { r->SetLink(HIPHANDLE_BONE_LEFT_ELBOW, nullptr); }, true,
     true, false, false},
    {"no collar", [](BaseContainer* r, BaseContainer*) { r->SetLink(HIPHANDLE_BONE_LEFT_COLLAR, nullptr); }, false,
     true, true, true},
};

TEST_F(TrunkArmsTest, ArmIsPosedAsFarAsItsLinksGo) {
  for (const ArmCase& c : kArmCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    LinkTrunkAndArms();
    BaseObject* collar = Linked(HIPHANDLE_BONE_LEFT_COLLAR);
    BaseObject* shoulder = Linked(HIPHANDLE_BONE_LEFT_SHOULDER);
    BaseObject* elbow = Linked(HIPHANDLE_BONE_LEFT_ELBOW);
    BaseObject* hand = Linked(HIPHANDLE_BONE_LEFT_HAND);
    BaseObject* elbowCtrl = Controller(HIPHANDLE_IK_LEFT_ELBOW, kIKElbowType, IKELBOW_FOLLOW);
    BaseObject* handCtrl = Controller(HIPHANDLE_IK_LEFT_HAND, qivtag::kIKHandType, IKHAND_FOLLOW);
    c.setUp(bc, tbc);
    Evaluate();
    EXPECT_EQ(Moved(collar), c.collar);
    EXPECT_EQ(Moved(shoulder), c.shoulder);
    EXPECT_EQ(Moved(elbowCtrl), c.shoulder);
    EXPECT_EQ(Moved(elbow), c.elbow);
    EXPECT_EQ(Moved(hand), c.hand);
    EXPECT_EQ(Moved(handCtrl), c.hand);
    // The right arm does not depend on the left.
    EXPECT_TRUE(Moved(Linked(HIPHANDLE_BONE_RIGHT_HAND)));
  }
}

TEST_F(TrunkArmsTest, RightSkipSwitchLeavesTheRightSide) {
  LinkTrunkAndArms();
  tbc->SetBool(IKTAG_SKIP_RIGHT_ARM, true);
  const Int32 right[] = {HIPHANDLE_BONE_RIGHT_COLLAR, HIPHANDLE_BONE_RIGHT_SHOULDER, HIPHANDLE_BONE_RIGHT_ELBOW,
                         HIPHANDLE_BONE_RIGHT_FOREARM, HIPHANDLE_BONE_RIGHT_HAND};
  Matrix before[5];
  for (int i = 0; i < 5; ++i) before[i] = Linked(right[i])->GetMl();
  Evaluate();
  EXPECT_TRUE(Moved(Linked(HIPHANDLE_BONE_LEFT_HAND)));
  // The right arm hangs under the chest: it moved with it, but none of its joints was set.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Linked(right[i])->GetMl(), before[i]) << i;
}

}  // namespace
}  // namespace tagtest
