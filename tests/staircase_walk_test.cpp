// Staircases steering characters that really walk: the suite loaded, characters built as an
// artist builds them, frames run as the host runs them. Every climb ends on the level it
// walked onto, drawn or not; a lift lets every rider off at the level it rode to; a staircase
// parameter that is not finite for a while leaves no lasting NaN.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "crowd.h"
#include "finite.h"
#include "finite_check.h"
#include "motionlists.h"
#include "ohiphandle.h"
#include "oqivstaircase.h"
#include "script.h"
#include "test_folder.h"

namespace {

constexpr Int32 kStaircaseType = 1036939;
// The default staircase at the origin: the run from z = 0 to z = 600, the upper level at 300.
constexpr Float kRun = 600, kRise = 300;

class StaircaseWalkTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(crowd::LoadSuite(&error)) << error;
    stair = BaseObject::Alloc(kStaircaseType);
    ASSERT_NE(stair, nullptr);
    c.doc->InsertObject(stair, nullptr, nullptr);
    sc = stair->GetDataInstance();
  }

  // A character standing at `at`, walking toward +z or -z at speed 1, appended to the
  // staircase's rig list.
  BaseContainer& Walker(const Vector& at, bool towardPlusZ) {
    BaseObject* rig = crowd::BuildCharacter(c.doc, at, 1.0).rig;
    EXPECT_NE(rig, nullptr);
    const Float z = towardPlusZ ? -1.0 : 1.0;  // the rig walks along -z of its frame
    rig->SetMg(Matrix(at, Vector(z, 0, 0), Vector(0, 1, 0), Vector(0, 0, z)));
    if (!sc->GetCustomDataType(MOTION_RIG_LIST, CUSTOMDATATYPE_INEXCLUDE_LIST))
      sc->SetData(MOTION_RIG_LIST, GeData(CUSTOMDATATYPE_INEXCLUDE_LIST, DEFAULTVALUE));
    static_cast<InExcludeData*>(sc->GetCustomDataTypeWritable(MOTION_RIG_LIST, CUSTOMDATATYPE_INEXCLUDE_LIST))
        ->InsertObject(rig);
    return *rig->GetDataInstance();
  }

  crowd::Crowd c;
  BaseObject* stair = nullptr;
  BaseContainer* sc = nullptr;
};

// One ride: the lift stands at the level of the rider's entry until frame 300, then at the
// other one. With `second`, another rider, listed first, comes to wait for the lift at the
// level the first one rides to and finds it standing there when the ride ends.
struct Ride {
  const char* name;
  bool through, up, second;
};
constexpr Ride kRides[] = {
    {"Up", false, true, false},
    {"Down", false, false, false},
    {"UpWithARiderWaitingAtTheTop", false, true, true},
    {"DownWithARiderWaitingAtTheBottom", false, false, true},
    {"ThroughUp", true, true, false},
    {"ThroughDown", true, false, false},
    {"ThroughUpWithARiderWaitingAtTheFarSide", true, true, true},
    {"ThroughDownWithARiderWaitingAtTheNearSide", true, false, true},
};

void PrintTo(const Ride& ride, std::ostream* os) { *os << ride.name; }

constexpr Int32 kSwitchFrame = 300;
constexpr Int32 kFewSeconds = 3;  // riders take about 1.6 s to walk out

class LiftRideTest : public StaircaseWalkTest, public testing::WithParamInterface<Ride> {};

