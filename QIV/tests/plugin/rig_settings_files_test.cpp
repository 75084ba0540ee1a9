// The "pref" and "walk" settings files through the rig's buttons: the exact bytes a rig
// writes, loading into another rig, cross-loading, damaged and short files, and saves and
// loads that fail.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ohiphandle.h"
#include "rig_plugin_support.h"
#include "settings_text_support.h"

namespace {

namespace fs = std::filesystem;
using hostlayer::PanelPressButton;
using rigtest::ChangedIds;

// The pref file's parameters in line order (13011 stands at lines 10 and 35).
const Int32 kPrefIds[85] = {
    10094, 10095, 10093, 10089, 13004, 13025, 13017, 10632, 13019, 13011, 10600, 10601, 10602,
    10603, 10604, 10545, 14026, 10096, 14032, 14027, 14028, 14033, 14034, 10629, 10575, 10605,
    10606, 10607, 10608, 12071, 12070, 10557, 14031, 14019, 13011, 13023, 13024, 13021, 13022,
    13020, 13063, 13064, 13061, 13062, 13060, 13002, 13003, 13000, 13001, 12999, 13033, 13034,
    13031, 13032, 13030, 13043, 13044, 13041, 13042, 13040, 13053, 13054, 13051, 13052, 13050,
    15023, 15024, 15021, 15022, 15020, 15063, 15064, 15061, 15062, 15060, 15002, 15003, 15000,
    15001, 14999, 15053, 15054, 15051, 15052, 15050,
};
const std::set<Int32> kPrefFloatLines = {22, 23, 33, 34};
constexpr int kPrefBoolLine = 32;

// The walk file's Floats in line order.
const Int32 kWalkIds[23] = {
    10499, 10498, 10497, 10538, 14000, 14001, 14013, 10576, 14014, 14017, 14018, 14020,
    14008, 14009, 14010, 14005, 14006, 14007, 14002, 14003, 14004, 14011, 14012,
};

// The vectors that walk Floats feed.
const std::set<Int32> kWalkVectors = {10535, 10529, 10508, 10507, 10530, 10558, 10569};

using rigtest::CrLfLines;
using rigtest::Joined;
using rigtest::ReadFile;
using rigtest::WriteFile;

class RigSettingsTest : public rigtest::RigTest {
 protected:
  void SetUp() override {
    RigTest::SetUp();
    dir = fs::path(::testing::TempDir()) /
          ("qiv_settings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    RigTest::TearDown();
  }

  std::string Path(const std::string& name) const { return (dir / name).string(); }

  // Presses `button` of `node` with the file selector answering `path`.
  void PressWithFile(BaseObject* node, Int32 button, const std::string& path) {
    hostlayer::QueueFileAnswer(path);
    ASSERT_EQ(PanelPressButton(node, button), hostlayer::PanelResult::Done);
  }
  // Loads `bytes` as a file through `button` into the rig; returns the changed ids.
  std::set<Int32> LoadBytes(Int32 button, const std::string& bytes) {
    WriteFile(Path("in.txt"), bytes);
    const BaseContainer before = *bc;
    PressWithFile(rig, button, Path("in.txt"));
    return ChangedIds(before, *bc);
  }

  // Gives every walk and pref parameter of the rig a value of its own, most without a short
  // decimal form, so that only exact number text carries them through a file. The switch
  // (true by default) becomes false.
  void SetDistinctValues() {
    for (int i = 0; i < 23; ++i) bc->SetFloat(kWalkIds[i], (kWalkIds[i] + 0.1) / 3.0);
    for (int i = 0; i < 85; ++i) {
      const Int32 id = kPrefIds[i];
      const Float v = id / 7.0;
      if (i + 1 == kPrefBoolLine) {
        bc->SetBool(id, false);
      } else if (kPrefFloatLines.count(i + 1)) {
        bc->SetFloat(id, -v);
      } else {
        bc->SetVector(id, Vector(v, -v * 1e-9, v * 1e12));
      }
    }
  }

  fs::path dir;
};

TEST_F(RigSettingsTest, DefaultRigWritesTheWalkFile) {
  PressWithFile(rig, HIPHANDLE_SAVE_WALK, Path("default"));
  const std::vector<std::string> expected = {
      "0.0 ", "1.0 ", "0.0 ", "0.0 ", "19.0 ", "37.0 ", "0.15 ", "4.0 ", "3.0 ", "0.5 ", "1.0 ", "0.0 ",
      "2.0 ", "2.0 ", "1.0 ", "2.0 ", "3.0 ", "3.0 ", "4.0 ", "18.0 ", "80.0 ", "15.0 ", "30.0 ",
  };
  EXPECT_EQ(ReadFile(Path("default.walk")), Joined(expected));
  const hostlayer::FileRequest& request = hostlayer::FileRequests().back();
  EXPECT_EQ(request.mode, FILESELECT_SAVE);
  EXPECT_EQ(request.suffix, "walk");
  EXPECT_EQ(request.title, "Save Walk File");
}

TEST_F(RigSettingsTest, DefaultRigWritesEightyFiveLinesOfTheirKinds) {
  PressWithFile(rig, HIPHANDLE_SAVE_PREF, Path("default.pref"));
  const std::vector<std::string> lines = CrLfLines(ReadFile(Path("default.pref")));
  ASSERT_EQ(lines.size(), 85u);
  EXPECT_EQ(lines[9], lines[34]);
  EXPECT_EQ(lines[kPrefBoolLine - 1], "1 ");
  for (int line = 1; line <= 85; ++line) {
    const std::string& text = lines[line - 1];
    const long spaces = std::count(text.begin(), text.end(), ' ');
    EXPECT_EQ(spaces, line == kPrefBoolLine || kPrefFloatLines.count(line) ? 1 : 3) << "line " << line;
    EXPECT_EQ(text.back(), ' ') << "line " << line;
  }
  EXPECT_EQ(hostlayer::FileRequests().back().title, "Save Pref File");
}

// Line k of a file holds the number text of its parameter; the number text is the host's
// shortest exact form with at least one fraction digit.
TEST_F(RigSettingsTest, EachLineCarriesItsParameter) {
  SetDistinctValues();
  bc->SetVector(HIPHANDLE_PRESET_13011, Vector(1.5, -2.25, 3.0));
  bc->SetVector(HIPHANDLE_HIP_OFFSET, Vector(0.15, -16.5, 19.0));
  bc->SetFloat(HIPHANDLE_PREF_14033, 1e-7);
  bc->SetFloat(HIPHANDLE_SPEED, -0.1);
  PressWithFile(rig, HIPHANDLE_SAVE_PREF, Path("a.pref"));
  PressWithFile(rig, HIPHANDLE_SAVE_WALK, Path("a.walk"));
  const std::vector<std::string> pref = CrLfLines(ReadFile(Path("a.pref")));
  const std::vector<std::string> walk = CrLfLines(ReadFile(Path("a.walk")));
  ASSERT_EQ(pref.size(), 85u);
  ASSERT_EQ(walk.size(), 23u);
  EXPECT_EQ(pref[9], "1.5 -2.25 3.0 ");
  EXPECT_EQ(pref[34], "1.5 -2.25 3.0 ");
  EXPECT_EQ(pref[15], "0.15 -16.5 19.0 ");
  EXPECT_EQ(pref[21], "1.0e-07 ");
  EXPECT_EQ(pref[kPrefBoolLine - 1], "0 ");
  EXPECT_EQ(walk[2], "-0.1 ");

  auto text = [](Float v) { return String::FloatToString(v, -1, 1, false, '0').GetStd() + " "; };
  for (int i = 0; i < 85; ++i) {
    const Int32 id = kPrefIds[i];
    std::string expected;
    if (i + 1 == kPrefBoolLine) {
      expected = bc->GetBool(id) ? "1 " : "0 ";
    } else if (kPrefFloatLines.count(i + 1)) {
      expected = text(bc->GetFloat(id));
    } else {
      const Vector v = bc->GetVector(id);
      expected = text(v.x) + text(v.y) + text(v.z);
    }
    EXPECT_EQ(pref[i], expected) << "pref line " << i + 1;
  }
  for (int i = 0; i < 23; ++i) EXPECT_EQ(walk[i], text(bc->GetFloat(kWalkIds[i]))) << "walk line " << i + 1;
}

TEST_F(RigSettingsTest, SaveThenLoadGivesASecondRigEverySavedValue) {
  SetDistinctValues();
  PressWithFile(rig, HIPHANDLE_SAVE_PREF, Path("a.pref"));
  PressWithFile(rig, HIPHANDLE_SAVE_WALK, Path("a.walk"));

  BaseObject* second = Add(rigtest::kRigType);
  BaseContainer* sc = second->GetDataInstance();
  const BaseContainer before = *sc;
  PressWithFile(second, HIPHANDLE_LOAD_PREF, Path("a.pref"));
  PressWithFile(second, HIPHANDLE_LOAD_WALK, Path("a.walk"));

  std::set<Int32> saved(std::begin(kPrefIds), std::end(kPrefIds));
  saved.insert(std::begin(kWalkIds), std::end(kWalkIds));
  for (Int32 id : saved) EXPECT_TRUE(rigtest::SameValue(sc->GetData(id), bc->GetData(id))) << id;
  // Nothing else changes but the walk vectors, which follow the loaded Floats.
  std::set<Int32> expected = saved;
  expected.insert(kWalkVectors.begin(), kWalkVectors.end());
  EXPECT_EQ(ChangedIds(before, *sc), expected);
  EXPECT_EQ(sc->GetVector(HIPHANDLE_STRIDE),
            Vector(bc->GetFloat(HIPHANDLE_STRIDE_X), bc->GetFloat(HIPHANDLE_STRIDE_Y), bc->GetFloat(HIPHANDLE_STRIDE_Z)));
  EXPECT_EQ(sc->GetVector(HIPHANDLE_WALK_10558), Vector(bc->GetFloat(HIPHANDLE_WALK_10558_X), 1, 1));
  const hostlayer::FileRequest& request = hostlayer::FileRequests().back();
  EXPECT_EQ(request.mode, FILESELECT_LOAD);
  EXPECT_EQ(request.suffix, "");
  EXPECT_EQ(request.title, "Load Walk File");
}

TEST_F(RigSettingsTest, LoadedWalkFloatsRebuildTheirVectors) {
  std::vector<std::string> lines = {"0.0 ", "1.0 ", "0.0 ", "0.0 ", "19.0 ", "37.0 ", "0.15 ", "4.0 ",
                                    "3.0 ", "0.7 ", "1.0 ", "0.0 ", "2.0 ", "2.0 ", "1.0 ", "2.0 ",
                                    "3.0 ", "3.0 ", "4.0 ", "18.0 ", "80.0 ", "15.0 ", "40.0 "};
  LoadBytes(HIPHANDLE_LOAD_WALK, Joined(lines));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_WALK_10569), Vector(0.7, 1, 1));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_WALK_10530), Vector(15, 40, 0));
}

