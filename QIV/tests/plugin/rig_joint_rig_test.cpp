// Building a new joint rig with the set-up button (character type 9): the null and the 29
// named joints, their order, frames and links, the presets, repeated presses, a moved rig
// object, degenerate markers, and refused allocations group by group.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ohiphandle.h"
#include "rig_plugin_support.h"

namespace {

using hostlayer::PanelPressButton;
using hostlayer::PanelResult;

constexpr double kTol = 1e-12;

void ExpectNear(const Vector& a, const Vector& b, double tol = kTol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

struct JointSpec {
  Int32 link;
  const char* name;
  const char* parent;
  bool end;
};

// The joints in the order they are made.
const JointSpec kJoints[] = {
    {HIPHANDLE_CHARACTER, "Hip", "Character Rig", false},
    {HIPHANDLE_BONE_RIGHT_THIGH, "Right Thigh", "Hip", false},
    {HIPHANDLE_BONE_RIGHT_KNEE, "Right Knee", "Right Thigh", false},
    {HIPHANDLE_BONE_RIGHT_FOOT, "Right Foot", "Right Knee", false},
    {HIPHANDLE_BONE_RIGHT_TOES, "Right Toes", "Right Foot", false},
    {HIPHANDLE_BONE_RIGHT_TOES_END, "Right Toes End", "Right Toes", true},
    {HIPHANDLE_BONE_LEFT_THIGH, "Left Thigh", "Hip", false},
    {HIPHANDLE_BONE_LEFT_KNEE, "Left Knee", "Left Thigh", false},
    {HIPHANDLE_BONE_LEFT_FOOT, "Left Foot", "Left Knee", false},
    {HIPHANDLE_BONE_LEFT_TOES, "Left Toes", "Left Foot", false},
    {HIPHANDLE_BONE_LEFT_TOES_END, "Left Toes End", "Left Toes", true},
    {HIPHANDLE_BONE_LOWER_SPINE, "Lower Spine", "Hip", false},
    {HIPHANDLE_BONE_UPPER_SPINE, "Upper Spine", "Lower Spine", false},
    {HIPHANDLE_BONE_CHEST, "Chest", "Upper Spine", false},
    {HIPHANDLE_BONE_RIGHT_COLLAR, "Right Collar", "Chest", false},
    {HIPHANDLE_BONE_RIGHT_SHOULDER, "Right Shoulder", "Right Collar", false},
    {HIPHANDLE_BONE_RIGHT_ELBOW, "Right Elbow", "Right Shoulder", false},
    {HIPHANDLE_BONE_RIGHT_FOREARM, "Right Forearm", "Right Elbow", false},
    {HIPHANDLE_BONE_RIGHT_HAND, "Right Hand", "Right Forearm", false},
    {HIPHANDLE_BONE_RIGHT_HAND_TIP, "Right Hand Tip", "Right Hand", true},
    {HIPHANDLE_BONE_LEFT_COLLAR, "Left Collar", "Chest", false},
    {HIPHANDLE_BONE_LEFT_SHOULDER, "Left Shoulder", "Left Collar", false},
    {HIPHANDLE_BONE_LEFT_ELBOW, "Left Elbow", "Left Shoulder", false},
    {HIPHANDLE_BONE_LEFT_FOREARM, "Left Forearm", "Left Elbow", false},
    {HIPHANDLE_BONE_LEFT_HAND, "Left Hand", "Left Forearm", false},
    {HIPHANDLE_BONE_LEFT_HAND_TIP, "Left Hand Tip", "Left Hand", true},
    {HIPHANDLE_BONE_NECK, "Neck", "Chest", false},
    {HIPHANDLE_BONE_HEAD, "Head", "Neck", false},
    {HIPHANDLE_BONE_HEAD_TIP, "Head Tip", "Head", true},
};
constexpr Int32 kJointCount = sizeof(kJoints) / sizeof(kJoints[0]);

std::vector<std::string> ChildNames(const BaseObject* op) {
  std::vector<std::string> names;
  for (const BaseObject* c = op->GetDown(); c; c = c->GetNext()) names.push_back(c->GetName().GetStd());
  return names;
}

std::string NameOf(const BaseObject* op) { return op ? op->GetName().GetStd() : std::string("(none)"); }

// Every object below `op`, `op` included.
Int32 CountTree(const BaseObject* op) {
  Int32 n = 1;
  for (const BaseObject* c = op->GetDown(); c; c = c->GetNext()) n += CountTree(c);
  return n;
}

class JointRigTest : public rigtest::RigTest {
 protected:
  void SetUp() override {
    RigTest::SetUp();
    ASSERT_EQ(bc->GetInt32(HIPHANDLE_CHARACTER_TYPE), 9);
  }
  void Press() { ASSERT_EQ(PanelPressButton(rig, HIPHANDLE_SETUP), PanelResult::Done); }
  BaseObject* Linked(Int32 id) const { return bc->GetObjectLink(id, doc); }
  // The null made by the latest press: new nulls go in first at the top of the document.
  BaseObject* NewestRoot() const {
    BaseObject* first = doc->GetFirstObject();
    return first && first->GetType() == Onull ? first : nullptr;
  }
};

TEST_F(JointRigTest, BuildsTheNamedHierarchyAndLinksIt) {
  BaseObject* character = Add(Ojoint);
  BaseObject* finger = Add(Ojoint);
  bc->SetLink(HIPHANDLE_CHARACTER, character);
  bc->SetLink(HIPHANDLE_BONE_LEFT_INDEX, finger);
  const BaseContainer before = *bc;
  const Matrix rigMg = rig->GetMg();
  Press();

  // Presets, the 29 links and nothing else of the rig: no fitting, no mode change.
  EXPECT_EQ(bc->GetVector(HIPHANDLE_PREF_10632), Vector(18.5, 14, -2));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_PRESET_13019), Vector(18.5, 14, -2));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_PRESET_13011), Vector(-18.5, 14, -2));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_PREF_10600), Vector(21.7, 121, 4.25));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_PREF_10602), Vector(25, 95, 0.7));
  std::set<Int32> changed = rigtest::ChangedIds(before, *bc);
  for (const JointSpec& j : kJoints) changed.erase(j.link);
  EXPECT_EQ(changed, (std::set<Int32>{HIPHANDLE_PREF_10632, HIPHANDLE_PRESET_13019, HIPHANDLE_PRESET_13011,
                                      HIPHANDLE_PREF_10600, HIPHANDLE_PREF_10602}));
  EXPECT_EQ(rig->GetMg(), rigMg);
  EXPECT_EQ(Linked(HIPHANDLE_BONE_LEFT_INDEX), finger);

  BaseObject* root = NewestRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(NameOf(root), "Character Rig");
  EXPECT_EQ(root->GetUp(), nullptr);
  EXPECT_EQ(root->GetMg(), rigMg);
  EXPECT_EQ(CountTree(root), 1 + kJointCount);

  for (const JointSpec& j : kJoints) {
    SCOPED_TRACE(j.name);
    BaseObject* joint = Linked(j.link);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetType(), Ojoint);
    EXPECT_EQ(NameOf(joint), j.name);
    EXPECT_EQ(NameOf(joint->GetUp()), j.parent);
    const BaseContainer* jc = joint->GetDataInstance();
    ASSERT_NE(jc, nullptr);
    EXPECT_EQ(jc->GetDataPointer(2008) != nullptr, j.end);
    EXPECT_EQ(jc->GetDataPointer(2005) != nullptr, j.end);
    if (j.end) {
      EXPECT_EQ(jc->GetInt32(2008, -1), 0);
      EXPECT_EQ(jc->GetInt32(2005, -1), 0);
    }
  }
  // Each joint went in first under its parent: children in reverse order of creation.
  EXPECT_EQ(ChildNames(Linked(HIPHANDLE_CHARACTER)), (std::vector<std::string>{"Lower Spine", "Left Thigh", "Right Thigh"}));
  EXPECT_EQ(ChildNames(Linked(HIPHANDLE_BONE_CHEST)), (std::vector<std::string>{"Neck", "Left Collar", "Right Collar"}));

  // One undo entry of a new object for the null and each joint, in order; no update event.
  const auto& undo = doc->GetUndoLog();
  ASSERT_EQ(undo.size(), static_cast<size_t>(1 + kJointCount));
  EXPECT_EQ(undo[0].node, root->GetNodeId());
  for (Int32 i = 0; i < kJointCount; ++i) EXPECT_EQ(undo[1 + i].node, Linked(kJoints[i].link)->GetNodeId());
  for (const UndoRecord& u : undo) EXPECT_EQ(u.kind, UNDOTYPE_NEW);
  EXPECT_EQ(doc->GetEventCount(), 0);
}

