// Linking joints by the long and short name tables: pattern order, letter case, the walk's
// order and reach, the links that follow a match, and a hierarchy too deep for recursion.
#include <string>
#include <utility>
#include <vector>

#include "bare_rig_fixture.h"
#include "ohiphandle.h"
#include "setup/joint_tree.h"

namespace {

// Selects the walk that Walk calls: kLong runs LinkJointsByLongNames, kShort runs
// LinkJointsByShortNames.
enum Table { kLong, kShort };

struct NameCase {
  const char* what;
  Table table;
  std::vector<const char*> tree;
  const char* start;  // the walk's first object; null: the tree's first
  std::vector<std::pair<Int32, const char*>> links;  // "" an empty link; others keep theirs
};

// Each case runs on a new tree under scene, with every link reset to old first, so no case sees
// another case's writes.
const NameCase kNameCases[] = {
    {"longer pattern first", kLong, {"HeadTop", "Head_end"}, nullptr,
     {{HIPHANDLE_BONE_HEAD_TIP, "HeadTop"}, {HIPHANDLE_BONE_HEAD, "Head_end"}}},
    {"letter case counts", kShort, {"Hips", ".head", ".Head"}, nullptr, {{HIPHANDLE_BONE_HEAD, "head"}}},
    {"no long pattern in LeftHand", kLong, {"LeftHand"}, nullptr, {}},
    {"roll joint takes the elbow and its child the hand", kLong,
     {"LeftForeArm", ".LeftForeArmRoll", "..LeftHand"}, nullptr,
     {{HIPHANDLE_BONE_LEFT_ELBOW, "LeftForeArmRoll"}, {HIPHANDLE_BONE_LEFT_HAND, "LeftHand"}}},
    {"elbow without child empties the hand", kLong, {"RightForeArm"}, nullptr,
     {{HIPHANDLE_BONE_RIGHT_ELBOW, "RightForeArm"}, {HIPHANDLE_BONE_RIGHT_HAND, ""}}},
    {"later joint wins", kShort, {"rToe", ".rToeEnd"}, nullptr, {{HIPHANDLE_BONE_RIGHT_TOES, "rToeEnd"}}},
    {"subtree before following sibling", kShort, {"rToe_a", ".rToe_b", "rToe_c"}, nullptr,
     {{HIPHANDLE_BONE_RIGHT_TOES, "rToe_c"}}},
    {"nulls are walked, not tested", kLong, {"*Neck", ".*Mesh", "..Spine2"}, nullptr,
     {{HIPHANDLE_BONE_CHEST, "Spine2"}}},
    {"neither ancestors nor earlier siblings", kLong,
     {"Neck_up", ".Neck_before", ".Hips", "..Spine2", ".Neck_after"}, "Hips",
     {{HIPHANDLE_BONE_CHEST, "Spine2"}, {HIPHANDLE_BONE_NECK, "Neck_after"}}},
    {"upper spine and its parent", kLong, {"Hips", ".Spine1"}, nullptr,
     {{HIPHANDLE_BONE_UPPER_SPINE, "Spine1"}, {HIPHANDLE_BONE_LOWER_SPINE, "Hips"}}},
    {"long middle finger is the hand tip too", kLong, {"LeftHandMiddle1"}, nullptr,
     {{HIPHANDLE_BONE_LEFT_MIDDLE, "LeftHandMiddle1"}, {HIPHANDLE_BONE_LEFT_HAND_TIP, "LeftHandMiddle1"}}},
    {"short middle finger is the hand tip too", kShort, {"rMid1"}, nullptr,
     {{HIPHANDLE_BONE_RIGHT_MIDDLE, "rMid1"}, {HIPHANDLE_BONE_RIGHT_HAND_TIP, "rMid1"}}},
    {"short names of a leg and an arm", kShort, {"lThigh", ".lShin", "..lFoot", "lCollar", ".lShldr"}, nullptr,
     {{HIPHANDLE_BONE_LEFT_THIGH, "lThigh"}, {HIPHANDLE_BONE_LEFT_KNEE, "lShin"},
      {HIPHANDLE_BONE_LEFT_FOOT, "lFoot"}, {HIPHANDLE_BONE_LEFT_COLLAR, "lCollar"},
      {HIPHANDLE_BONE_LEFT_SHOULDER, "lShldr"}}},
};

// Every link either table could write.
const Int32 kNameLinks[] = {
    10040, 10041, 10042, 10043, 10044, 10045, 10046, 10047, 10050, 10051, 10056, 10057, 10072,
    10073, 10075, 10115, 10116, 10117, 10118, 10201, 10204, 10205, 10218, 10219, 10225, 10226,
    10900, 10901, 10902, 10903, 10904, 10905, 10906, 10907, 10908, 10909,
};

// Links start at a known joint, old, so a link the walk left alone can be told apart from one it
// emptied (null) or moved to a tree joint.
class LinkJointsByNameTest : public rigtest::BareRigTest<> {
 protected:
  void SetUp() override {
    BareRigTest::SetUp();
    scene = hostlayer::AllocBareObject(Onull);
    // Appending scene after the top-level objects already present keeps them in place; each case's
    // tree goes below it.
    doc->InsertObject(scene, nullptr, rigtest::JointTree::LastChild(doc, nullptr));
    old = hostlayer::AllocBareObject(Ojoint);
    // old is inserted at the top level outside scene, so clearing scene between cases never frees
    // the joint that the untouched links still point to.
    doc->InsertObject(old, nullptr, nullptr);
    for (Int32 id : kNameLinks) bc->SetLink(id, old);
  }
  void Walk(Table table, BaseObject* first) {
    if (table == kLong) {
      plugin.LinkJointsByLongNames(bc, first);
    } else {
      plugin.LinkJointsByShortNames(bc, first);
    }
  }
  // An empty link comes back as null, which is what the cases expect for links written with "".
  BaseObject* LinkOf(Int32 id) const { return static_cast<BaseObject*>(bc->GetLink(id, doc)); }

