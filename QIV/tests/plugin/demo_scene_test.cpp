// The demo scene through the host program's script runner, with every library of the suite:
// a character made and bound with the rig's buttons walks up the staircase, along the curve,
// through the magnet, past the reflector to the seat, sits and walks off, while the pose tag
// records its sitting down; the settings files go into a second rig.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "hostlayer/host.h"
#include "ohiphandle.h"
#include "plugin_env.h"
#include "scene_script_fixture.h"

namespace {

// Every library of the suite.
class DemoSceneTest : public qivtest::SceneScriptTest {
 protected:
  static void SetUpTestSuite() {
    LoadLibraries({{1036581, "QIV"}, {1036700, "QIV_Tag"}, {1037199, "QIV_IK_Hand"}, {1037191, "QIV_IK_Elbow"},
                   {1037114, "QIV_IK_Foot"}, {1037150, "QIV_IK_Knee"}, {1037152, "QIV_IK_Head"},
                   {1037038, "QIV_IK_Chest"}, {1037033, "QIV_IK_Hip"}, {1036939, "QIV_Staircase"},
                   {1036887, "QIV_Curve"}, {1036933, "QIV_Magnet"}, {1036934, "QIV_Reflector"},
                   {1036896, "QIV_Sit"}});
  }
  void SetUp() override {
    DocTest::SetUp();
    SetUpScript("qiv_demo_scene");
  }
};

TEST_F(DemoSceneTest, TheCharacterWalksTheCourseSitsAndWalksOff) {
  std::ifstream scene(std::string(QIV_SCENES_DIR) + "/demo.scene");
  ASSERT_TRUE(scene);
  ASSERT_TRUE(script->Run(scene)) << script->Error();
  EXPECT_EQ(notes.str(), "");  // nothing refused

  BaseObject* rig = script->Names().FindObject("Rig");
  const BaseContainer& bc = *rig->GetDataInstance();
  EXPECT_TRUE(bc.GetBool(HIPHANDLE_BOUND));
  ASSERT_NE(rig->GetTag(1036700), nullptr);  // the mode switch put the pose tag on
  // Up the stairs (300 high) and far along the course.
  const Vector base = bc.GetMatrix(HIPHANDLE_BASE_MATRIX).off;
  EXPECT_NEAR(base.y, 300.0, 0.01);
  EXPECT_GT(std::hypot(base.x, base.z), 500.0);
  // The joints follow the base frame: the hip stands about a leg above it.
  const Vector hip = script->Names().FindObject("Hip")->GetMg().off;
  EXPECT_NEAR(hip.y - base.y, 97.0, 8.0);
  EXPECT_LT(std::hypot(hip.x - base.x, hip.z - base.z), 30.0);
  // The seat sat the character down and let it go again.
  const BaseContainer& seat = *script->Names().FindObject("Bench")->GetDataInstance();
  EXPECT_GT(seat.GetFloat(1020), 0.0);  // the time it sat down
  EXPECT_FALSE(seat.GetBool(1019));     // no longer seated
  // Keys of the hip's position and rotation from frame 1049 to 1100 only, one per frame.
  BaseObject* hipJoint = script->Names().FindObject("Hip");
  ASSERT_EQ(hipJoint->GetTrackCount(), 6);
  for (Int32 i = 0; i < hipJoint->GetTrackCount(); ++i) {
    CCurve* curve = hipJoint->GetTrack(i)->GetCurve(CCURVE_CURVE, false);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetKeyCount(), 52);
    EXPECT_NEAR(curve->GetKey(0)->GetTime().Get(), 1049.0 / 25.0, 1e-9);
    EXPECT_NEAR(curve->GetKey(curve->GetKeyCount() - 1)->GetTime().Get(), 1100.0 / 25.0, 1e-9);
  }
  // The second rig took the walk file.
  const BaseContainer& rig2 = *script->Names().FindObject("Rig2")->GetDataInstance();
  EXPECT_EQ(rig2.GetVector(HIPHANDLE_WALK_10569), Vector(0.7, 1, 1));
  for (const char* file : {"start.svg", "filmstrip.svg", "path.svg", "final.svg", "rig.walk", "rig.pref", "demo.json"})
    EXPECT_TRUE(std::filesystem::exists(out / file)) << file;
}

}  // namespace