// A short walk file: the Floats it holds and the vectors they feed; the rest keep their
// values, a staircase's step included.
TEST_F(RigSettingsTest, ShortWalkFileLoadsTheLinesItHolds) {
  bc->SetVector(HIPHANDLE_STRIDE, Vector(1, 2, 3));
  const std::set<Int32> changed =
      LoadBytes(HIPHANDLE_LOAD_WALK, Joined({"1.0 ", "2.0 ", "3.0 ", "4.0 ", "20.0 ", "37.0 ", "0.25 ",
                                             "5.0 ", "6.0 ", "0.7 "}));
  EXPECT_EQ(changed, (std::set<Int32>{10499, 10498, 10497, 10538, 14000, 14013, 10576, 14014, 14017,
                                      HIPHANDLE_STAIR_STEP, HIPHANDLE_WALK_10558, HIPHANDLE_WALK_10569}));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_STAIR_STEP), Vector(0, 20, 37));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_WALK_10558), Vector(6, 1, 1));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_STRIDE), Vector(1, 2, 3));
}

TEST_F(RigSettingsTest, LaterLineOfTheDoubledPresetWins) {
  PressWithFile(rig, HIPHANDLE_SAVE_PREF, Path("a.pref"));
  std::vector<std::string> lines = CrLfLines(ReadFile(Path("a.pref")));
  lines[9] = "1.0 2.0 3.0 ";
  lines[34] = "4.0 5.0 6.0 ";
  LoadBytes(HIPHANDLE_LOAD_PREF, Joined(lines));
  EXPECT_EQ(bc->GetVector(13011), Vector(4, 5, 6));
  lines[34] = "4.0 5.0 ";
  LoadBytes(HIPHANDLE_LOAD_PREF, Joined(lines));
  EXPECT_EQ(bc->GetVector(13011), Vector(1, 2, 3));
}

