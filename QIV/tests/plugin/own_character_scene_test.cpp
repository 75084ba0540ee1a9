// The own-character scene through the host program's script runner: a skeleton in a common
// game-character naming, built under a null that stands away from the origin and is turned,
// is mapped by its joint names, given its controllers, bound and walked. The rig must stand
// on the null, find every role, and the figure must stay whole and upright and walk along
// the character's own facing (the null's -z), its left side on the null's +x.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "hostlayer/host.h"
#include "ohiphandle.h"
#include "plugin_env.h"
#include "scene_script_fixture.h"
#include "finite.h"

namespace {


// Every role the long-name table fills, plus the hip linked by hand.
constexpr Int32 kMappedLinks[] = {
    HIPHANDLE_CHARACTER,           HIPHANDLE_BONE_LOWER_SPINE,     HIPHANDLE_BONE_UPPER_SPINE,
    HIPHANDLE_BONE_CHEST,          HIPHANDLE_BONE_NECK,            HIPHANDLE_BONE_HEAD,
    HIPHANDLE_BONE_HEAD_TIP,       HIPHANDLE_BONE_LEFT_THIGH,      HIPHANDLE_BONE_LEFT_KNEE,
    HIPHANDLE_BONE_LEFT_FOOT,      HIPHANDLE_BONE_LEFT_TOES,       HIPHANDLE_BONE_LEFT_TOES_END,
    HIPHANDLE_BONE_RIGHT_THIGH,    HIPHANDLE_BONE_RIGHT_KNEE,      HIPHANDLE_BONE_RIGHT_FOOT,
    HIPHANDLE_BONE_RIGHT_TOES,     HIPHANDLE_BONE_RIGHT_TOES_END,  HIPHANDLE_BONE_LEFT_COLLAR,
    HIPHANDLE_BONE_LEFT_SHOULDER,  HIPHANDLE_BONE_LEFT_ELBOW,      HIPHANDLE_BONE_LEFT_HAND,
    HIPHANDLE_BONE_LEFT_HAND_TIP,  HIPHANDLE_BONE_RIGHT_COLLAR,    HIPHANDLE_BONE_RIGHT_SHOULDER,
    HIPHANDLE_BONE_RIGHT_ELBOW,    HIPHANDLE_BONE_RIGHT_HAND,      HIPHANDLE_BONE_RIGHT_HAND_TIP,
    HIPHANDLE_BONE_LEFT_PINKY,     HIPHANDLE_BONE_LEFT_RING,       HIPHANDLE_BONE_LEFT_MIDDLE,
    HIPHANDLE_BONE_LEFT_INDEX,     HIPHANDLE_BONE_LEFT_THUMB,      HIPHANDLE_BONE_RIGHT_PINKY,
    HIPHANDLE_BONE_RIGHT_RING,     HIPHANDLE_BONE_RIGHT_MIDDLE,    HIPHANDLE_BONE_RIGHT_INDEX,
    HIPHANDLE_BONE_RIGHT_THUMB,
};

// A limb's two joints and the length bind measured between them.
struct Bone {
  const char* from;
  const char* to;
  Int32 length;
};
constexpr Bone kLimbBones[] = {
    {"LeftUpLeg", "LeftLeg", HIPHANDLE_LEFT_THIGH_LENGTH},
    {"LeftLeg", "LeftFoot", HIPHANDLE_LEFT_SHIN_LENGTH},
    {"RightUpLeg", "RightLeg", HIPHANDLE_RIGHT_THIGH_LENGTH},
    {"RightLeg", "RightFoot", HIPHANDLE_RIGHT_SHIN_LENGTH},
    {"LeftArm", "LeftForeArm", HIPHANDLE_LEFT_UPPER_ARM_LENGTH},
    {"LeftForeArm", "LeftHand", HIPHANDLE_LEFT_FOREARM_LENGTH},
    {"RightArm", "RightForeArm", HIPHANDLE_RIGHT_UPPER_ARM_LENGTH},
    {"RightForeArm", "RightHand", HIPHANDLE_RIGHT_FOREARM_LENGTH},
};


class OwnCharacterSceneTest : public qivtest::SceneScriptTest {
 protected:
  static void SetUpTestSuite() {
    LoadCharacterLibraries();
  }
  void SetUp() override {
    DocTest::SetUp();
    SetUpScript("qiv_own_character_scene");
  }
  BaseObject* Find(const char* name) const { return script->Names().FindObject(name); }
  Vector At(const char* name) const { return Find(name)->GetMg().off; }
  const BaseContainer& Rig() const { return *Find("Rig")->GetDataInstance(); }

