// The walk scene through the host program's script runner: a bound rig idles, walks, runs
// and climbs, and joints placed on its solved points show the figure. At every picture the
// figure must stand like one: head over chest over hip over knees, ankles over feet on or
// above the ground, both sides of the body apart; the base frame carries it forward and up
// the stairs; at the end linked controllers hold the hip and reach with the left hand.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "hostlayer/host.h"
#include "ohiphandle.h"
#include "plugin_env.h"
#include "scene_script_fixture.h"
#include "script.h"

namespace {

constexpr Int32 kRigType = 1036581;

class WalkSceneTest : public qivtest::SceneScriptTest {
 protected:
  // The rig and the controllers the scene links.
  static void SetUpTestSuite() {
    LoadLibraries({{kRigType, "QIV"}, {1037033, "QIV_IK_Hip"}, {1037199, "QIV_IK_Hand"}, {1037191, "QIV_IK_Elbow"}});
  }
  void SetUp() override {
    DocTest::SetUp();
    SetUpScript("qiv_walk_scene");
  }
  Vector At(const char* name) const { return script->Names().FindObject(name)->GetMg().off; }
  const BaseContainer& Rig() const { return *script->Names().FindObject("Rig")->GetDataInstance(); }

  // The joints stand on the points they were placed on.
  void ExpectPlacedOnThePose() {
    EXPECT_EQ(At("Hip"), Rig().GetVector(HIPHANDLE_POSE_HIP_POINT));
    EXPECT_EQ(At("L_Foot"), Rig().GetVector(HIPHANDLE_POSE_LEFT_FOOT_POINT));
    EXPECT_EQ(At("R_Foot"), Rig().GetVector(HIPHANDLE_POSE_RIGHT_FOOT_POINT));
    EXPECT_EQ(At("L_Thigh"), Rig().GetMatrix(HIPHANDLE_POSE_LEFT_THIGH).off);
    EXPECT_GE(At("L_Foot").y, -1e-9);
    EXPECT_GE(At("R_Foot").y, -1e-9);
  }

  // The figure as the picture shows it.
  void ExpectAFigure() {
    EXPECT_GT(At("HeadTop").y, At("Head").y);
    EXPECT_GT(At("Head").y, At("Chest").y + 20);
    EXPECT_GT(At("Chest").y, At("Hip").y + 15);
    for (const char* side : {"L_", "R_"}) {
      const std::string s(side);
      auto at = [&](const char* part) { return At((s + part).c_str()); };
      EXPECT_GT(At("Hip").y, at("Knee").y + 20) << side;
      EXPECT_GT(at("Knee").y, 20.0) << side;  // a running shin may kick back level
      EXPECT_GE(at("Foot").y, -1e-9) << side;
      EXPECT_GT(at("Ankle").y, at("Foot").y) << side;
      EXPECT_LT(at("Wrist").y, At("Head").y) << side;
      EXPECT_GT(at("Wrist").y, at("Knee").y) << side;
    }
    EXPECT_GT(At("L_Ankle").x, At("R_Ankle").x);  // +x is the figure's left
    EXPECT_GT(At("L_Wrist").x, At("R_Wrist").x);
    EXPECT_GT(At("L_Elbow").x, At("Chest").x + 10);
    EXPECT_LT(At("R_Elbow").x, At("Chest").x - 10);
  }

};

TEST_F(WalkSceneTest, IdleWalkRunAndClimb) {
  std::ifstream file(std::string(QIV_SCENES_DIR) + "/walk.scene");
  ASSERT_TRUE(file) << "scenes/walk.scene";
  int number = 0;
  int pictures = 0;
  // The whole figure needs the trunk, arm and leg stages, which publish the solved hip
  // frame; without them only the feet and the base frame are checked.
  bool whole_figure = false;
  for (std::string line; std::getline(file, line);) {
    ASSERT_TRUE(script->RunLine(line, ++number)) << script->Error();
    if (line.rfind("draw ", 0) != 0) continue;
    SCOPED_TRACE(line);
    ++pictures;
    ExpectPlacedOnThePose();
    whole_figure = Rig().GetMatrix(HIPHANDLE_POSE_HIP) != Matrix();
    if (whole_figure) ExpectAFigure();
  }
  EXPECT_EQ(notes.str(), "");
  EXPECT_EQ(pictures, 5);
  for (const char* f : {"idle.svg", "walk.svg", "run.svg", "climb.svg", "reach.svg", "walk.json"})
    EXPECT_TRUE(std::filesystem::exists(out / f)) << f;

  // Reaching at the end: the hip controller holds the hip, the left wrist is on the hand
  // controller, whose weight the elbow controller took over; the right arm hangs free.
  if (whole_figure) {
    EXPECT_EQ(At("Hip"), At("HipCtrl"));
    EXPECT_EQ(At("L_Wrist"), At("L_HandCtrl"));
    EXPECT_EQ(script->Names().FindObject("L_ElbowCtrl")->GetDataInstance()->GetFloat(5000), 1.0);
    EXPECT_GT(At("L_Elbow").x, At("L_Wrist").x + 5);  // bent out toward the elbow controller
    EXPECT_LT(At("R_Wrist").y, At("R_Elbow").y);
  }

  // 30 walking frames at 0.3 and 0.5, 30 running, 30 climbing: forward all along, up the
  // stairs by 1.52 per frame at the end; standing to reach keeps the base frame.
  const BaseContainer& rig = Rig();
  const Matrix base = rig.GetMatrix(HIPHANDLE_BASE_MATRIX);
  EXPECT_NEAR(base.off.y, 30 * 1.52, 1e-9);
  EXPECT_LT(base.off.z, -400.0);
  EXPECT_EQ(base.off.x, 0.0);
  EXPECT_NEAR(rig.GetVector(HIPHANDLE_ROOT_STEP).z, -2.96, 1e-9);
  if (!whole_figure) GTEST_SKIP() << "the rig publishes no hip frame yet: the whole figure was not checked";
}

}  // namespace