TEST_P(LiftRideTest, TheRiderLeavesAtTheLevelItRodeTo) {
  const Ride& ride = GetParam();
  sc->SetInt32(STAIRCASE_MODE, 2);
  sc->SetBool(STAIRCASE_LIFT_OPTION, ride.through);
  sc->SetFloat(STAIRCASE_LIFT_TARGET, ride.up ? 0.0 : 1.0);
  // A through lift is entered and left at the upper level on the far side.
  const bool farEntry = ride.through && !ride.up, farExit = ride.through && ride.up;
  const Vector far(0, kRise, kRun + 450);
  auto nearAt = [](bool upper) { return Vector(0, upper ? kRise : 0.0, -450); };
  if (ride.second) Walker(farExit ? far : nearAt(ride.up), !farExit);
  BaseContainer& rider = Walker(farEntry ? far : nearAt(!ride.up), !farEntry);
  c.Schedule();
  Int32 f = 0;
  for (; f < kSwitchFrame; ++f) c.Frame(f);
  const Vector boarded = rider.GetMatrix(HIPHANDLE_BASE_MATRIX).off;
  ASSERT_TRUE(0.0 < boarded.z && boarded.z < kRun) << "the rider is in the shaft: " << boarded.z;
  ASSERT_LT(rider.GetFloat(HIPHANDLE_SPEED_OVERRIDE), 0.1) << "the rider has stopped";

  sc->SetFloat(STAIRCASE_LIFT_TARGET, ride.up ? 1.0 : 0.0);
  auto out = [&] {
    const Float z = rider.GetMatrix(HIPHANDLE_BASE_MATRIX).off.z;
    return farExit ? z > kRun : z < 0.0;
  };
  const Int32 fps = c.doc->GetFps();
  for (; f < kSwitchFrame + kFewSeconds * fps && !out(); ++f) c.Frame(f);
  EXPECT_TRUE(out()) << "still in the shaft at z " << rider.GetMatrix(HIPHANDLE_BASE_MATRIX).off.z;
  for (const Int32 end = f + fps; f < end; ++f) c.Frame(f);
  EXPECT_TRUE(out()) << "back in the shaft";
  EXPECT_EQ(rider.GetMatrix(HIPHANDLE_BASE_MATRIX).off.y, ride.up ? kRise : 0.0);
  EXPECT_FALSE(rider.GetBool(HIPHANDLE_ON_LIFT));
}

INSTANTIATE_TEST_SUITE_P(Rides, LiftRideTest, testing::ValuesIn(kRides),
                         [](const testing::TestParamInfo<Ride>& info) { return std::string(info.param.name); });

// One climb over the default staircase, up from the foot or down from the head, from a start
// `out` before the entry line: the start decides the gait phase in which the rig nears the
// edge, and so whether its climb starts in front of the flight or only on it.
struct Climb {
  const char* name;
  bool up;
  Float out;
};
constexpr Climb kClimbs[] = {
    {"Up", true, 1200},
    {"UpInAnotherPhase", true, 1210},
    {"Down", false, 1200},
    {"DownInAnotherPhase", false, 1210},
};

void PrintTo(const Climb& climb, std::ostream* os) { *os << climb.name; }

class ClimbTest : public StaircaseWalkTest, public testing::WithParamInterface<Climb> {
 protected:
  // The distance the rig's base covers per frame over the next three whole gait cycles of
  // its walk at speed 1 (50 frames, the phase advancing 0.06 a frame).
  Float Pace(const BaseContainer& rig, Int32& f) {
    constexpr Int32 kFrames = 50;
    const Vector from = rig.GetMatrix(HIPHANDLE_BASE_MATRIX).off;
    const Float cycle = rig.GetFloat(HIPHANDLE_CYCLE_POSITION);
    for (const Int32 end = f + kFrames; f < end; ++f) c.Frame(f);
    EXPECT_NEAR(rig.GetFloat(HIPHANDLE_CYCLE_POSITION) - cycle, 3.0, 1e-9) << "whole cycles";
    return Len(rig.GetMatrix(HIPHANDLE_BASE_MATRIX).off - from) / kFrames;
  }
};

// The staircase is never drawn; it steps by its own step size all the same (60 deep): the
// climb may start only in a gait window within one and a half steps (90) of the edge, after
// the step target was armed in front of it.
TEST_P(ClimbTest, AfterTheClimbTheRigWalksAtItsOwnPaceAgain) {
  const bool up = GetParam().up;
  const Float out = GetParam().out;  // far enough that the pace before is taken before the zone
  constexpr Float kApproach = 500;
  BaseContainer& rig = Walker(up ? Vector(0, 0, -out) : Vector(0, kRise, kRun + out), up);
  c.Schedule();
  Int32 f = 0;
  c.Frame(f++);  // the rig's reset at time 0
  const Float before = Pace(rig, f);
  auto beyond = [&] {
    const Float z = rig.GetMatrix(HIPHANDLE_BASE_MATRIX).off.z;
    return up ? z > kRun + kApproach : z < -kApproach;
  };
  ASSERT_FALSE(beyond());
  for (; f < 1000 && !beyond(); ++f) c.Frame(f);
  ASSERT_TRUE(beyond()) << "still on the staircase at frame " << f;
  const Float y = rig.GetMatrix(HIPHANDLE_BASE_MATRIX).off.y;
  EXPECT_TRUE(up ? y > 0.5 * kRise : y < 0.5 * kRise) << "the rig climbed: " << y;
  for (const Int32 end = f + 250; f < end; ++f) c.Frame(f);
  EXPECT_NEAR(Pace(rig, f), before, 0.01 * before);
  EXPECT_FALSE(rig.GetBool(HIPHANDLE_STEP_TARGET_ON));
}

