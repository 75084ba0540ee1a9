// The "pref" and "walk" settings files through the rig's buttons: the exact bytes a rig
// writes, loading into another rig, cross-loading, damaged, short and endless files, and
// saves and loads that fail. What a save or load could not do is said on the host's
// console, naming the file; one that went well says nothing.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "ohiphandle.h"
#include "rig_plugin_support.h"
#include "settings_text_support.h"
#include "test_folder.h"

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
    dir = FreshTestFolder("qiv_settings");
  }
  void TearDown() override {
    fs::remove_all(dir);
    RigTest::TearDown();
  }

  std::string Path(const std::string& name) const { return (dir / name).string(); }
  static const std::vector<std::string>& Console() { return hostlayer::ConsoleLines(); }
  // The console line of a load of `kind` from `path` that went only in part.
  static std::string PartLoad(const char* kind, const std::string& path, const std::string& problem) {
    return std::string("Could not fully load ") + kind + " settings from " + path + ": " + problem;
  }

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
  EXPECT_TRUE(Console().empty());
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
  EXPECT_TRUE(Console().empty());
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
  EXPECT_EQ(Console(), std::vector<std::string>{PartLoad("walk", Path("in.txt"), "ended after 10 of 23 lines")});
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
  EXPECT_EQ(Console(), std::vector<std::string>{PartLoad("pref", Path("short.pref"), "ended after 34 of 85 lines")});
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
  EXPECT_EQ(Console(), std::vector<std::string>{PartLoad(
                           "pref", Path("in.txt"),
                           "ended after 23 of 85 lines; 21 lines skipped, the first is line 1: it holds only 1 of 3 values")});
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
  EXPECT_TRUE(Console().empty());  // the lines after the walk file's last are never read
}

// Damaged walk files: what the first three Floats (time offset, cycle rate, speed) become
// (defaults 0, 1, 0), and what the console says besides the file's ending early: why the
// first skipped line was skipped, and for a file without any CR how lines must end.
TEST_F(RigSettingsTest, DamagedWalkLines) {
  const std::string longLine(150, '9');
  const std::string line100 = "7.0 " + std::string(96, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    Float expected[3];
    std::string problem;
  };
  const std::string ended = "ended after 3 of 23 lines";
  const std::string noCR = "ended after 1 of 23 lines, with no CR: lines must end with CR LF";
  const Case cases[] = {
      {"CR LF", "5.0 \r\n6.0 \r\n7.0 \r\n", {5, 6, 7}, ended},
      {"CR only", "5.0 \r6.0 \r7.0 \r", {5, 6, 7}, ended},
      {"LF only: one line", "5.0 \n6.0 \n7.0 \n", {5, 1, 0}, noCR},
      {"LF only, no spaces", "5.0\n6.0\n7.0\n", {0, 1, 0}, noCR + "; line 1 skipped: no space after its value"},
      {"one line without any line end", "5.0 ", {5, 1, 0}, noCR},
      {"no last line end", "5.0 \r\n6.0 \r\n7.0 ", {5, 6, 7}, ended},
      {"empty line skips its entry", "5.0 \r\n\r\n7.0 \r\n", {5, 1, 7}, ended + "; line 2 skipped: it is empty"},
      {"missing space", "5.0\r\n6.0 \r\n7.0 \r\n", {0, 6, 7}, ended + "; line 1 skipped: no space after its value"},
      {"not a number", "5.0 \r\nsix \r\n7.0 \r\n", {5, 1, 7}, ended + "; line 2 skipped: its value is not a number"},
      {"empty token", " 5.0 \r\n6.0 \r\n7.0 \r\n", {0, 6, 7},
       ended + "; line 1 skipped: an extra space where its value should be"},
      {"line of 100 characters", line100 + "\r\n6.0 \r\n7.0 \r\n", {7, 6, 7}, ended},
      {"over-long line", longLine + " \r\n6.0 \r\n7.0 \r\n", {0, 6, 7},
       ended + "; line 1 skipped: it is longer than 100 characters"},
      {"over-long line that loads", "7.0 " + longLine + "\r\n6.0 \r\n7.0 \r\n", {7, 6, 7}, ended},
      {"over-long line, no number in front", "x " + longLine + "\r\n6.0 \r\n7.0 \r\n", {0, 6, 7},
       ended + "; line 1 skipped: its value is not a number"},
      {"empty file", "", {0, 1, 0}, "ended after 0 of 23 lines"},
      // A number that is not finite is skipped like one that is no number.
      {"nan", "5.0 \r\n6.0 \r\nnan \r\n", {5, 6, 0}, ended + "; line 3 skipped: its value is not a finite number"},
      {"inf", "inf \r\n6.0 \r\n7.0 \r\n", {0, 6, 7}, ended + "; line 1 skipped: its value is not a finite number"},
      {"-inf and nan", "5.0 \r\n-inf \r\nnan \r\n", {5, 1, 0},
       ended + "; 2 lines skipped, the first is line 2: its value is not a finite number"},
      // Out of the double range, the host's conversion finds no number.
      {"out of range", "5.0 \r\n1e999 \r\n7.0 \r\n", {5, 1, 7}, ended + "; line 2 skipped: its value is not a number"},
  };
  const BaseContainer defaults = *bc;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    *bc = defaults;
    hostlayer::hooks::Reset();
    LoadBytes(HIPHANDLE_LOAD_WALK, c.bytes);
    EXPECT_EQ(bc->GetFloat(HIPHANDLE_TIME_OFFSET), c.expected[0]);
    EXPECT_EQ(bc->GetFloat(HIPHANDLE_CYCLE_RATE), c.expected[1]);
    EXPECT_EQ(bc->GetFloat(HIPHANDLE_SPEED), c.expected[2]);
    EXPECT_EQ(Console(), std::vector<std::string>{PartLoad("walk", Path("in.txt"), c.problem)});
  }
}