  BaseObject* scene = nullptr;  // holds each case's tree
  BaseObject* old = nullptr;    // what every link held before
};

TEST_F(LinkJointsByNameTest, Cases) {
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.what);
    while (BaseObject* child = scene->GetDown()) BaseObject::Free(child);
    for (Int32 id : kNameLinks) bc->SetLink(id, old);
    const rigtest::JointTree tree(doc, c.tree, scene);
    // tree[c.start] fails the test when the start name is not in the tree.
    Walk(c.table, c.start ? tree[c.start] : tree.First());
    for (Int32 id : kNameLinks) {
      BaseObject* expected = old;
      // A link id not listed in the case keeps old; if an id were listed twice, its last entry
      // would set the expectation.
      for (const auto& [linkId, name] : c.links)
        if (linkId == id) expected = *name ? tree[name] : nullptr;
      EXPECT_EQ(LinkOf(id), expected) << id;
      // An emptied link must still be stored as an alias link of type DA_ALIASLINK, not just read
      // back as null.
      if (!expected) {
        EXPECT_EQ(bc->GetData(id).GetType(), DA_ALIASLINK) << id;
      }
    }
  }
}

// Spine1 sits at the top level with no parent, so the lower spine, which takes Spine1's parent, is
// written as empty rather than kept as old.
TEST_F(LinkJointsByNameTest, UpperSpineWithoutParentEmptiesTheLowerSpine) {
  const rigtest::JointTree tree(doc, {"Spine1"});
  Walk(kLong, tree.First());
  EXPECT_EQ(LinkOf(HIPHANDLE_BONE_UPPER_SPINE), tree["Spine1"]);
  EXPECT_EQ(LinkOf(HIPHANDLE_BONE_LOWER_SPINE), nullptr);
}

TEST_F(LinkJointsByNameTest, EmptyStartOrContainerChangesNothing) {
  const rigtest::JointTree tree(doc, {"Spine2"}, scene);
  // The copy is kept only to compare entry counts, which shows that nothing was added or removed.
  const BaseContainer before = *bc;
  Walk(kLong, nullptr);
  Walk(kShort, nullptr);
  // A null container with a valid start must also write nothing, and bc must keep every link it
  // had.
  plugin.LinkJointsByLongNames(nullptr, tree.First());
  for (Int32 id : kNameLinks) EXPECT_EQ(LinkOf(id), old) << id;
  EXPECT_EQ(bc->GetCount(), before.GetCount());
}

// 100,000 joints in one chain: the walk must not recurse once per level.
TEST_F(LinkJointsByNameTest, DeepHierarchyIsWalkedWithoutRecursion) {
  constexpr Int32 kDepth = 100000;
  std::vector<BaseObject*> chain;
  chain.reserve(kDepth);
  BaseObject* under = scene;
  for (Int32 i = 0; i < kDepth; ++i) {
    BaseObject* op = hostlayer::AllocBareObject(Ojoint);
    // Spine1 sits at index 50000 and Head at the deepest level, 99999, so both the middle and the
    // very end of the chain must be reached.
    op->SetName(i == kDepth / 2 ? "Spine1" : i == kDepth - 1 ? "Head" : "joint");
    doc->InsertObject(op, under, nullptr);
    chain.push_back(op);
    under = op;
  }
  Walk(kLong, chain.front());
  EXPECT_EQ(LinkOf(HIPHANDLE_BONE_HEAD), chain.back());
  EXPECT_EQ(LinkOf(HIPHANDLE_BONE_UPPER_SPINE), chain[kDepth / 2]);
  // The lower spine takes Spine1's parent, which is the chain entry one level above it,
  // chain[49999].
  EXPECT_EQ(LinkOf(HIPHANDLE_BONE_LOWER_SPINE), chain[kDepth / 2 - 1]);
  BaseObject::Free(chain.front());
}

}  // namespace
