// A rig value that is not finite (NaN or an infinity, put by a script or set in the panel)
// while the artist sets up, creates controllers, binds, unbinds and switches the mode: every
// command that would read it says so on the console and changes nothing, so nothing
// non-finite reaches another value, object or joint. Once the value is finite again, the
// same work gives the same document, bit for bit, as if it had never been spoilt. Scene
// scripts run as qivhost runs them.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "document_state.h"
#include "finite.h"
#include "finite_check.h"
#include "hostlayer/host.h"
#include "ohiphandle.h"
#include "own_skeleton.h"
#include "scene_script_fixture.h"

namespace {

// The value of `sound`'s kind with `x` in every component.
GeData Spoilt(const GeData& sound, Float x) {
  switch (sound.GetType()) {
    case DA_VECTOR: return GeData(Vector(x, x, x));
    case DA_MATRIX: return GeData(Matrix(Vector(x, x, x), Vector(x, x, x), Vector(x, x, x), Vector(x, x, x)));
    default: return GeData(x);
  }
}

// A script run on a document of its own; lines "! ..." run only in a spoilt run, and in it
// "spoil ID" puts the hostile number into every component of rig field ID (what it held is
// kept) and "mend" puts that back. "{h}" in a line stands for the hostile number's word.
class ScriptRun {
 public:
  ScriptRun(const std::string& out, bool spoilt, Float hostile, const std::string& word)
      : doc_(BaseDocument::Alloc()), spoilt_(spoilt), hostile_(hostile), word_(word) {
    hostlayer::SetActiveDocument(doc_);
    script_ = std::make_unique<qivhost::Script>(doc_, out, notes_);
  }
  ~ScriptRun() {
    script_.reset();
    hostlayer::SetActiveDocument(nullptr);
    BaseDocument::Free(doc_);
  }

  // False with `error` set at the first line the script does not take.
  bool Lines(const std::vector<std::string>& lines, std::string* error) {
    for (std::string line : lines) {
      if (line.rfind("! ", 0) == 0) {
        if (!spoilt_) continue;
        line = line.substr(2);
      }
      for (size_t at; (at = line.find("{h}")) != std::string::npos;) line.replace(at, 3, word_);
      if (line.rfind("spoil ", 0) == 0) {
        field_ = std::stoi(line.substr(6));
        sound_ = Rig()->GetData(field_);
        Rig()->SetData(field_, Spoilt(sound_, hostile_));
      } else if (line == "mend") {
        Rig()->SetData(field_, sound_);
      } else if (!script_->RunLine(line, ++number_)) {
        *error = line + ": " + script_->Error();
        return false;
      }
    }
    return true;
  }
  BaseContainer* Rig() const { return script_->Names().FindObject("Rig")->GetDataInstance(); }
  BaseDocument* Doc() const { return doc_; }

