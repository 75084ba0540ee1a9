// Hostile values through scene scripts, as an artist gives them to a rig that walks or is
// being set up: a marker or a walk setting set to a NaN or an infinity in the panel, a
// handle dragged to one, a joint standing at none when its link is set. While the value
// stands, buttons are pressed, handles dragged or frames run; then it is set back. Nothing
// in the document ever takes a non-finite value from it, and at the end the document is
// the one that the same script without the hostile line makes.
#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "document_state.h"
#include "finite.h"
#include "finite_check.h"
#include "hostlayer/host.h"
#include "scene_script_fixture.h"

namespace {


// The walking rig: set up, with controllers, bound and walking for 21 frames.
const std::vector<std::string> kWalking = {
    "fps 25", "object Rig QIV_Rig", "set Rig HIPHANDLE_MODE 0", "press Rig HIPHANDLE_SETUP",
    "press Rig HIPHANDLE_CREATE_CONTROLLERS", "press Rig HIPHANDLE_BIND", "set Rig HIPHANDLE_MODE 3",
    "set Rig HIPHANDLE_SPEED 0.5", "run 0 20"};
const std::vector<std::string> kWalkingOn = {"run 26 45"};
// The rig being set up: its joints and controllers made, its markers edited in mode 0; it is
// then bound and walks.
const std::vector<std::string> kEditing = {"fps 25", "object Rig QIV_Rig", "set Rig HIPHANDLE_MODE 0",
                                           "press Rig HIPHANDLE_SETUP", "press Rig HIPHANDLE_CREATE_CONTROLLERS"};
const std::vector<std::string> kBoundAndWalking = {"press Rig HIPHANDLE_BIND", "set Rig HIPHANDLE_MODE 3",
                                                   "set Rig HIPHANDLE_SPEED 0.5", "run 0 20"};
const std::vector<std::string> kButtons = {"press Rig HIPHANDLE_CREATE_CONTROLLERS", "press Rig HIPHANDLE_BIND"};

struct Hostile {
  const char* name;
  bool walking;                        // else editing
  const char* line;                    // the hostile line
  const char* mend;                    // a rig parameter or an object put back as it was; or null
  std::vector<std::string> meanwhile;  // lines run before it is put back
  const char* console;                 // what the console says
};

const Hostile kHostiles[] = {
    {"HipNaNWhileWalking", true, "set Rig HIPHANDLE_MARKER_HIP nan,nan,nan", "HIPHANDLE_MARKER_HIP", {"run 21 25"},
     "Could not set HIPHANDLE_MARKER_HIP: the value is not finite"},
    {"HipInfinityWhileWalking", true, "set Rig HIPHANDLE_MARKER_HIP inf,0,-inf", "HIPHANDLE_MARKER_HIP", {"run 21 25"},
     "Could not set HIPHANDLE_MARKER_HIP: the value is not finite"},
    {"StrideWhileWalking", true, "set Rig HIPHANDLE_STRIDE_Z nan", "HIPHANDLE_STRIDE_Z", {"run 21 25"},
     "Could not set HIPHANDLE_STRIDE_Z: the value is not finite"},
    {"HipDraggedToNaN", false, "drag Rig 0 nan,0,0", nullptr, {},
     "Could not drag handle 0 (HIPHANDLE_MARKER_HIP): the point is not finite"},
    {"HipFrontWhileDragging", false, "set Rig HIPHANDLE_MARKER_HIP_FRONT inf,0,-inf", "HIPHANDLE_MARKER_HIP_FRONT",
     {"drag Rig 0 0,101,2.5", "drag Rig 1 9,95,-5"}, "Could not set HIPHANDLE_MARKER_HIP_FRONT: the value is not finite"},
    {"WristWhileDragging", false, "set Rig HIPHANDLE_MARKER_LEFT_WRIST nan,nan,nan", "HIPHANDLE_MARKER_LEFT_WRIST",
     {"drag Rig 34 70,148,16", "drag Rig 35 84,150,-1"},
     "Could not set HIPHANDLE_MARKER_LEFT_WRIST: the value is not finite"},
    {"ChestWhileButtonsArePressed", false, "set Rig HIPHANDLE_MARKER_CHEST nan,nan,nan", "HIPHANDLE_MARKER_CHEST",
     kButtons, "Could not set HIPHANDLE_MARKER_CHEST: the value is not finite"},
    {"FootDirectionWhileButtonsArePressed", false, "set Rig HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION inf,0,-inf",
     "HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION", kButtons,
     "Could not set HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION: the value is not finite"},
    {"CollarPointWhileButtonsArePressed", false, "set Rig HIPHANDLE_CHESTLOCAL_LEFT_COLLAR nan,nan,nan",
     "HIPHANDLE_CHESTLOCAL_LEFT_COLLAR", kButtons,
     "Could not set HIPHANDLE_CHESTLOCAL_LEFT_COLLAR: the value is not finite"},
    {"KneeJointWhenItsLinkIsSet", false, "matrix Left_Knee nan,0,0,1,0,0,0,1,0,0,0,1", "Left_Knee",
     {"set Rig HIPHANDLE_BONE_LEFT_KNEE @Left_Knee"}, "Could not refit the markers to Left Knee: it stands at no finite place"},
};

void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

std::string Number(Float x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}
std::string Numbers(std::initializer_list<Vector> vs) {
  std::string text;
  for (const Vector& v : vs) {
    if (!text.empty()) text += ",";
    text += Number(v.x) + "," + Number(v.y) + "," + Number(v.z);
  }
  return text;
}

class FiniteInputSceneTest : public qivtest::SceneScriptTest, public ::testing::WithParamInterface<Hostile> {
 protected:
  static void SetUpTestSuite() {
    LoadCharacterLibraries();
  }
  void SetUp() override {
    DocTest::SetUp();
    SetUpScript("qiv_finite_input_scene");
  }
  void TearDown() override {
    hostlayer::SetActiveDocument(doc);
    if (without) BaseDocument::Free(without);
    SceneScriptTest::TearDown();
  }