INSTANTIATE_TEST_SUITE_P(Climbs, ClimbTest, testing::ValuesIn(kClimbs),
                         [](const testing::TestParamInfo<Climb>& info) { return std::string(info.param.name); });

TEST_F(StaircaseWalkTest, StairsWithANaNStepCountKeepTheirClimbersPositionsFinite) {
  sc->SetFloat(STAIRCASE_STEP_COUNT, kNaN);
  BaseContainer& climber = Walker(Vector(0, 0, -300), true);
  c.Schedule();
  Float highest = 0;
  for (Int32 f = 0; f < 400; ++f) {
    c.Frame(f);
    hostlayer::Viewport vp;  // drawn too: the step size the drawing stores stays finite
    vp.DrawDocument(c.doc);
    ASSERT_EQ(crowd::NonFiniteInDocument(c.doc, stair), "") << "frame " << f;
    highest = std::max(highest, climber.GetMatrix(HIPHANDLE_BASE_MATRIX).off.y);
  }
  EXPECT_GT(highest, 0.0) << "the rig climbed";
}

// A staircase parameter that is not finite for five frames while the rig is at `from` along
// the run, then sound again: 100 frames later the rig and everything else is finite.
struct Spoil {
  const char* name;
  Int32 mode;
  Int32 id;
  Float value;
  Float from;
};
const Spoil kSpoils[] = {
    {"StairsWidthInTheApproach", 0, STAIRCASE_WIDTH, kNaN, -400},
    {"StairsLaneInTheApproach", 0, STAIRCASE_LANE, kInfinity, -100},
    {"MovingStaircaseLandingOnTheIncline", 1, STAIRCASE_LANDING, kNaN, 150},
    {"LiftLevelInTheShaft", 2, STAIRCASE_LIFT_TARGET, kNaN, 100},
};

void PrintTo(const Spoil& spoil, std::ostream* os) { *os << spoil.name; }

class SpoiledParameterTest : public StaircaseWalkTest, public testing::WithParamInterface<Spoil> {};

TEST_P(SpoiledParameterTest, TheRigIsFiniteAgainOnceTheParameterIs) {
  const Spoil& spoil = GetParam();
  sc->SetInt32(STAIRCASE_MODE, spoil.mode);
  BaseContainer& rig = Walker(Vector(0, 0, -450), true);
  c.Schedule();
  Int32 f = 0;
  for (; f < 400 && rig.GetMatrix(HIPHANDLE_BASE_MATRIX).off.z < spoil.from; ++f) c.Frame(f);
  ASSERT_LT(f, 400) << "the rig never got there";
  const Float sound = sc->GetFloat(spoil.id);
  sc->SetFloat(spoil.id, spoil.value);
  for (const Int32 end = f + 5; f < end; ++f) c.Frame(f);
  sc->SetFloat(spoil.id, sound);
  for (const Int32 end = f + 100; f < end; ++f) c.Frame(f);
  EXPECT_EQ(crowd::NonFiniteInDocument(c.doc), "");
}

INSTANTIATE_TEST_SUITE_P(Spoils, SpoiledParameterTest, testing::ValuesIn(kSpoils),
                         [](const testing::TestParamInfo<Spoil>& info) { return std::string(info.param.name); });

// A climb set up in a scene script as an artist sets it up: a rig made and bound with its
// buttons walks at 0.5 from the origin toward -z; a default staircase lies `out` ahead, its
// foot toward the rig (up) or its head, with the rig on its upper level (down). The start
// decides the gait phase in which the rig reaches the flight and where its climb settles.
struct Start {
  const char* name;
  bool up;
  Float out;
};
constexpr Start kStarts[] = {
    {"UpFrom400", true, 400},  // the flight's own steps (60 x 27.3), not the 25 x 20 Init stores
    {"UpFrom300", true, 300},  // the climb settles on the flight, short of the head line
    {"UpFrom295", true, 295},
    {"UpFrom183", true, 183},  // from inside the approach: the climb ends below the level...
    {"UpFrom187", true, 187},  // ... or above it
    {"UpFrom350", true, 350},  // the climb settles beyond the flight, outside the windows
    {"UpFrom514", true, 514},  // from beyond the approach
    {"DownFrom300", false, 300},
    {"DownFrom183", false, 183},
    {"DownFrom244", false, 244},
    {"DownFrom350", false, 350},
    {"DownFrom460", false, 460},
};

void PrintTo(const Start& start, std::ostream* os) { *os << start.name; }

