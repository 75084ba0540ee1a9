// Creating the IK controllers with the rig's button: the eleven controllers below the rig,
// their names, places and set-up values, the links, repeated presses, the chest's spine
// point by the linked spine joints, and refused or container-less controllers.
#include <cmath>
#include <string>
#include <vector>

#include "ikcommon.h"
#include "ohiphandle.h"
#include "oqivikchest.h"
#include "oqivikfoot.h"
#include "oqivikhand.h"
#include "rig_plugin_support.h"

namespace {

using hostlayer::PanelPressButton;
using hostlayer::PanelResult;

constexpr double kTol = 1e-12;
constexpr Int32 kHand = 1037199, kElbow = 1037191, kFoot = 1037114, kKnee = 1037150, kHead = 1037152,
                kChest = 1037038, kHip = 1037033;

void ExpectNear(const Vector& a, const Vector& b, double tol = kTol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

void ExpectAxes(const Matrix& m, const Vector& x, const Vector& y, const Vector& z) {
  ExpectNear(m.v1, x);
  ExpectNear(m.v2, y);
  ExpectNear(m.v3, z);
}

struct ControllerSpec {
  Int32 type;
  const char* name;  // "" keeps the host's name
  Int32 link;
};

// In the order of creation.
const ControllerSpec kControllers[] = {
    {kHand, "Right QIV IK Hand", HIPHANDLE_IK_RIGHT_HAND},   {kElbow, "Right QIV IK Elbow", HIPHANDLE_IK_RIGHT_ELBOW},
    {kHand, "Left QIV IK Hand", HIPHANDLE_IK_LEFT_HAND},     {kElbow, "Left QIV IK Elbow", HIPHANDLE_IK_LEFT_ELBOW},
    {kFoot, "Right QIV IK Foot", HIPHANDLE_IK_RIGHT_FOOT},   {kKnee, "Right QIV IK Knee", HIPHANDLE_IK_RIGHT_KNEE},
    {kFoot, "Left QIV IK Foot", HIPHANDLE_IK_LEFT_FOOT},     {kKnee, "Left QIV IK Knee", HIPHANDLE_IK_LEFT_KNEE},
    {kHead, "", HIPHANDLE_IK_HEAD},                          {kChest, "", HIPHANDLE_IK_CHEST},
    {kHip, "", HIPHANDLE_IK_HIP},
};
constexpr Int32 kCount = sizeof(kControllers) / sizeof(kControllers[0]);

class ControllersTest : public rigtest::RigTest {
 protected:
  static void SetUpTestSuite() {
    RigTest::SetUpTestSuite();
    for (const char* lib : {"QIV_IK_Hand", "QIV_IK_Elbow", "QIV_IK_Foot", "QIV_IK_Knee", "QIV_IK_Head",
                            "QIV_IK_Chest", "QIV_IK_Hip"}) {
      const auto status = hostlayer::LoadPluginLibrary(qivtest::PluginPath(lib));
      ASSERT_TRUE(status.started) << status.error;
    }
  }
  void Press() { ASSERT_EQ(PanelPressButton(rig, HIPHANDLE_CREATE_CONTROLLERS), PanelResult::Done); }
  BaseObject* Linked(Int32 id) const { return bc->GetObjectLink(id, doc); }
  BaseContainer& Of(Int32 link) const { return *Linked(link)->GetDataInstance(); }
  void LinkUpperSpine() { bc->SetLink(HIPHANDLE_BONE_UPPER_SPINE, Add(Ojoint)); }
  std::vector<BaseObject*> Children() const {
    std::vector<BaseObject*> out;
    for (BaseObject* c = rig->GetDown(); c; c = c->GetNext()) out.push_back(c);
    return out;
  }
};

TEST_F(ControllersTest, ElevenNamedControllersFirstBelowTheRigAndLinked) {
  LinkUpperSpine();
  Press();
  const std::vector<BaseObject*> children = Children();
  ASSERT_EQ(children.size(), static_cast<size_t>(kCount));
  for (Int32 i = 0; i < kCount; ++i) {
    const ControllerSpec& c = kControllers[kCount - 1 - i];  // each went in first
    SCOPED_TRACE(c.link);
    EXPECT_EQ(children[i]->GetType(), c.type);
    EXPECT_EQ(children[i], Linked(c.link));
    if (*c.name) {
      EXPECT_EQ(children[i]->GetName(), String(c.name));
    }
  }
  const auto& undo = doc->GetUndoLog();
  ASSERT_EQ(undo.size(), static_cast<size_t>(kCount));
  for (Int32 i = 0; i < kCount; ++i) {
    EXPECT_EQ(undo[i].kind, UNDOTYPE_NEW);
    EXPECT_EQ(undo[i].node, Linked(kControllers[i].link)->GetNodeId());
  }
  EXPECT_EQ(doc->GetEventCount(), 0);
}

// Default markers, but the right foot turned to point its heel toward +x: every
// controller on its marker, in the rig object's space.
TEST_F(ControllersTest, PlacedFromTheMarkers) {
  bc->SetVector(HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION, Vector(22, 0, -5));
  Press();
  const struct {
    Int32 link;
    Vector off, x, y, z;
  } kPlaces[] = {
      {HIPHANDLE_IK_RIGHT_KNEE, {-9, 53, -23}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {HIPHANDLE_IK_LEFT_KNEE, {9, 53, -23}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {HIPHANDLE_IK_RIGHT_ELBOW, {-44, 148, 2.4}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {HIPHANDLE_IK_LEFT_FOOT, {8, 0, -5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {HIPHANDLE_IK_RIGHT_FOOT, {-8, 0, -5}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
      {HIPHANDLE_IK_HEAD, {0, 160, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {HIPHANDLE_IK_CHEST, {0, 125, 4}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {HIPHANDLE_IK_HIP, {0, 100, 2.5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      // The hands: z toward the hand direction marker, y up on both sides.
      {HIPHANDLE_IK_RIGHT_HAND, {-69, 148, -0.7}, Normalize({14.9, 0, 2}), {0, 1, 0}, Normalize({-2, 0, 14.9})},
      {HIPHANDLE_IK_LEFT_HAND, {69, 148, -0.7}, Normalize({14.9, 0, -2}), {0, 1, 0}, Normalize({2, 0, 14.9})},
  };
  for (const auto& p : kPlaces) {
    SCOPED_TRACE(p.link);
    const Matrix ml = Linked(p.link)->GetMl();
    ExpectNear(ml.off, p.off);
    ExpectAxes(ml, p.x, p.y, p.z);
  }
}

// Below a turned rig the hip controller turns with the rig object once.
TEST_F(ControllersTest, HipControllerTurnsWithTheRigOnce) {
  const Matrix turned(Vector(20, 0, 5), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0));
  rig->SetMg(turned);
  Press();
  const Matrix mg = Linked(HIPHANDLE_IK_HIP)->GetMg();
  ExpectNear(mg.off, turned * Vector(0, 100, 2.5));
  ExpectAxes(mg, turned.v1, turned.v2, turned.v3);
}

// The feet take their points and their own side's bank pivots from the markers; the other
// side's pivots keep the controller's defaults.
TEST_F(ControllersTest, FeetTakeTheirPointsAndBankPivots) {
  bc->SetVector(HIPHANDLE_FOOT_RIGHT_ANKLE, Vector(0.5, 11, 2));
  bc->SetVector(HIPHANDLE_FOOT_RIGHT_BALL, Vector(0.2, 3, -12));
  bc->SetVector(HIPHANDLE_FOOT_RIGHT_TOE, Vector(-0.1, 2, -21));
  bc->SetVector(HIPHANDLE_FOOT_RIGHT_BANK_POS, Vector(-7, 0.5, 1));
  bc->SetVector(HIPHANDLE_FOOT_RIGHT_BANK_NEG, Vector(5.5, 0.5, -1));
  bc->SetVector(HIPHANDLE_FOOT_LEFT_ANKLE, Vector(-0.5, 9, 1));
  bc->SetVector(HIPHANDLE_FOOT_LEFT_BALL, Vector(0.3, 2, -14));
  bc->SetVector(HIPHANDLE_FOOT_LEFT_TOE, Vector(0.4, 2.2, -19));
  bc->SetVector(HIPHANDLE_FOOT_LEFT_BANK_POS, Vector(7.5, 0, 2));
  bc->SetVector(HIPHANDLE_FOOT_LEFT_BANK_NEG, Vector(-5, 0, 2));
  Press();

  struct FootCase {
    Int32 link, side, ankle, ball, toe, pivotNeg, pivotPos, bankNeg, bankPos, otherNeg, otherPos;
    Vector otherNegDefault, otherPosDefault;
  };
  const FootCase kFeet[] = {
      {HIPHANDLE_IK_RIGHT_FOOT, 1, HIPHANDLE_FOOT_RIGHT_ANKLE, HIPHANDLE_FOOT_RIGHT_BALL, HIPHANDLE_FOOT_RIGHT_TOE,
       IKFOOT_RIGHT_PIVOT_NEG, IKFOOT_RIGHT_PIVOT_POS, HIPHANDLE_FOOT_RIGHT_BANK_NEG, HIPHANDLE_FOOT_RIGHT_BANK_POS,
       IKFOOT_LEFT_PIVOT_NEG, IKFOOT_LEFT_PIVOT_POS, {-6, 0, 0}, {6.5, 0, 0}},
      {HIPHANDLE_IK_LEFT_FOOT, 0, HIPHANDLE_FOOT_LEFT_ANKLE, HIPHANDLE_FOOT_LEFT_BALL, HIPHANDLE_FOOT_LEFT_TOE,
       IKFOOT_LEFT_PIVOT_NEG, IKFOOT_LEFT_PIVOT_POS, HIPHANDLE_FOOT_LEFT_BANK_NEG, HIPHANDLE_FOOT_LEFT_BANK_POS,
       IKFOOT_RIGHT_PIVOT_NEG, IKFOOT_RIGHT_PIVOT_POS, {6, 0, 0}, {-6.5, 0, 0}},
  };
  for (const FootCase& f : kFeet) {
    SCOPED_TRACE(f.link);
    const BaseContainer& c = Of(f.link);
    EXPECT_EQ(c.GetInt32(IKFOOT_SIDE, -1), f.side);
    for (const auto& [rest, posed, marker] : {std::tuple{IKFOOT_ANKLE_REST, IKFOOT_ANKLE, f.ankle},
                                              {IKFOOT_BALL_REST, IKFOOT_BALL, f.ball},
                                              {IKFOOT_TOE_REST, IKFOOT_TOE, f.toe}}) {
      EXPECT_EQ(c.GetVector(rest), bc->GetVector(marker));
      EXPECT_EQ(c.GetVector(posed), bc->GetVector(marker));
    }
    EXPECT_EQ(c.GetVector(f.pivotNeg), bc->GetVector(f.bankNeg));
    EXPECT_EQ(c.GetVector(f.pivotPos), bc->GetVector(f.bankPos));
    EXPECT_EQ(c.GetVector(f.otherNeg), f.otherNegDefault);
    EXPECT_EQ(c.GetVector(f.otherPos), f.otherPosDefault);
  }
}

// The hands get their side only: nothing goes into the right hand's 5005 or into its angle
// 5006, which the hand reads as a Float.
TEST_F(ControllersTest, HandsGetTheirSideOnly) {
  Press();
  EXPECT_EQ(Of(HIPHANDLE_IK_RIGHT_HAND).GetInt32(IKHAND_SIDE, -1), 1);
  EXPECT_EQ(Of(HIPHANDLE_IK_LEFT_HAND).GetInt32(IKHAND_SIDE, -1), 0);
  BaseObject* fresh = BaseObject::Alloc(kHand);
  const BaseContainer& defaults = *fresh->GetDataInstance();
  for (Int32 link : {HIPHANDLE_IK_RIGHT_HAND, HIPHANDLE_IK_LEFT_HAND}) {
    SCOPED_TRACE(link);
    const BaseContainer& hand = Of(link);
    EXPECT_EQ(hand.GetDataPointer(5005), nullptr);
    ASSERT_NE(hand.GetDataPointer(IKHAND_ANGLE), nullptr);
    EXPECT_EQ(hand.GetData(IKHAND_ANGLE).GetType(), DA_REAL);
    EXPECT_EQ(hand.GetFloat(IKHAND_ANGLE), defaults.GetFloat(IKHAND_ANGLE));
  }
  BaseObject::Free(fresh);
}

TEST_F(ControllersTest, ChestTakesCollarsAndTheUpperSpinePoint) {
  LinkUpperSpine();
  Press();
  const BaseContainer& c = Of(HIPHANDLE_IK_CHEST);
  EXPECT_EQ(c.GetVector(IKCHEST_LEFT_COLLAR_JOINT), Vector(3.5, 24, -4));
  EXPECT_EQ(c.GetVector(IKCHEST_RIGHT_COLLAR_JOINT), Vector(-3.5, 24, -4));
  EXPECT_EQ(c.GetVector(IKCHEST_LEFT_COLLAR_BONE), Vector(14.5, -3, 0));
  EXPECT_EQ(c.GetVector(IKCHEST_RIGHT_COLLAR_BONE), Vector(-14.5, -3, 0));
  EXPECT_DOUBLE_EQ(c.GetFloat(IKCHEST_LEFT_COLLAR_LENGTH), std::sqrt(219.25));
  EXPECT_DOUBLE_EQ(c.GetFloat(IKCHEST_RIGHT_COLLAR_LENGTH), std::sqrt(219.25));
  EXPECT_EQ(c.GetVector(IKCHEST_LEFT_COLLAR_TIP), Vector(18, 21, -4));
  EXPECT_EQ(c.GetVector(IKCHEST_RIGHT_COLLAR_TIP), Vector(-18, 21, -4));
  EXPECT_NEAR(c.GetFloat(IKCHEST_SPINE_LENGTH), std::sqrt(133.69), kTol);
  ExpectNear(c.GetVector(IKCHEST_HIP), Vector(0, -11.5, -1.2));
  ExpectNear(c.GetVector(IKCHEST_HIP_REST), Vector(0, -11.5, -1.2));
}

// The spine point comes from the highest linked spine joint; without one the controller's
// own hip point stays. The point is taken into the chest frame by its full inverse.
struct SpineCase {
  const char* name;
  bool lower, upper;
  Vector chestSide, upperSpine;  // markers
  Vector hip;
  Float length;
};

void PrintTo(const SpineCase& c, std::ostream* os) { *os << c.name; }

const Vector kChestSide(45, 125, 4), kUpperSpine(0, 113.5, 2.8);
const Float kHalfRoot2 = std::sqrt(0.5);

const SpineCase kSpineCases[] = {
    {"upper_wins", true, true, kChestSide, kUpperSpine, {0, -11.5, -1.2}, std::sqrt(133.69)},
    {"lower_only", true, false, kChestSide, kUpperSpine, {0, -20.1, -1.3}, std::sqrt(20.1 * 20.1 + 1.3 * 1.3)},
    {"neither", false, false, kChestSide, kUpperSpine, {0, -15, 0}, 15.0},
    // x = (r, 0, -r) is not perpendicular to z = (0, 0, 1): not the transpose.
    {"skewed_chest_frame", false, true, {30, 125, -26}, {3, 113.5, 2.8}, {3 / kHalfRoot2, -11.5, 1.8},
     std::sqrt(142.69)},
    // The side marker straight in front: y = z x x is zero, the frame inverts to the identity.
    {"singular_chest_frame", false, true, {0, 125, -41}, kUpperSpine, kUpperSpine, std::sqrt(133.69)},
};

class ChestSpineTest : public ControllersTest, public ::testing::WithParamInterface<SpineCase> {};

TEST_P(ChestSpineTest, HipPointFromTheLinkedSpine) {
  const SpineCase& c = GetParam();
  if (c.lower) bc->SetLink(HIPHANDLE_BONE_LOWER_SPINE, Add(Ojoint));
  if (c.upper) LinkUpperSpine();
  bc->SetVector(HIPHANDLE_MARKER_CHEST_SIDE, c.chestSide);
  bc->SetVector(HIPHANDLE_MARKER_UPPER_SPINE, c.upperSpine);
  Press();
  const BaseContainer& chest = Of(HIPHANDLE_IK_CHEST);
  ExpectNear(chest.GetVector(IKCHEST_HIP), c.hip, 1e-9);
  ExpectNear(chest.GetVector(IKCHEST_HIP_REST), c.hip, 1e-9);
  EXPECT_NEAR(chest.GetFloat(IKCHEST_SPINE_LENGTH), c.length, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Spine, ChestSpineTest, ::testing::ValuesIn(kSpineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A second press adds a second set first below the rig and repoints every link.
TEST_F(ControllersTest, SecondPressAddsASecondSetAndRelinks) {
  Press();
  std::vector<BaseObject*> first;
  for (const ControllerSpec& c : kControllers) first.push_back(Linked(c.link));
  Press();
  const std::vector<BaseObject*> children = Children();
  ASSERT_EQ(children.size(), static_cast<size_t>(2 * kCount));
  EXPECT_EQ(children[0], Linked(HIPHANDLE_IK_HIP));
  for (Int32 i = 0; i < kCount; ++i) {
    EXPECT_NE(Linked(kControllers[i].link), first[i]);
    EXPECT_EQ(children[kCount - 1 - i], Linked(kControllers[i].link));
    EXPECT_EQ(children[2 * kCount - 1 - i], first[i]);
  }
}

// A refused controller is skipped and its link kept; the others are made.
TEST_F(ControllersTest, RefusedControllersAreSkipped) {
  BaseObject* old = Add(Onull);
  bc->SetLink(HIPHANDLE_IK_LEFT_ELBOW, old);
  hostlayer::hooks::RefuseAllocationsOfType(kElbow);
  Press();
  EXPECT_EQ(Children().size(), static_cast<size_t>(kCount - 2));
  EXPECT_EQ(Linked(HIPHANDLE_IK_LEFT_ELBOW), old);
  EXPECT_EQ(Linked(HIPHANDLE_IK_RIGHT_ELBOW), nullptr);
  EXPECT_EQ(Linked(HIPHANDLE_IK_RIGHT_HAND)->GetType(), kHand);
  EXPECT_EQ(doc->GetUndoLog().size(), static_cast<size_t>(kCount - 2));
}

// A controller without a parameter container is still placed and linked.
TEST_F(ControllersTest, ControllerWithoutContainerIsPlacedAndLinked) {
  hostlayer::hooks::NextNodesWithoutContainer(1);  // the right hand, made first
  Press();
  BaseObject* hand = Linked(HIPHANDLE_IK_RIGHT_HAND);
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->GetDataInstance(), nullptr);
  ExpectNear(hand->GetMl().off, Vector(-69, 148, -0.7));
  EXPECT_EQ(Of(HIPHANDLE_IK_LEFT_HAND).GetInt32(IKHAND_SIDE, -1), 0);
}

}  // namespace