TEST_F(RigSettingsTest, ShortPrefFileLeavesTheLaterPresetsAlone) {
  SetDistinctValues();
  PressWithFile(rig, HIPHANDLE_SAVE_PREF, Path("a.pref"));
  std::vector<std::string> lines = CrLfLines(ReadFile(Path("a.pref")));
  lines.resize(34);
  BaseObject* second = Add(rigtest::kRigType);
  BaseContainer* sc = second->GetDataInstance();
  const BaseContainer before = *sc;
  WriteFile(Path("short.pref"), Joined(lines));
  PressWithFile(second, HIPHANDLE_LOAD_PREF, Path("short.pref"));
  EXPECT_EQ(ChangedIds(before, *sc), std::set<Int32>(kPrefIds, kPrefIds + 34));
}

TEST_F(RigSettingsTest, PrefSwitchLine) {
  struct Case {
    std::string line;
    bool before, after;
  };
  const Case cases[] = {
      {"1 ", false, true}, {"0 ", true, false}, {"2 ", true, false}, {"1.0 ", false, true},
      {"1", true, true},   {"1", false, false}, {"x ", true, true},  {"", true, true},
  };
  PressWithFile(rig, HIPHANDLE_SAVE_PREF, Path("a.pref"));
  std::vector<std::string> lines = CrLfLines(ReadFile(Path("a.pref")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    bc->SetBool(HIPHANDLE_PREF_10557, c.before);
    lines[kPrefBoolLine - 1] = c.line;
    LoadBytes(HIPHANDLE_LOAD_PREF, Joined(lines));
    EXPECT_EQ(bc->GetBool(HIPHANDLE_PREF_10557), c.after);
  }
}

TEST_F(RigSettingsTest, WalkFileLoadedAsPrefSetsOnlyTheTwoPostureValues) {
  PressWithFile(rig, HIPHANDLE_SAVE_WALK, Path("a.walk"));
  const std::set<Int32> changed = LoadBytes(HIPHANDLE_LOAD_PREF, ReadFile(Path("a.walk")));
  EXPECT_EQ(changed, (std::set<Int32>{14033, 14034}));
  EXPECT_EQ(bc->GetFloat(14033), 15.0);
  EXPECT_EQ(bc->GetFloat(14034), 30.0);
}

TEST_F(RigSettingsTest, PrefFileLoadedAsWalkTakesEachLinesFirstNumber) {
  SetDistinctValues();
  PressWithFile(rig, HIPHANDLE_SAVE_PREF, Path("a.pref"));
  const BaseContainer saved = *bc;
  LoadBytes(HIPHANDLE_LOAD_WALK, ReadFile(Path("a.pref")));
  for (int i = 0; i < 21; ++i) EXPECT_EQ(bc->GetFloat(kWalkIds[i]), saved.GetVector(kPrefIds[i]).x) << i;
  EXPECT_EQ(bc->GetFloat(kWalkIds[21]), saved.GetFloat(14033));
  EXPECT_EQ(bc->GetFloat(kWalkIds[22]), saved.GetFloat(14034));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_WALK_10530), Vector(saved.GetFloat(14033), saved.GetFloat(14034), 0));
}

