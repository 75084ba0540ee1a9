// Mapping a character through the set-up button: presets, layouts and their fall-back
// rule, the hip's parent setting, and the fitting that closes every mapping. The rig's
// fitting and name walks are replaced by recorders, so only the command's own writes show.
#include <map>
#include <set>

#include "bare_rig_fixture.h"
#include "hiphandle_message.h"
#include "ohiphandle.h"
#include "setup/character_tables.h"
#include "setup/joint_tree.h"

namespace {

using namespace hiphandle;

constexpr Int32 kHostJoint2008 = 2008;

class RecordingRig : public HipHandle {
 public:
  void FitMarkersToBones(BaseObject*, BaseContainer* bc, BaseDocument*) override {
    ++fits;
    seenByFit = *bc;
  }
  void LinkJointsByShortNames(BaseContainer* bc, BaseObject* first) override {
    seenByNames = *bc;
    BaseObject* parent = first ? first->GetUp() : nullptr;
    parentSettingSeenByNames = parent ? parent->GetDataInstance()->GetInt32(kHostJoint2008, -1) : -1;
    HipHandle::LinkJointsByShortNames(bc, first);
  }
  int fits = 0;
  BaseContainer seenByFit, seenByNames;
  Int32 parentSettingSeenByNames = -1;
};

// Every link a mapping may write, and the root reference, which none writes.
std::vector<Int32> AllLinks() {
  std::vector<Int32> ids(kSnapshotLinks, kSnapshotLinks + kSnapshotLinkCount);
  for (Int32 id = HIPHANDLE_BONE_LEFT_PINKY; id <= HIPHANDLE_BONE_RIGHT_THUMB; ++id) ids.push_back(id);
  ids.insert(ids.end(), {HIPHANDLE_BONE_LEFT_HAND_TIP, HIPHANDLE_BONE_RIGHT_HAND_TIP, HIPHANDLE_ALT_ROOT});
  return ids;
}

class MapCharacterTest : public rigtest::BareRigTest<RecordingRig> {
 protected:
  void SetUp() override {
    BareRigTest::SetUp();
    root = hostlayer::AllocBareObject(Ojoint);
    doc->InsertObject(root, nullptr, rigtest::JointTree::LastChild(doc, nullptr));
    hip = Joint("hip", root);
    old = Joint("old", nullptr);
    for (Int32 id : AllLinks()) bc->SetLink(id, old);
    bc->SetLink(HIPHANDLE_CHARACTER, hip);
  }

  BaseObject* Joint(const char* name, BaseObject* under, BaseObject* pred = nullptr) {
    BaseObject* op = hostlayer::AllocBareObject(Ojoint);
    op->SetName(name);
    doc->InsertObject(op, under, pred ? pred : rigtest::JointTree::LastChild(doc, under));
    return op;
  }

  // Grows below the hip every joint that the rows of layout `type` walk to, so that the
  // layout finds each of them; returns the joint of every role the layout names.
  std::map<Int32, BaseObject*> BuildFromLayout(Int32 type) {
    std::map<Int32, BaseObject*> joints;
    for (const LayoutRow& row : LayoutRows(type)) {
      BaseObject* j = row.from == kFromHip ? hip : joints.at(row.from);
      for (const char* s = row.steps; *s; ++s) {
        if (*s == 'p') {
          j = j->GetUp();
        } else if (*s == 'c') {
          j = j->GetDown() ? j->GetDown() : Joint("made", j);
        } else {
          j = j->GetNext() ? j->GetNext() : Joint("made", j->GetUp(), j);
        }
      }
      joints[row.link] = j;
    }
    return joints;
  }

  void Press(Int32 type) {
    bc->SetInt32(HIPHANDLE_CHARACTER_TYPE, type);
    DescriptionCommand command;
    command.id = DescID(HIPHANDLE_SETUP);
    plugin.Message(rig, MSG_DESCRIPTION_COMMAND, &command);
  }

  BaseObject* LinkOf(Int32 id) const { return static_cast<BaseObject*>(bc->GetLink(id, doc)); }