  // Every joint below the null has a finite matrix.
  void ExpectFiniteJoints(const BaseObject* op) const {
    for (; op; op = op->GetNext()) {
      EXPECT_TRUE(Finite(op->GetMg())) << op->GetName().c_str();
      ExpectFiniteJoints(op->GetDown());
    }
  }

  // The figure as the filmstrip shows it: whole, upright, feet on the ground, left on the
  // character's left (the null's x axis), limbs as long as bind measured them.
  void ExpectAFigure() const {
    ExpectFiniteJoints(Find("Hips"));
    EXPECT_GT(At("HeadTop_End").y, At("Head").y + 10);
    EXPECT_GT(At("Head").y, At("Spine2").y + 20);
    EXPECT_GT(At("Spine2").y, At("Hips").y + 15);
    for (const char* side : {"Left", "Right"}) {
      const std::string s(side);
      auto at = [&](const char* part) { return At((s + part).c_str()); };
      EXPECT_GT(At("Hips").y, at("Leg").y + 20) << side;
      EXPECT_GT(at("Leg").y, at("Foot").y + 20) << side;
      EXPECT_GT(at("Foot").y, 0.0) << side;
      EXPECT_GT(at("ToeBase").y, -0.5) << side;
      EXPECT_LT(at("Hand").y, At("Head").y) << side;
    }
    // One ankle at least is down at its bind height (10 above the ground).
    EXPECT_LT(std::fmin(At("LeftFoot").y, At("RightFoot").y), 10.5);
    const Vector left = Find("Character")->GetMg().v1;
    for (const char* pair : {"Arm", "Hand", "UpLeg", "Foot"})
      EXPECT_GT(Dot(At((std::string("Left") + pair).c_str()) - At((std::string("Right") + pair).c_str()), left), 5.0)
          << pair;
    for (const Bone& bone : kLimbBones)
      EXPECT_NEAR(Len(At(bone.to) - At(bone.from)), Rig().GetFloat(bone.length), 1e-6) << bone.from;
  }
};

TEST_F(OwnCharacterSceneTest, MapsBindsAndWalksATurnedSkeletonByItsNames) {
  std::ifstream file(std::string(QIV_SCENES_DIR) + "/own_character.scene");
  ASSERT_TRUE(file) << "scenes/own_character.scene";
  Vector start;
  int number = 0;
  for (std::string line; std::getline(file, line);) {
    ASSERT_TRUE(script->RunLine(line, ++number)) << script->Error();
    if (line == "press Rig HIPHANDLE_SETUP") {
      // Fitting puts the rig onto the null and finds every role by its name.
      EXPECT_EQ(Find("Rig")->GetMg(), Find("Character")->GetMg());
      for (const Int32 link : kMappedLinks) EXPECT_NE(Rig().GetLink(link, doc), nullptr) << link;
    }
    if (line.rfind("run ", 0) != 0) continue;
    SCOPED_TRACE(line);
    ASSERT_TRUE(Rig().GetBool(HIPHANDLE_BOUND));
    ASSERT_EQ(Rig().GetInt32(HIPHANDLE_MODE), 3);
    ExpectAFigure();
    if (line.rfind("run 0 ", 0) == 0) start = At("Hips");
  }
  EXPECT_EQ(notes.str(), "");  // nothing refused

  // 113 frames at walking speed carry the hips some metres along the character's facing
  // (the null's -z, world -x here), not sideways.
  const Matrix character = Find("Character")->GetMg();
  const Vector moved = At("Hips") - start;
  EXPECT_GT(Dot(moved, -character.v3), 300.0);
  EXPECT_LT(std::fabs(Dot(moved, character.v1)), 10.0);
  for (const char* f : {"filmstrip.svg", "path.svg", "own_character.json"})
    EXPECT_TRUE(std::filesystem::exists(out / f)) << f;
}

}  // namespace