// The default figure's joints stand on its markers.
TEST_F(JointRigTest, DefaultFiguresFramesStandOnTheMarkers) {
  Press();
  const Matrix hip = Linked(HIPHANDLE_CHARACTER)->GetMg();
  EXPECT_EQ(hip.off, Vector(0, 100, 2.5));
  ExpectNear(hip.v1, Vector(1, 0, 0));
  ExpectNear(hip.v2, Vector(0, 1, 0));
  ExpectNear(hip.v3, Vector(0, 0, 1));

  ExpectNear(Linked(HIPHANDLE_BONE_RIGHT_KNEE)->GetMg().off, Vector(-9, 53, -13));
  const Matrix foot = Linked(HIPHANDLE_BONE_RIGHT_FOOT)->GetMg();
  ExpectNear(foot.off, Vector(-8, 10, -3.2));
  ExpectNear(foot.v3, Normalize(Vector(0, -7.5, -14.8)));
  ExpectNear(Linked(HIPHANDLE_BONE_NECK)->GetMg().off, Vector(0, 153, -2.5));

  const Matrix head = Linked(HIPHANDLE_BONE_HEAD)->GetMg();
  ExpectNear(head.off, Vector(0, 160, 0));
  ExpectNear(head.v2, Vector(0, 0, -1));
  ExpectNear(head.v3, Vector(0, 1, 0));
  // The tip takes the head's axes at the head top.
  const Matrix tip = Linked(HIPHANDLE_BONE_HEAD_TIP)->GetMg();
  ExpectNear(tip.off, Vector(0, 175, 0));
  EXPECT_EQ(tip.v3, head.v3);
}