  BaseObject* root = nullptr;  // a joint holding the hip
  BaseObject* hip = nullptr;
  BaseObject* old = nullptr;   // what every link held before the press
};

// A hierarchy grown from a layout's own steps: every role the layout names gets the joint
// its steps lead to, every other link keeps its value, and fitting runs once, last.
TEST_F(MapCharacterTest, EachLayoutLinksEveryRoleItNames) {
  for (Int32 type = 0; type < 8; ++type) {
    SCOPED_TRACE(type);
    while (BaseObject* child = hip->GetDown()) BaseObject::Free(child);
    for (Int32 id : AllLinks()) bc->SetLink(id, old);
    bc->SetLink(HIPHANDLE_CHARACTER, hip);
    plugin.fits = 0;
    std::map<Int32, BaseObject*> joints = BuildFromLayout(type);
    if (type == 4) joints[HIPHANDLE_ALT_ROOT] = hip;
    Press(type);
    for (Int32 id : AllLinks()) {
      const BaseObject* expected = joints.count(id) ? joints[id] : id == HIPHANDLE_CHARACTER ? hip : old;
      EXPECT_EQ(LinkOf(id), expected) << id;
      EXPECT_EQ(plugin.seenByFit.GetLink(id, doc), expected) << id;
    }
    EXPECT_EQ(plugin.fits, 1);
  }
}

TEST_F(MapCharacterTest, LayoutZeroLeavesSpineForearmAndFingers) {
  BuildFromLayout(0);
  Press(0);
  for (Int32 id : {HIPHANDLE_BONE_LOWER_SPINE, HIPHANDLE_BONE_UPPER_SPINE, HIPHANDLE_BONE_LEFT_FOREARM,
                   HIPHANDLE_BONE_RIGHT_FOREARM, HIPHANDLE_BONE_LEFT_MIDDLE, HIPHANDLE_BONE_RIGHT_THUMB})
    EXPECT_EQ(LinkOf(id), old) << id;
  EXPECT_NE(LinkOf(HIPHANDLE_BONE_CHEST), old);
}

// A step that finds nothing leaves its role without a joint: the rows below it fall back
// on their own links as they were, and the hand tips and fingers (which have none) stop.
TEST_F(MapCharacterTest, LeftElbowWithoutChildKeepsTheLeftHandAndFingers) {
  std::map<Int32, BaseObject*> joints = BuildFromLayout(1);
  BaseObject* elbow = joints[HIPHANDLE_BONE_LEFT_ELBOW];
  while (BaseObject* child = elbow->GetDown()) BaseObject::Free(child);
  Press(1);
  EXPECT_EQ(LinkOf(HIPHANDLE_BONE_LEFT_ELBOW), elbow);
  for (Int32 id : {HIPHANDLE_BONE_LEFT_HAND, HIPHANDLE_BONE_LEFT_HAND_TIP, HIPHANDLE_BONE_LEFT_PINKY,
                   HIPHANDLE_BONE_LEFT_RING, HIPHANDLE_BONE_LEFT_MIDDLE, HIPHANDLE_BONE_LEFT_INDEX,
                   HIPHANDLE_BONE_LEFT_THUMB})
    EXPECT_EQ(LinkOf(id), old) << id;
  for (Int32 id : {HIPHANDLE_BONE_RIGHT_COLLAR, HIPHANDLE_BONE_RIGHT_HAND, HIPHANDLE_BONE_RIGHT_THUMB,
                   HIPHANDLE_BONE_RIGHT_TOES_END})
    EXPECT_EQ(LinkOf(id), joints[id]) << id;
  EXPECT_EQ(plugin.fits, 1);
}

TEST_F(MapCharacterTest, RowsBelowAMissingShoulderGoOnFromTheElbowLinkedBefore) {
  std::map<Int32, BaseObject*> joints = BuildFromLayout(2);
  BaseObject* collar = joints[HIPHANDLE_BONE_RIGHT_COLLAR];
  while (BaseObject* child = collar->GetDown()) BaseObject::Free(child);
  // The right arm linked before, shaped as layout 2 walks it.
  const rigtest::JointTree arm(doc, {"OldElbow", ".OldHand", "..OldTip", "...OldThumb", "...IndexBase",
                                     "....OldIndex", "...OldMiddle", "...OldRing", "...PinkyBase",
                                     "....OldPinky"});
  bc->SetLink(HIPHANDLE_BONE_RIGHT_ELBOW, arm["OldElbow"]);
  Press(2);
  EXPECT_EQ(LinkOf(HIPHANDLE_BONE_RIGHT_SHOULDER), old);
  EXPECT_EQ(LinkOf(HIPHANDLE_BONE_RIGHT_ELBOW), arm["OldElbow"]);
  const std::pair<Int32, const char*> below[] = {
      {HIPHANDLE_BONE_RIGHT_HAND, "OldHand"},     {HIPHANDLE_BONE_RIGHT_HAND_TIP, "OldTip"},
      {HIPHANDLE_BONE_RIGHT_THUMB, "OldThumb"},   {HIPHANDLE_BONE_RIGHT_INDEX, "OldIndex"},
      {HIPHANDLE_BONE_RIGHT_MIDDLE, "OldMiddle"}, {HIPHANDLE_BONE_RIGHT_RING, "OldRing"},
      {HIPHANDLE_BONE_RIGHT_PINKY, "OldPinky"},
  };
  for (const auto& [id, name] : below) EXPECT_EQ(LinkOf(id), arm[name]) << id;
  EXPECT_EQ(LinkOf(HIPHANDLE_BONE_LEFT_COLLAR), joints[HIPHANDLE_BONE_LEFT_COLLAR]);
  EXPECT_EQ(LinkOf(HIPHANDLE_BONE_LEFT_PINKY), joints[HIPHANDLE_BONE_LEFT_PINKY]);
}

// Type 4 moves the Hip link two levels down, so a second press starts from there.
TEST_F(MapCharacterTest, TypeFourTwiceWalksTwoLevelsFurther) {
  std::map<Int32, BaseObject*> joints = BuildFromLayout(4);
  BaseObject* firstHip = joints[HIPHANDLE_CHARACTER];
  Press(4);
  EXPECT_EQ(LinkOf(HIPHANDLE_ALT_ROOT), hip);
  EXPECT_EQ(LinkOf(HIPHANDLE_CHARACTER), firstHip);
  EXPECT_EQ(plugin.seenByFit.GetLink(HIPHANDLE_CHARACTER, doc), firstHip);
  Press(4);
  EXPECT_EQ(LinkOf(HIPHANDLE_ALT_ROOT), firstHip);
  EXPECT_EQ(LinkOf(HIPHANDLE_CHARACTER), firstHip->GetDown()->GetDown());
  EXPECT_EQ(plugin.fits, 2);
}

TEST_F(MapCharacterTest, WithoutAHipNothingHappens) {
  BuildFromLayout(3);
  bc->SetLink(HIPHANDLE_CHARACTER, nullptr);
  bc->SetInt32(HIPHANDLE_CHARACTER_TYPE, 3);
  const BaseContainer before = *bc;
  Press(3);
  EXPECT_EQ(plugin.fits, 0);
  EXPECT_EQ(bc->GetCount(), before.GetCount());
  EXPECT_EQ(bc->GetVector(HIPHANDLE_PRESET_13011), Vector());
  for (Int32 id : AllLinks()) EXPECT_EQ(LinkOf(id), before.GetLink(id, doc)) << id;
}

// Each type writes exactly its posture presets (the last write of an id wins); on a lone
// hip no layout row and no name finds a joint, but type 4 still records the hip as its
// alternative root. Types without a set only fit.
TEST_F(MapCharacterTest, EachTypeWritesItsPresetsFirst) {
  for (Int32 type : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12}) {
    SCOPED_TRACE(type);
    BaseContainer& data = *bc;
    data = BaseContainer();
    for (Int32 id : AllLinks()) data.SetLink(id, old);
    data.SetLink(HIPHANDLE_CHARACTER, hip);
    data.SetInt32(HIPHANDLE_CHARACTER_TYPE, type);
    const BaseContainer before = data;
    plugin.fits = 0;
    Press(type);
    std::map<Int32, Vector> expected;
    for (const PresetWrite& w : PosturePresets(type)) expected[w.id] = w.value;
    std::set<Int32> changed;
    for (Int32 i = 0; i < data.GetCount(); ++i) {
      const Int32 id = data.GetIndexId(i);
      if (!before.GetDataPointer(id) || data.GetLink(id, doc) != before.GetLink(id, doc)) changed.insert(id);
    }
    std::set<Int32> expectedIds;
    for (const auto& [id, v] : expected) expectedIds.insert(id);
    if (type == 4) expectedIds.insert(HIPHANDLE_ALT_ROOT);
    EXPECT_EQ(changed, expectedIds);
    for (const auto& [id, v] : expected) {
      const GeData& value = data.GetData(id);
      EXPECT_EQ(value.GetType() == DA_REAL ? Vector(value.GetFloat(), 0, 0) : value.GetVector(), v) << id;
    }
    EXPECT_EQ(plugin.fits, 1);
  }
}