 private:
  BaseDocument* doc_;
  bool spoilt_;
  Float hostile_;
  std::string word_;
  std::ostringstream notes_;
  std::unique_ptr<qivhost::Script> script_;
  int number_ = 0;
  Int32 field_ = 0;
  GeData sound_;
};

struct Hostile {
  const char* word;
  Float value;
};
constexpr Hostile kHostiles[] = {{"nan", kNaN}, {"inf", kInfinity}};

class NonFiniteFieldsTest : public qivtest::SceneScriptTest {
 protected:
  static void SetUpTestSuite() {
    LoadCharacterLibraries();
  }
  void SetUp() override {
    DocTest::SetUp();
    SetUpScript("qiv_non_finite_fields");
  }
};

// The lines before a case's own: a rig, or the own-character skeleton in its null and a
// rig that links its hips for mapping by names.
const std::vector<std::string> kRig = {"fps 25", "object Rig QIV_Rig", "set Rig HIPHANDLE_MODE 0"};
std::vector<std::string> MappedRig() {
  std::vector<std::string> lines = {"fps 25", "object Character Null", "matrix Character 300,0,-200,0,0,-1,0,1,0,1,0,0"};
  for (const std::string& l : qivtest::OwnSkeletonLines({"Character", Vector(0, 100, 0), false})) lines.push_back(l);
  for (const char* l : {"object Rig QIV_Rig", "set Rig HIPHANDLE_MODE 0", "set Rig HIPHANDLE_CHARACTER_TYPE 8",
                        "set Rig HIPHANDLE_CHARACTER @Hips"})
    lines.push_back(l);
  return lines;
}
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// An artist's work from a rig to a walk (kBuild), from a set-up rig on (kWalkOn), and a rig
// built so and walking for 20 frames.
const std::vector<std::string> kWalkOn = {"press Rig HIPHANDLE_BIND", "set Rig HIPHANDLE_MODE 3",
                                          "set Rig HIPHANDLE_SPEED 0.5"};
const std::vector<std::string> kBuild =
    Joined({{"press Rig HIPHANDLE_SETUP", "press Rig HIPHANDLE_CREATE_CONTROLLERS"}, kWalkOn});
const std::vector<std::string> kWalking = Joined({kRig, kBuild, {"run 0 20"}});

// A spoilt value, the commands that meet it, then the value mended and the work done again
// where it was refused. `console`: the lines the refusals print.
struct Case {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> console;
};

const Case kCases[] = {
    // Setting the offset refits the hip; its first refit is refused.
    {"SetUpOffsetOnAWalkingRig",
     Joined({kWalking,
             {"! set Rig HIPHANDLE_SETUP_OFFSET 0,{h},0", "set Rig HIPHANDLE_SETUP_OFFSET 0,0,0", "run 21 40"}}),
     {"Could not refit the markers of Rig: HIPHANDLE_SETUP_OFFSET is not finite"}},
    // A new joint rig and its controllers do not read the offset; bind does and is refused.
    {"SetUpOffsetWhileSettingUp",
     Joined({kRig,
             {"! set Rig HIPHANDLE_SETUP_OFFSET {h},0,0", "press Rig HIPHANDLE_SETUP",
              "press Rig HIPHANDLE_CREATE_CONTROLLERS", "! press Rig HIPHANDLE_BIND", "! set Rig HIPHANDLE_MODE 3",
              "set Rig HIPHANDLE_SETUP_OFFSET 0,0,0"},
             kWalkOn, {"run 0 20"}}),
     {"Could not bind Rig: HIPHANDLE_SETUP_OFFSET is not finite"}},
    {"SetUpOffsetWhileMapping",
     Joined({MappedRig(),
             {"! set Rig HIPHANDLE_SETUP_OFFSET 0,0,{h}", "! press Rig HIPHANDLE_SETUP", "! press Rig HIPHANDLE_BIND",
              "set Rig HIPHANDLE_SETUP_OFFSET 0,0,0"},
             kBuild, {"run 0 20"}}),
     {"Could not refit the markers of Rig: HIPHANDLE_SETUP_OFFSET is not finite",
      "Could not map the character onto Rig: HIPHANDLE_SETUP_OFFSET is not finite",
      "Could not bind Rig: HIPHANDLE_SETUP_OFFSET is not finite"}},
    // Without a character bind has nothing to bind and reads no marker.
    {"HipMarkerWhileSettingUp",
     Joined({kRig,
             {"! spoil 10000", "! press Rig HIPHANDLE_SETUP", "! press Rig HIPHANDLE_CREATE_CONTROLLERS",
              "! press Rig HIPHANDLE_BIND", "! mend"},
             kBuild, {"run 0 20"}}),
     {"Could not set up a joint rig for Rig: HIPHANDLE_MARKER_HIP is not finite",
      "Could not create the controllers of Rig: HIPHANDLE_MARKER_HIP is not finite"}},
    {"ChestFrontWhileMapping",
     Joined({MappedRig(), {"! spoil 10100", "! press Rig HIPHANDLE_SETUP", "! mend"}, kBuild, {"run 0 20"}}),
     {"Could not map the character onto Rig: HIPHANDLE_MARKER_CHEST_FRONT is not finite"}},
    {"FootPivotWhileCreatingControllers",
     Joined({kRig,
             {"press Rig HIPHANDLE_SETUP", "! spoil 10021", "! press Rig HIPHANDLE_CREATE_CONTROLLERS", "! mend",
              "press Rig HIPHANDLE_CREATE_CONTROLLERS"},
             kWalkOn, {"run 0 20"}}),
     {"Could not create the controllers of Rig: HIPHANDLE_FOOT_LEFT_BANK_POS is not finite"}},
    // A refused switch to the walk falls back to marker editing; the rig stays bound.
    {"HipSideOnABoundRig",
     Joined({kRig,
             {"press Rig HIPHANDLE_SETUP", "press Rig HIPHANDLE_CREATE_CONTROLLERS", "press Rig HIPHANDLE_BIND",
              "! spoil 10004", "! press Rig HIPHANDLE_BIND", "! set Rig HIPHANDLE_MODE 3", "! mend",
              "set Rig HIPHANDLE_MODE 3", "set Rig HIPHANDLE_SPEED 0.5", "run 0 20"}}),
     {"Could not bind Rig: HIPHANDLE_MARKER_HIP_SIDE is not finite",
      "Could not switch Rig to mode 3: HIPHANDLE_MARKER_HIP_SIDE is not finite"}},
    // A refused return to marker editing leaves the rig bound, its joints where they were.
    {"ChestMarkerOnAWalkingRig",
     Joined({kWalking,
             {"! spoil 10074", "! set Rig HIPHANDLE_MODE 0", "! press Rig HIPHANDLE_BIND", "! mend",
              "set Rig HIPHANDLE_MODE 3", "run 21 40"}}),
     {"Could not switch Rig to mode 0: HIPHANDLE_MARKER_CHEST is not finite",
      "Could not bind Rig: HIPHANDLE_MARKER_CHEST is not finite"}},
    {"HipLocalPointOnAWalkingRig",
     Joined({kWalking, {"! spoil 10110", "! set Rig HIPHANDLE_MODE 1", "! mend", "set Rig HIPHANDLE_MODE 3", "run 21 40"}}),
     {"Could not switch Rig to mode 1: HIPHANDLE_HIPLOCAL_LEFT_THIGH is not finite"}},
    {"BindRecordOnAWalkingRig",
     Joined({kWalking, {"! spoil 17008", "! set Rig HIPHANDLE_MODE 0", "! mend", "set Rig HIPHANDLE_MODE 3", "run 21 40"}}),
     {"Could not switch Rig to mode 0: HIPHANDLE_BIND_ML_LEFT_KNEE is not finite"}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class NonFiniteFieldCaseTest : public NonFiniteFieldsTest, public testing::WithParamInterface<Case> {};

TEST_P(NonFiniteFieldCaseTest, OnceMendedTheWorkEndsAsIfTheValueHadNeverBeenSpoilt) {
  const Case& c = GetParam();
  std::string error;
  std::vector<rigtest::ObjectState> never;
  {
    ScriptRun sound(out.string(), false, 0.0, "");
    ASSERT_TRUE(sound.Lines(c.lines, &error)) << error;
    ASSERT_TRUE(sound.Rig()->GetInt32(HIPHANDLE_MODE) == 3 && sound.Rig()->GetBool(HIPHANDLE_BOUND)) << "walks";
    never = rigtest::StateOf(sound.Doc());
  }
  ASSERT_GT(never.size(), 30u);
  ASSERT_EQ(hostlayer::ConsoleLines(), std::vector<std::string>{});
  for (const Hostile& h : kHostiles) {
    SCOPED_TRACE(h.word);
    const size_t printed = hostlayer::ConsoleLines().size();
    ScriptRun spoilt(out.string(), true, h.value, h.word);
    ASSERT_TRUE(spoilt.Lines(c.lines, &error)) << error;
    EXPECT_EQ(std::vector<std::string>(hostlayer::ConsoleLines().begin() + printed, hostlayer::ConsoleLines().end()),
              c.console);
    EXPECT_EQ(crowd::NonFiniteInDocument(spoilt.Doc()), "");
    EXPECT_EQ(rigtest::Differences(never, rigtest::StateOf(spoilt.Doc())), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, NonFiniteFieldCaseTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Where a sweep spoils a field: a new rig or one linked to a skeleton for mapping, a joint
// rig or a mapped character walking.
struct Start {
  const char* name;
  bool mapped, walking;
};
const Start kStarts[] = {{"NewRig", false, false},
                         {"WalkingJointRig", false, true},
                         {"RigToMap", true, false},
                         {"WalkingMappedCharacter", true, true}};

void PrintTo(const Start& s, std::ostream* os) { *os << s.name; }

class NonFiniteFieldSweepTest : public NonFiniteFieldsTest, public testing::WithParamInterface<Start> {};

// Every number field of the rig, spoilt at the start, then every command pressed in an
// artist's order, then the field mended and the character built and walked again: nothing
// non-finite remains anywhere. The set-up offset is spoilt in the panel too, which refits
// the hip of a linked character.
TEST_P(NonFiniteFieldSweepTest, NoSpoiltFieldLeavesANonFiniteValueOnceMended) {
  const Start& start = GetParam();
  // An artist's orders: from a new rig on; from a walk back to editing markers and on.
  const std::vector<std::string> fromNew = {
      "press Rig HIPHANDLE_SETUP", "press Rig HIPHANDLE_CREATE_CONTROLLERS", "press Rig HIPHANDLE_BIND",
      "set Rig HIPHANDLE_MODE 3",  "press Rig HIPHANDLE_BIND",               "press Rig HIPHANDLE_UNBIND",
      "set Rig HIPHANDLE_MODE 0",  "press Rig HIPHANDLE_BIND",               "set Rig HIPHANDLE_MODE 4",
      "set Rig HIPHANDLE_MODE 1",  "press Rig HIPHANDLE_BIND",               "set Rig HIPHANDLE_MODE 3",
      "set Rig HIPHANDLE_MODE 0"};
  const std::vector<std::string> fromWalk = {
      "set Rig HIPHANDLE_MODE 0",  "press Rig HIPHANDLE_BIND",  "set Rig HIPHANDLE_MODE 3",
      "press Rig HIPHANDLE_UNBIND", "set Rig HIPHANDLE_MODE 1", "press Rig HIPHANDLE_SETUP",
      "press Rig HIPHANDLE_CREATE_CONTROLLERS", "press Rig HIPHANDLE_BIND", "set Rig HIPHANDLE_MODE 4",
      "set Rig HIPHANDLE_MODE 0"};
  const std::vector<std::string>& presses = start.walking ? fromWalk : fromNew;
  // Up to the spoilt field, and before the presses: a rig to map links its hips meanwhile.
  std::vector<std::string> lines = start.mapped ? MappedRig() : kRig;
  std::vector<std::string> first;
  if (start.walking) {
    lines = Joined({lines, kBuild, {"run 0 5"}});
  } else if (start.mapped) {
    first = {lines.back()};
    lines.pop_back();
  }
  const std::vector<std::string> again = Joined({{"set Rig HIPHANDLE_MODE 0"}, kBuild, {"run 21 30"}});

  std::vector<Int32> fields;
  {
    ScriptRun probe(out.string(), false, 0.0, "");
    std::string error;
    ASSERT_TRUE(probe.Lines(lines, &error)) << error;
    const BaseContainer& bc = *probe.Rig();
    for (Int32 i = 0; i < bc.GetCount(); ++i) {
      const Int32 type = bc.GetIndexData(i).GetType();
      if (type == DA_REAL || type == DA_VECTOR || type == DA_MATRIX) fields.push_back(bc.GetIndexId(i));
    }
  }
  ASSERT_GT(fields.size(), 350u);
  for (Int32 field : fields) {
    for (const Hostile& h : kHostiles) {
      for (bool panel : {false, true}) {
        if (panel && field != HIPHANDLE_SETUP_OFFSET) continue;
        const std::string spoil = panel ? "set Rig HIPHANDLE_SETUP_OFFSET 0,{h},0" : "spoil " + std::to_string(field);
        const std::string mend = panel ? "set Rig HIPHANDLE_SETUP_OFFSET 0,0,0" : "mend";
        ScriptRun r(out.string(), true, h.value, h.word);
        std::string error;
        ASSERT_TRUE(r.Lines(Joined({lines, {spoil}, first, presses, {mend}, again}), &error)) << error;
        EXPECT_EQ(crowd::NonFiniteInDocument(r.Doc()), "") << "field " << field << " " << h.word;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Starts, NonFiniteFieldSweepTest, testing::ValuesIn(kStarts),
                         [](const testing::TestParamInfo<Start>& info) { return std::string(info.param.name); });

}  // namespace
