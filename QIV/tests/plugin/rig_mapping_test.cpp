// Mapping an existing character through the rig's set-up button as an artist does it: a
// skeleton with long joint names, the posture values a type writes and carries into a
// saved "pref" file, and two types that share their values.
#include <filesystem>
#include <string>
#include <vector>

#include "../setup/joint_tree.h"
#include "ohiphandle.h"
#include "rig_plugin_support.h"
#include "settings_text_support.h"
#include "test_folder.h"

namespace {

using hostlayer::PanelPressButton;
using hostlayer::PanelResult;

// Fixture for the set-up button: it runs set-up on any rig node with a chosen character type and
// reads back the links that set-up wrote into the fixture's container bc.
class RigMappingTest : public rigtest::RigTest {
 protected:
  void PressSetup(BaseObject* node, Int32 type) {
    // The type goes into the node's own container before the press, so each press maps with the
    // type the test asks for.
    node->GetDataInstance()->SetInt32(HIPHANDLE_CHARACTER_TYPE, type);
    ASSERT_EQ(PanelPressButton(node, HIPHANDLE_SETUP), PanelResult::Done);
  }
  // The link is resolved in doc, so a bone that set-up left unlinked reads as nullptr.
  BaseObject* LinkOf(Int32 id) const { return static_cast<BaseObject*>(bc->GetLink(id, doc)); }
};

// With type 8, set-up links each joint of the named skeleton to its bone id and keeps a link the
// artist had already made; bones with no joint to take, such as the right side's, stay empty.
TEST_F(RigMappingTest, LongJointNamesMapASkeleton) {
  BaseObject* holder = Add(Onull);
  const rigtest::JointTree tree(
      doc,
      {"Hips", ".Spine", "..Spine1", "...Spine2", "....Neck", ".....Head", "......HeadTop_End",
       "....LeftShoulder", ".....LeftArm", "......LeftForeArm", ".......LeftHand", "........LeftHandMiddle1",
       ".LeftUpLeg", "..LeftLeg", "...LeftFoot", "....LeftToeBase", ".....LeftToe_End"},
      holder);
  // This joint lies outside the tree; it is linked to the left forearm in advance, so the test can
  // show that set-up keeps it there instead of taking LeftForeArm.
  BaseObject* elsewhere = Add(Ojoint);
  bc->SetLink(HIPHANDLE_CHARACTER, tree["Hips"]);
  bc->SetLink(HIPHANDLE_BONE_LEFT_FOREARM, elsewhere);
  PressSetup(rig, 8);

  // The middle finger and the hand tip both expect LeftHandMiddle1, because the left hand chain
  // ends at that joint.
  const std::pair<Int32, const char*> expected[] = {
      {HIPHANDLE_BONE_LOWER_SPINE, "Spine"},        {HIPHANDLE_BONE_UPPER_SPINE, "Spine1"},
      {HIPHANDLE_BONE_CHEST, "Spine2"},             {HIPHANDLE_BONE_NECK, "Neck"},
      {HIPHANDLE_BONE_HEAD, "Head"},                {HIPHANDLE_BONE_HEAD_TIP, "HeadTop_End"},
      {HIPHANDLE_BONE_LEFT_THIGH, "LeftUpLeg"},     {HIPHANDLE_BONE_LEFT_KNEE, "LeftLeg"},
      {HIPHANDLE_BONE_LEFT_FOOT, "LeftFoot"},       {HIPHANDLE_BONE_LEFT_TOES, "LeftToeBase"},
      {HIPHANDLE_BONE_LEFT_TOES_END, "LeftToe_End"}, {HIPHANDLE_BONE_LEFT_COLLAR, "LeftShoulder"},
      {HIPHANDLE_BONE_LEFT_SHOULDER, "LeftArm"},    {HIPHANDLE_BONE_LEFT_ELBOW, "LeftForeArm"},
      {HIPHANDLE_BONE_LEFT_HAND, "LeftHand"},       {HIPHANDLE_BONE_LEFT_MIDDLE, "LeftHandMiddle1"},
      {HIPHANDLE_BONE_LEFT_HAND_TIP, "LeftHandMiddle1"}, {HIPHANDLE_CHARACTER, "Hips"},
  };
  // Streaming id names the bone whose link failed.
  for (const auto& [id, name] : expected) EXPECT_EQ(LinkOf(id), tree[name]) << id;
  EXPECT_EQ(LinkOf(HIPHANDLE_BONE_LEFT_FOREARM), elsewhere);
  EXPECT_EQ(LinkOf(HIPHANDLE_BONE_RIGHT_THIGH), nullptr);
  // Type 8 also writes posture values; these two are checked exactly.
  EXPECT_EQ(bc->GetVector(HIPHANDLE_PREF_10632), Vector(15, 11, 1));
  EXPECT_EQ(bc->GetFloat(HIPHANDLE_PREF_14033), 6.0);
}

// The values a type writes are entries of the "pref" file; the others keep theirs.
TEST_F(RigMappingTest, SavedPrefFileHoldsTheTypesValues) {
  const std::filesystem::path folder = FreshTestFolder("qiv_mapping");
  const std::string before = (folder / "before.pref").string();
  const std::string after = (folder / "after.pref").string();
  // The queued path is the file the next save writes, as the later reads of before and after show.
  hostlayer::QueueFileAnswer(before);
  ASSERT_EQ(PanelPressButton(rig, HIPHANDLE_SAVE_PREF), PanelResult::Done);
  // A bare joint gives set-up a character to map with type 0.
  bc->SetLink(HIPHANDLE_CHARACTER, Add(Ojoint));
  PressSetup(rig, 0);
  hostlayer::QueueFileAnswer(after);
  ASSERT_EQ(PanelPressButton(rig, HIPHANDLE_SAVE_PREF), PanelResult::Done);

  const std::vector<std::string> old = rigtest::CrLfLines(rigtest::ReadFile(before));
  const std::vector<std::string> lines = rigtest::CrLfLines(rigtest::ReadFile(after));
  ASSERT_EQ(lines.size(), 85u);
  EXPECT_EQ(lines[9], "-16.5 19.0 -7.0 ");   // 13011
  EXPECT_EQ(lines[34], "-16.5 19.0 -7.0 ");  // 13011 again
  EXPECT_EQ(lines[8], "16.5 19.0 -7.0 ");    // 13019
  EXPECT_EQ(lines[71], "46.0 51.0 -27.0 ");  // 15064
  // Entries that type 0 does not write must match the save taken before set-up.
  EXPECT_EQ(lines[11], old[11]);             // 10601
  EXPECT_EQ(lines[21], old[21]);             // 14033
  std::filesystem::remove_all(folder);
}

TEST_F(RigMappingTest, TypesFiveAndSixWriteTheSameValues) {
  // The hip sits under a parent joint, and both rigs link this same hip.
  BaseObject* hip = Add(Ojoint, Add(Ojoint));
  BaseObject* second = Add(rigtest::kRigType);
  for (BaseObject* node : {rig, second}) node->GetDataInstance()->SetLink(HIPHANDLE_CHARACTER, hip);
  PressSetup(rig, 5);
  PressSetup(second, 6);
  // Only the type field itself may differ, so types 5 and 6 write the same values.
  EXPECT_EQ(rigtest::ChangedIds(*bc, *second->GetDataInstance()), (std::set<Int32>{HIPHANDLE_CHARACTER_TYPE}));
}

}  // namespace