// Damaged walk files: what the first three Floats (time offset, cycle rate, speed) become.
// Defaults are 0, 1, 0; "-" marks a value left as it was.
TEST_F(RigSettingsTest, DamagedWalkLines) {
  const std::string longLine(150, '9');
  const std::string line100 = "7.0 " + std::string(96, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    Float expected[3];
  };
  const Case cases[] = {
      {"CR LF", "5.0 \r\n6.0 \r\n7.0 \r\n", {5, 6, 7}},
      {"CR only", "5.0 \r6.0 \r7.0 \r", {5, 6, 7}},
      {"LF only: one line", "5.0 \n6.0 \n7.0 \n", {5, 1, 0}},
      {"no last line end", "5.0 \r\n6.0 \r\n7.0 ", {5, 6, 7}},
      {"empty line skips its entry", "5.0 \r\n\r\n7.0 \r\n", {5, 1, 7}},
      {"missing space", "5.0\r\n6.0 \r\n7.0 \r\n", {0, 6, 7}},
      {"not a number", "5.0 \r\nsix \r\n7.0 \r\n", {5, 1, 7}},
      {"empty token", " 5.0 \r\n6.0 \r\n7.0 \r\n", {0, 6, 7}},
      {"line of 100 characters", line100 + "\r\n6.0 \r\n7.0 \r\n", {7, 6, 7}},
      {"over-long line", longLine + " \r\n6.0 \r\n7.0 \r\n", {0, 6, 7}},
      {"empty file", "", {0, 1, 0}},
  };
  const BaseContainer defaults = *bc;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    *bc = defaults;
    LoadBytes(HIPHANDLE_LOAD_WALK, c.bytes);
    EXPECT_EQ(bc->GetFloat(HIPHANDLE_TIME_OFFSET), c.expected[0]);
    EXPECT_EQ(bc->GetFloat(HIPHANDLE_CYCLE_RATE), c.expected[1]);
    EXPECT_EQ(bc->GetFloat(HIPHANDLE_SPEED), c.expected[2]);
  }
}