// The joints stand on the markers where the rig stands, as posing the bones from the
// markers puts them: the null on the rig object, every joint frame carried by its matrix.
TEST_F(JointRigTest, MovedRigCarriesTheNullAndTheJoints) {
  const Matrix moved(Vector(30, 5, -12), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0));
  rig->SetMg(moved);
  Press();
  EXPECT_EQ(NewestRoot()->GetMg(), moved);
  const Matrix hip = Linked(HIPHANDLE_CHARACTER)->GetMg();
  ExpectNear(hip.off, Vector(32.5, 105, -12));
  ExpectNear(hip.v1, Vector(0, 0, -1));
  ExpectNear(Linked(HIPHANDLE_BONE_HEAD)->GetMg().off, Vector(30, 165, -12));
}

// Another press adds another skeleton and repoints every link; the older one stays.
TEST_F(JointRigTest, SecondPressAddsASecondRigAndRelinks) {
  Press();
  std::map<Int32, BaseObject*> first;
  for (const JointSpec& j : kJoints) first[j.link] = Linked(j.link);
  BaseObject* firstRoot = NewestRoot();
  Press();
  BaseObject* secondRoot = NewestRoot();
  ASSERT_NE(secondRoot, firstRoot);
  EXPECT_EQ(secondRoot->GetNext(), firstRoot);
  EXPECT_EQ(CountTree(firstRoot), 1 + kJointCount);
  for (const JointSpec& j : kJoints) {
    SCOPED_TRACE(j.name);
    EXPECT_NE(Linked(j.link), first[j.link]);
    BaseObject* top = Linked(j.link);
    while (top->GetUp()) top = top->GetUp();
    EXPECT_EQ(top, secondRoot);
  }
  EXPECT_EQ(doc->GetUndoLog().size(), static_cast<size_t>(2 * (1 + kJointCount)));
}