// A whole pref file in which one line is damaged (a number that is not finite, or any other
// kind of damage): that line's parameter keeps its value, every other line loads, and the
// console names the line and what was wrong with it.
TEST_F(RigSettingsTest, SkippedPrefLinesKeepTheirParameterAndSayWhy) {
  SetDistinctValues();
  PressWithFile(rig, HIPHANDLE_SAVE_PREF, Path("a.pref"));
  const std::vector<std::string> saved = CrLfLines(ReadFile(Path("a.pref")));
  const std::string longNumber(120, '3');
  const struct {
    int line;
    std::string text;
    const char* why;
  } cases[] = {
      {1, "nan 2.0 3.0 ", "value 1 is not a finite number"},
      {16, "1.0 inf 3.0 ", "value 2 is not a finite number"},
      {85, "1.0 2.0 -inf ", "value 3 is not a finite number"},
      {22, "nan ", "its value is not a finite number"},
      {34, "-inf ", "its value is not a finite number"},
      {kPrefBoolLine, "nan ", "its value is not a finite number"},
      {2, "", "it is empty"},
      {3, "1.0 2.0 3.0", "no space after value 3"},
      {4, "1.0 2.0", "no space after value 2"},
      {5, "1.0 2.0 ", "it holds only 2 of 3 values"},
      {6, "1.0 ", "it holds only 1 of 3 values"},
      {7, "1.0  2.0 3.0 ", "an extra space where value 2 should be"},
      {8, " 1.0 2.0 3.0 ", "an extra space where value 1 should be"},
      {9, "1.0 two 3.0 ", "value 2 is not a number"},
      {11, "1.0 2.0 " + longNumber + " ", "it is longer than 100 characters"},
      {12, "1.0 x " + longNumber + " ", "value 2 is not a number"},
      {23, "7.0", "no space after its value"},
      {33, "seven ", "its value is not a number"},
      {33, " 7.0 ", "an extra space where its value should be"},
      {kPrefBoolLine, "1", "no space after its value"},
      {kPrefBoolLine, "", "it is empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    BaseObject* other = Add(rigtest::kRigType);
    BaseContainer* oc = other->GetDataInstance();
    const BaseContainer before = *oc;
    std::vector<std::string> lines = saved;
    lines[c.line - 1] = c.text;
    WriteFile(Path("b.pref"), Joined(lines));
    hostlayer::hooks::Reset();
    PressWithFile(other, HIPHANDLE_LOAD_PREF, Path("b.pref"));
    std::set<Int32> expected(std::begin(kPrefIds), std::end(kPrefIds));
    expected.erase(kPrefIds[c.line - 1]);
    EXPECT_EQ(ChangedIds(before, *oc), expected);
    EXPECT_EQ(Console(), std::vector<std::string>{PartLoad(
                             "pref", Path("b.pref"), "line " + std::to_string(c.line) + " skipped: " + c.why)});
  }
}

// A file whose lines end with LF alone, as other programs write them, reads as one line:
// the first entry takes its first numbers and nothing else changes. The console says the
// file has no CR and how lines must end.
TEST_F(RigSettingsTest, LfOnlyFilesLoadOneLineAndSayHowLinesMustEnd) {
  SetDistinctValues();
  PressWithFile(rig, HIPHANDLE_SAVE_PREF, Path("a.pref"));
  PressWithFile(rig, HIPHANDLE_SAVE_WALK, Path("a.walk"));
  const struct {
    Int32 button;
    const char* kind;
    std::string file;
    const char* problem;
  } cases[] = {
      {HIPHANDLE_LOAD_PREF, "pref", Path("a.pref"), "ended after 1 of 85 lines, with no CR: lines must end with CR LF"},
      {HIPHANDLE_LOAD_WALK, "walk", Path("a.walk"), "ended after 1 of 23 lines, with no CR: lines must end with CR LF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    std::string lf;
    for (const std::string& line : CrLfLines(ReadFile(c.file))) lf += line + "\n";
    BaseObject* other = Add(rigtest::kRigType);
    BaseContainer* oc = other->GetDataInstance();
    const BaseContainer before = *oc;
    WriteFile(Path("lf.txt"), lf);
    hostlayer::hooks::Reset();
    PressWithFile(other, c.button, Path("lf.txt"));
    const Int32 first = c.button == HIPHANDLE_LOAD_PREF ? kPrefIds[0] : kWalkIds[0];
    EXPECT_EQ(ChangedIds(before, *oc), std::set<Int32>{first});
    EXPECT_TRUE(rigtest::SameValue(oc->GetData(first), bc->GetData(first)));
    EXPECT_EQ(Console(), std::vector<std::string>{PartLoad(c.kind, Path("lf.txt"), c.problem)});
  }
}

// Loads read at most a line of 100 characters and its line end per entry, then stop and
// say so: an endless device, a file with no line end, a huge line after good ones. A pipe
// without a writer reads as an empty file.
TEST_F(RigSettingsTest, LoadsStopAtTheReadLimit) {
  std::vector<std::string> walk(5, "5.0 ");
  WriteFile(Path("huge.walk"), Joined(walk) + std::string(1 << 20, '7'));
  WriteFile(Path("endless.pref"), std::string(1 << 20, ' '));
  ASSERT_EQ(mkfifo(Path("pipe.walk").c_str(), 0600), 0);
  const struct {
    Int32 button;
    std::string path;
    const char* kind;
    const char* problem;
    std::set<Int32> changed;
  } cases[] = {
      {HIPHANDLE_LOAD_WALK, "/dev/zero", "walk",
       "too long for a walk file, stopped after 2346 bytes in line 1 of 23, with no CR: lines must end with CR LF", {}},
      {HIPHANDLE_LOAD_PREF, "/dev/zero", "pref",
       "too long for a pref file, stopped after 8670 bytes in line 1 of 85, with no CR: lines must end with CR LF", {}},
      {HIPHANDLE_LOAD_PREF, Path("endless.pref"), "pref",
       "too long for a pref file, stopped after 8670 bytes in line 1 of 85, with no CR: lines must end with CR LF", {}},
      // The first five walk Floats, and the stair step that line 5 feeds.
      {HIPHANDLE_LOAD_WALK, Path("huge.walk"), "walk", "too long for a walk file, stopped after 2346 bytes in line 6 of 23",
       {10499, 10498, 10497, 10538, 14000, HIPHANDLE_STAIR_STEP}},
      {HIPHANDLE_LOAD_WALK, Path("pipe.walk"), "walk", "ended after 0 of 23 lines", {}},
  };
  const BaseContainer defaults = *bc;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    *bc = defaults;
    hostlayer::hooks::Reset();
    PressWithFile(rig, c.button, c.path);
    EXPECT_EQ(ChangedIds(defaults, *bc), c.changed);
    EXPECT_EQ(Console(), std::vector<std::string>{PartLoad(c.kind, c.path, c.problem)});
  }
}

// A cancelled selector says nothing. A file in a folder that does not exist, a folder, a
// file that is not there and a place where no file can be made (the read-only /proc and
// /sys) change nothing, leave no file behind, and the console says why, naming the file.
TEST_F(RigSettingsTest, FailedSavesAndLoadsSayWhyAndChangeNothing) {
  SetDistinctValues();
  fs::create_directory(Path("f.pref"));
  fs::create_directory(Path("f.walk"));
  const BaseContainer before = *bc;
  for (Int32 button : {HIPHANDLE_SAVE_PREF, HIPHANDLE_SAVE_WALK, HIPHANDLE_LOAD_PREF, HIPHANDLE_LOAD_WALK}) {
    hostlayer::QueueFileCancel();
    PanelPressButton(rig, button);
  }
  EXPECT_TRUE(Console().empty());
  const struct {
    Int32 button;
    std::string path;  // as answered; a save adds its suffix
    std::string line;
  } cases[] = {
      {HIPHANDLE_SAVE_PREF, Path("missing/x.pref"), "Could not save pref settings to " + Path("missing/x.pref") + ": no such folder"},
      {HIPHANDLE_SAVE_WALK, Path("f.walk"), "Could not save walk settings to " + Path("f.walk") + ": it is a folder"},
      {HIPHANDLE_SAVE_WALK, "/proc/x", "Could not save walk settings to /proc/x.walk: the folder cannot be written"},
      {HIPHANDLE_SAVE_PREF, "/sys/x", "Could not save pref settings to /sys/x.pref: the folder cannot be written"},
      {HIPHANDLE_LOAD_PREF, Path("f.pref"), "Could not load pref settings from " + Path("f.pref") + ": it is a folder"},
      {HIPHANDLE_LOAD_WALK, Path("missing/x.walk"), "Could not load walk settings from " + Path("missing/x.walk") + ": no such folder"},
      {HIPHANDLE_LOAD_WALK, Path("x.walk"), "Could not load walk settings from " + Path("x.walk") + ": no such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    hostlayer::hooks::Reset();
    PressWithFile(rig, c.button, c.path);
    EXPECT_EQ(Console(), std::vector<std::string>{c.line});
  }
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
  EXPECT_EQ(Console(), (std::vector<std::string>{"Could not save pref settings: out of memory",
                                                 "Could not load walk settings: out of memory"}));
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
  EXPECT_EQ(Console(), std::vector<std::string>{"Could not save walk settings to " + Path("a.walk") + ": writing failed"});

  hostlayer::hooks::FailWritesAfter(-1);
  PressWithFile(rig, HIPHANDLE_SAVE_WALK, Path("a.walk"));
  EXPECT_EQ(CrLfLines(ReadFile(Path("a.walk")))[2], "2.5 ");
  EXPECT_EQ(Console().size(), 1u);
}

// The temporary file of a save never takes the name of a file or folder already there.
TEST_F(RigSettingsTest, SaveLeavesOtherFilesBesideTheTargetAlone) {
  WriteFile(Path("a.walk.tmp"), "mine");
  fs::create_directory(Path("a.walk.tmp1"));
  PressWithFile(rig, HIPHANDLE_SAVE_WALK, Path("a.walk"));
  EXPECT_EQ(CrLfLines(ReadFile(Path("a.walk"))).size(), 23u);
  EXPECT_EQ(ReadFile(Path("a.walk.tmp")), "mine");
  EXPECT_TRUE(fs::is_empty(Path("a.walk.tmp1")));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
  EXPECT_TRUE(Console().empty());
}

}  // namespace