// A cancelled selector, a file in a folder that does not exist, and a folder (a save writes
// its temporary file and then cannot replace the folder with it).
TEST_F(RigSettingsTest, CancelledOrUnopenableFilesChangeNothing) {
  SetDistinctValues();
  fs::create_directory(Path("f.pref"));
  fs::create_directory(Path("f.walk"));
  const BaseContainer before = *bc;
  const struct {
    Int32 button;
    const char* folder;
  } cases[] = {{HIPHANDLE_SAVE_PREF, "f.pref"}, {HIPHANDLE_SAVE_WALK, "f.walk"},
               {HIPHANDLE_LOAD_PREF, "f.pref"}, {HIPHANDLE_LOAD_WALK, "f.walk"}};
  for (const auto& c : cases) {
    hostlayer::QueueFileCancel();
    PanelPressButton(rig, c.button);
    PressWithFile(rig, c.button, Path("missing/x.pref"));
    PressWithFile(rig, c.button, Path(c.folder));
  }
  EXPECT_EQ(hostlayer::FileRequests().size(), 12u);
  EXPECT_EQ(ChangedIds(before, *bc), std::set<Int32>{});
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"f.pref", "f.walk"}));
  EXPECT_TRUE(fs::is_empty(Path("f.pref")));
  EXPECT_TRUE(fs::is_empty(Path("f.walk")));
}

TEST_F(RigSettingsTest, RefusedByteFileEndsTheCommandBeforeAsking) {
  for (Int32 button : {HIPHANDLE_SAVE_PREF, HIPHANDLE_LOAD_WALK}) {
    hostlayer::hooks::RefuseNextAllocations(1);
    PanelPressButton(rig, button);
  }
  EXPECT_TRUE(hostlayer::FileRequests().empty());
}

// A save that fails half-way keeps the earlier file and leaves no temporary file behind.
TEST_F(RigSettingsTest, FailedSaveKeepsTheOldFile) {
  PressWithFile(rig, HIPHANDLE_SAVE_WALK, Path("a.walk"));
  const std::string old = ReadFile(Path("a.walk"));
  bc->SetFloat(HIPHANDLE_SPEED, 2.5);
  hostlayer::hooks::FailWritesAfter(20);
  PressWithFile(rig, HIPHANDLE_SAVE_WALK, Path("a.walk"));
  EXPECT_EQ(ReadFile(Path("a.walk")), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

  hostlayer::hooks::FailWritesAfter(-1);
  PressWithFile(rig, HIPHANDLE_SAVE_WALK, Path("a.walk"));
  EXPECT_EQ(CrLfLines(ReadFile(Path("a.walk")))[2], "2.5 ");
}

// The temporary file of a save never takes the name of a file that is already there.
TEST_F(RigSettingsTest, SaveLeavesOtherFilesBesideTheTargetAlone) {
  WriteFile(Path("a.walk.tmp"), "mine");
  WriteFile(Path("a.walk.tmp1"), "mine too");
  PressWithFile(rig, HIPHANDLE_SAVE_WALK, Path("a.walk"));
  EXPECT_EQ(CrLfLines(ReadFile(Path("a.walk"))).size(), 23u);
  EXPECT_EQ(ReadFile(Path("a.walk.tmp")), "mine");
  EXPECT_EQ(ReadFile(Path("a.walk.tmp1")), "mine too");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
}

}  // namespace