class SceneClimbTest : public testing::Test {
 protected:
  static constexpr Int32 kFrames = 480;

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(crowd::LoadSuite(&error)) << error;
  }
  // The rig's walking frame after each frame; `edits` come after the staircase is set up and
  // before the first frame.
  std::vector<Matrix> Walk(const Start& start, const std::vector<std::string>& edits) {
    crowd::Crowd c;
    const std::filesystem::path out = FreshTestFolder("qiv_scene_climb");
    std::ostringstream notes;
    qivhost::Script script(c.doc, out.string(), notes);
    std::ostringstream stairs;
    if (start.up)
      stairs << "matrix Stairs 0,0," << -start.out << ",-1,0,0,0,1,0,0,0,-1";
    else
      stairs << "matrix Stairs 0,-300," << -start.out - kRun << ",1,0,0,0,1,0,0,0,1";
    std::vector<std::string> lines = {"fps 25",
                                      "object Rig QIV_Rig",
                                      "press Rig HIPHANDLE_SETUP",
                                      "press Rig HIPHANDLE_CREATE_CONTROLLERS",
                                      "press Rig HIPHANDLE_BIND",
                                      "set Rig HIPHANDLE_MODE 3",
                                      "object Stairs Staircase",
                                      stairs.str(),
                                      "set Stairs MOTION_RIG_LIST [@Rig]",
                                      "set Rig HIPHANDLE_SPEED 0.5"};
    lines.insert(lines.end(), edits.begin(), edits.end());
    for (Int32 f = 0; f <= kFrames; ++f) lines.push_back("run " + std::to_string(f) + " " + std::to_string(f));
    std::vector<Matrix> path;
    int number = 0;
    for (const std::string& line : lines) {
      EXPECT_TRUE(script.RunLine(line, ++number)) << script.Error();
      if (line.rfind("run ", 0) == 0)
        path.push_back(script.Names().FindObject("Rig")->GetDataInstance()->GetMatrix(HIPHANDLE_BASE_MATRIX));
    }
    EXPECT_EQ(notes.str(), "");
    std::filesystem::remove_all(out);
    return path;
  }
};

class StairStartTest : public SceneClimbTest, public testing::WithParamInterface<Start> {};

// Drawn or never drawn, the rig climbs the same way and ends exactly on the level it walked
// onto, wherever its climb settled.
TEST_P(StairStartTest, NeverDrawnClimbsAsDrawnAndEndsOnTheLevel) {
  const Start& start = GetParam();
  const std::vector<Matrix> drawn = Walk(start, {"draw stairs.svg"});
  const std::vector<Matrix> never = Walk(start, {});
  ASSERT_EQ(never.size(), drawn.size());
  for (size_t f = 0; f < drawn.size(); ++f) ASSERT_EQ(never[f], drawn[f]) << "frame " << f;
  const Vector end = drawn.back().off;
  EXPECT_LT(end.z, -(start.out + kRun + 500.0)) << "the rig has walked past the staircase's far zone";
  EXPECT_EQ(end.y, start.up ? kRise : -kRise);
  // It climbs from one level to the other, never more than half a step beyond either.
  const auto byHeight = [](const Matrix& a, const Matrix& b) { return a.off.y < b.off.y; };
  const auto [lowest, highest] = std::minmax_element(drawn.begin(), drawn.end(), byHeight);
  EXPECT_LT(highest->off.y, (start.up ? kRise : 0.0) + 0.5 * kRise / 11) << "frame " << highest - drawn.begin();
  EXPECT_GT(lowest->off.y, (start.up ? 0.0 : -kRise) - 0.5 * kRise / 11) << "frame " << lowest - drawn.begin();
}

INSTANTIATE_TEST_SUITE_P(Starts, StairStartTest, testing::ValuesIn(kStarts),
                         [](const testing::TestParamInfo<Start>& info) { return std::string(info.param.name); });

// A height edited after the drawing counts at once: the rig climbs to the new upper level as
// if the staircase had been drawn again.
TEST_F(SceneClimbTest, AnEditedHeightCountsWithoutAnotherDraw) {
  const Start start{"UpFrom400", true, 400};
  const std::vector<Matrix> edited = Walk(start, {"draw stairs.svg", "set Stairs STAIRCASE_HEIGHT 200"});
  const std::vector<Matrix> redrawn = Walk(start, {"set Stairs STAIRCASE_HEIGHT 200", "draw stairs.svg"});
  EXPECT_EQ(edited, redrawn);
  EXPECT_EQ(edited.back().off.y, 200.0);
}

}  // namespace