  // The rig parameter that the hostile case sets and then puts back; null when it puts back
  // an object.
  const hostlayer::ParamDecl* Parameter(const Hostile& h) const {
    return h.mend ? hostlayer::DescriptionOf(FindObject("Rig"))->Find(h.mend) : nullptr;
  }
  // The line that puts the hostile case's parameter or object back as it stands now.
  std::string MendLine(const Hostile& h) const {
    if (const hostlayer::ParamDecl* p = Parameter(h)) {
      const GeData& value = FindObject("Rig")->GetDataInstance()->GetData(p->id);
      const std::string text = value.GetType() == DA_VECTOR ? Numbers({value.GetVector()}) : Number(value.GetFloat());
      return std::string("set Rig ") + h.mend + " " + text;
    }
    const Matrix m = FindObject(h.mend)->GetMg();
    return std::string("matrix ") + h.mend + " " + Numbers({m.off, m.v1, m.v2, m.v3});
  }

  // The script without the hostile line, into a document of its own.
  void RunWithout(const std::vector<std::string>& lines) {
    without = BaseDocument::Alloc();
    hostlayer::SetActiveDocument(without);
    std::ostringstream notes;
    qivhost::Script other(without, out.string(), notes);
    int number = 0;
    for (const std::string& line : lines) ASSERT_TRUE(other.RunLine(line, ++number)) << line << ": " << other.Error();
    hostlayer::SetActiveDocument(doc);
  }

  BaseDocument* without = nullptr;
};

TEST_P(FiniteInputSceneTest, NothingTakesANonFiniteValueFromIt) {
  const Hostile& h = GetParam();
  std::vector<std::string> lines = h.walking ? kWalking : kEditing;
  RunLines(lines);
  const std::string mend = h.mend ? MendLine(h) : "";
  const BaseObject* spoilt = h.mend && !Parameter(h) ? FindObject(h.mend) : nullptr;  // with what hangs below
  hostlayer::hooks::Reset();

  RunLines({h.line});
  std::vector<std::string> rest = h.meanwhile;
  if (h.mend) rest.push_back(mend);
  for (const std::string& line : h.walking ? kWalkingOn : kBoundAndWalking) rest.push_back(line);
  for (const std::string& line : rest) {
    RunLines({line});
    ASSERT_EQ(crowd::NonFiniteInDocument(doc, spoilt), "") << "after " << line;
    if (line == mend) spoilt = nullptr;
  }
  EXPECT_EQ(hostlayer::ConsoleLines(), std::vector<std::string>{h.console});

  lines.insert(lines.end(), rest.begin(), rest.end());
  RunWithout(lines);
  EXPECT_EQ(rigtest::Differences(rigtest::StateOf(doc), rigtest::StateOf(without)), "");
}

INSTANTIATE_TEST_SUITE_P(Hostiles, FiniteInputSceneTest, ::testing::ValuesIn(kHostiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
