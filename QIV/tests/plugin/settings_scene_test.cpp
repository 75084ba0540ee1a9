// The settings files through the rig's buttons in scene scripts, as an artist meets them: a
// walk file holding a NaN, an endless device, a folder that is not there. Each load or
// save ends, changes only what it could read, and says on the console what went wrong.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "container_diff.h"
#include "finite.h"
#include "hostlayer/host.h"
#include "ohiphandle.h"
#include "scene_script_fixture.h"
#include "settings_text_support.h"

namespace {

constexpr Int32 kRigType = 1036581;

class SettingsSceneTest : public qivtest::SceneScriptTest {
 protected:
  static void SetUpTestSuite() { LoadLibraries({{kRigType, "QIV"}, {1036700, "QIV_Tag"}}); }
  void SetUp() override {
    DocTest::SetUp();
    SetUpScript("qiv_settings_scene");
  }
  std::string OutPath(const std::string& name) const { return (out / name).string(); }
  const BaseContainer& Rig() const { return *FindObject("Rig")->GetDataInstance(); }
};

// One "nan" line in a walk file used to reach the walk and, 60 frames later, every object.
TEST_F(SettingsSceneTest, NanLineInAWalkFileIsSkipped) {
  RunLines({"fps 25", "object Rig QIV_Rig", "press Rig HIPHANDLE_SETUP", "press Rig HIPHANDLE_BIND",
            "set Rig HIPHANDLE_MODE 3", "set Rig HIPHANDLE_SPEED 0.5", "answer rig.walk",
            "press Rig HIPHANDLE_SAVE_WALK"});
  std::vector<std::string> lines = rigtest::CrLfLines(rigtest::ReadFile(OutPath("rig.walk")));
  ASSERT_EQ(lines.size(), 23u);
  lines[2] = "nan ";  // the speed
  rigtest::WriteFile(OutPath("nan.walk"), rigtest::Joined(lines));
  RunLines({"answer nan.walk", "press Rig HIPHANDLE_LOAD_WALK", "run 0 60"});

  EXPECT_EQ(Rig().GetFloat(HIPHANDLE_SPEED), 0.5);
  EXPECT_TRUE(Finite(Rig().GetMatrix(HIPHANDLE_BASE_MATRIX)));
  int objects = 0;
  hostlayer::ForEachObject(doc, [&](BaseObject* op) {
    ++objects;
    EXPECT_TRUE(Finite(op->GetMg())) << op->GetName().GetStd();
  });
  EXPECT_GT(objects, 20);
  EXPECT_EQ(hostlayer::ConsoleLines(),
            std::vector<std::string>{"Could not fully load walk settings from " + OutPath("nan.walk") +
                                     ": line 3 skipped: its value is not a finite number"});
}

// Loading from an endless device used to wait for a line end for ever.
TEST_F(SettingsSceneTest, EndlessDeviceEndsWithAMessage) {
  RunLines({"object Rig QIV_Rig"});
  const BaseContainer before = Rig();
  RunLines({"answer /dev/zero", "press Rig HIPHANDLE_LOAD_WALK", "answer /dev/zero", "press Rig HIPHANDLE_LOAD_PREF"});
  EXPECT_EQ(rigtest::ChangedIds(before, Rig()), std::set<Int32>{});
  EXPECT_EQ(hostlayer::ConsoleLines(),
            (std::vector<std::string>{
                "Could not fully load walk settings from /dev/zero: too long for a walk file, stopped after 2346 bytes in "
                "line 1 of 23, with no CR: lines must end with CR LF",
                "Could not fully load pref settings from /dev/zero: too long for a pref file, stopped after 8670 bytes in "
                "line 1 of 85, with no CR: lines must end with CR LF"}));
}

// A save into a folder that is not there writes nothing and says so; good saves and loads
// say nothing.
TEST_F(SettingsSceneTest, SaveIntoAMissingFolderSaysSo) {
  RunLines({"object Rig QIV_Rig", "answer missing/rig.pref", "press Rig HIPHANDLE_SAVE_PREF"});
  EXPECT_FALSE(std::filesystem::exists(OutPath("missing")));
  EXPECT_EQ(hostlayer::ConsoleLines(),
            std::vector<std::string>{"Could not save pref settings to " + OutPath("missing/rig.pref") + ": no such folder"});
  RunLines({"answer rig.pref", "press Rig HIPHANDLE_SAVE_PREF", "answer rig.pref", "press Rig HIPHANDLE_LOAD_PREF"});
  EXPECT_EQ(hostlayer::ConsoleLines().size(), 1u);
}

}  // namespace