// A zero-length bone gives that joint zero axes; nothing is refused.
TEST_F(JointRigTest, CoincidentMarkersGiveZeroAxes) {
  bc->SetVector(HIPHANDLE_MARKER_RIGHT_KNEE, bc->GetVector(HIPHANDLE_MARKER_RIGHT_THIGH));
  Press();
  const Matrix thigh = Linked(HIPHANDLE_BONE_RIGHT_THIGH)->GetMg();
  EXPECT_EQ(thigh.v1, Vector());
  EXPECT_EQ(thigh.v2, Vector());
  EXPECT_EQ(thigh.v3, Vector());
  EXPECT_EQ(CountTree(NewestRoot()), 1 + kJointCount);
}

// Joints without parameter containers still go in and are linked.
TEST_F(JointRigTest, JointsWithoutContainersAreStillMade) {
  hostlayer::hooks::NextNodesWithoutContainer(1 + kJointCount);
  Press();
  for (const JointSpec& j : kJoints) EXPECT_NE(Linked(j.link), nullptr) << j.name;
  EXPECT_EQ(Linked(HIPHANDLE_BONE_HEAD_TIP)->GetDataInstance(), nullptr);
}

// Allocations come in groups: the null (1), the hip (2), the right leg (3-7), the left leg
// (8-12), the trunk with both collars (13-17), the right arm (18-22), the left arm (23-27)
// and the head (28-30).
struct RefusalCase {
  const char* name;
  Int32 refused;                      // number of the refused allocation, from 1
  bool root;                          // whether the null is made
  std::set<std::string> missing;      // joints not made; "*" for all
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

const std::set<std::string> kAll{"*"};

const RefusalCase kRefusals[] = {
    {"null", 1, false, kAll},
    {"hip", 2, true, kAll},
    {"right_leg", 5, true, {"Right Thigh", "Right Knee", "Right Foot", "Right Toes", "Right Toes End"}},
    {"left_leg", 8, true, {"Left Thigh", "Left Knee", "Left Foot", "Left Toes", "Left Toes End"}},
    {"trunk", 17, true, {"Lower Spine", "Upper Spine", "Chest", "Right Collar", "Left Collar", "Right Shoulder",
                         "Right Elbow", "Right Forearm", "Right Hand", "Right Hand Tip", "Left Shoulder",
                         "Left Elbow", "Left Forearm", "Left Hand", "Left Hand Tip", "Neck", "Head", "Head Tip"}},
    {"right_arm", 22, true, {"Right Shoulder", "Right Elbow", "Right Forearm", "Right Hand", "Right Hand Tip"}},
    {"left_arm", 23, true, {"Left Shoulder", "Left Elbow", "Left Forearm", "Left Hand", "Left Hand Tip"}},
    {"head", 29, true, {"Neck", "Head", "Head Tip"}},
};

class JointRigRefusalTest : public JointRigTest, public ::testing::WithParamInterface<RefusalCase> {};

// A refused group is not made (what it had allocated is freed); the links of
// joints not made keep what they held; the presets are written in every case.
TEST_P(JointRigRefusalTest, RefusedGroupIsLeftOut) {
  const RefusalCase& c = GetParam();
  BaseObject* old = Add(Ojoint);
  for (const JointSpec& j : kJoints) bc->SetLink(j.link, old);
  hostlayer::hooks::RefuseNextAllocations(1, c.refused - 1);
  Press();

  EXPECT_EQ(bc->GetVector(HIPHANDLE_PRESET_13011), Vector(-18.5, 14, -2));
  BaseObject* root = NewestRoot();
  ASSERT_EQ(root != nullptr, c.root);
  Int32 made = 0;
  for (const JointSpec& j : kJoints) {
    SCOPED_TRACE(j.name);
    const bool expectMissing = c.missing.count("*") || c.missing.count(j.name);
    if (expectMissing) {
      EXPECT_EQ(Linked(j.link), old);
    } else {
      ASSERT_NE(Linked(j.link), old);
      EXPECT_EQ(NameOf(Linked(j.link)), j.name);
      EXPECT_EQ(NameOf(Linked(j.link)->GetUp()), j.parent);
      ++made;
    }
  }
  if (root) {
    EXPECT_EQ(CountTree(root), 1 + made);
  }
  EXPECT_EQ(doc->GetUndoLog().size(), static_cast<size_t>((c.root ? 1 : 0) + made));
}

INSTANTIATE_TEST_SUITE_P(Groups, JointRigRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
