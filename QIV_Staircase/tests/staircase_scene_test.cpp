// The staircase scene run by the host program's script runner: stairs, moving staircase and
// lift steering bare rigs over twenty evaluations.
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "script.h"
#include "staircase_support.h"
#include "test_folder.h"

namespace {

using namespace stairtest;
using iktest::ExpectVectorNear;

class StaircaseSceneTest : public StaircaseTest {
 protected:
  void SetUp() override {
    StaircaseTest::SetUp();
    BaseObject::Free(stair);  // the scene makes its own
    std::ifstream in(QIV_SCENES_DIR "/staircase.scene");
    ASSERT_TRUE(in) << "scene missing";
    std::ostringstream notes;
    const std::filesystem::path out = FreshTestFolder("qiv_staircase_scene");
    qivhost::Script script(doc, out.string(), notes);
    const bool ran = script.Run(in);
    std::filesystem::remove_all(out);
    ASSERT_TRUE(ran) << script.Error();
    EXPECT_EQ(notes.str(), "");
    for (BaseObject* op = doc->GetFirstObject(); op; op = op->GetNext()) names_[op->GetName().GetStd()] = op;
  }
  BaseObject* Named(const std::string& name) { return names_.at(name); }
  const BaseContainer& Rig(const std::string& name) { return *Named(name)->GetDataInstance(); }

  std::map<std::string, BaseObject*> names_;
};

TEST_F(StaircaseSceneTest, EachStaircaseSteersItsRigs) {
  // The stairs armed the climb in the window and ran it to 1, releasing the step target.
  EXPECT_EQ(Rig("Climber").GetFloat(HIPHANDLE_CLIMB), 1.0);
  EXPECT_FALSE(Rig("Climber").GetBool(HIPHANDLE_STEP_TARGET_ON));
  // The moving staircase carried its rig 20 times by 2 along and 1.5 up, standing still.
  ExpectVectorNear(Rig("Rider").GetMatrix(HIPHANDLE_BASE_MATRIX).off, Vector(1000, 180, 340), 1e-9);
  EXPECT_EQ(Rig("Rider").GetFloat(HIPHANDLE_SPEED_OVERRIDE), 0.0);
  // The lift half way up: platform in the middle of the run, the rig in the shaft with it,
  // the waiting rig slowed to a stop.
  EXPECT_EQ(Named("Platform")->GetMg().off, Vector(2000, 150, 300));
  EXPECT_EQ(Rig("Passenger").GetMatrix(HIPHANDLE_BASE_MATRIX).off.y, 150.0);
  EXPECT_EQ(Rig("Waiter").GetFloat(HIPHANDLE_SPEED_OVERRIDE), 0.0);
  EXPECT_TRUE(Rig("Waiter").GetBool(HIPHANDLE_SPEED_OVERRIDE_ON));
}

}  // namespace