// Types 5, 6, 10 and 11 set the host joint setting 2008 of the hip's parent to 3 before
// any joint is linked; a parent that is not a joint is left alone.
TEST_F(MapCharacterTest, SomeTypesSetTheHipParentsJointSetting) {
  for (Int32 type : {0, 4, 5, 6, 8, 10, 11, 12}) {
    root->GetDataInstance()->SetInt32(kHostJoint2008, 0);
    Press(type);
    const bool marks = type == 5 || type == 6 || type == 10 || type == 11;
    EXPECT_EQ(root->GetDataInstance()->GetInt32(kHostJoint2008), marks ? 3 : 0) << type;
    bc->SetLink(HIPHANDLE_CHARACTER, hip);
  }
  EXPECT_EQ(plugin.parentSettingSeenByNames, 3);
  EXPECT_EQ(plugin.seenByNames.GetVector(HIPHANDLE_PREF_10632), Vector(18, 16, 3.5));

  BaseObject* holder = hostlayer::AllocBareObject(Onull);
  doc->InsertObject(holder, nullptr, nullptr);
  BaseObject* other = Joint("other", holder);
  bc->SetLink(HIPHANDLE_CHARACTER, other);
  Press(5);
  EXPECT_FALSE(holder->GetDataInstance()->GetDataPointer(kHostJoint2008));
}

}  // namespace
