// Staircases steering characters that really walk: the suite loaded, characters built as an
// artist builds them, frames run as the host runs them. A lift lets every rider off at the
// level it rode to; stairs whose step count is NaN keep their climbers' positions finite.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "crowd.h"
#include "finite_check.h"
#include "motionlists.h"
#include "ohiphandle.h"
#include "oqivstaircase.h"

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

// The staircase is never drawn, so it steps by the step size its Init stores (25 deep): the
// climb may start only in a gait window within 37.5 of the edge, and mostly starts on the
// flight, after the step target was armed in front of it.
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
  sc->SetFloat(STAIRCASE_STEP_COUNT, std::numeric_limits<Float>::quiet_NaN());
  BaseContainer& climber = Walker(Vector(0, 0, -300), true);
  c.Schedule();
  Float highest = 0;
  for (Int32 f = 0; f < 400; ++f) {
    c.Frame(f);
    hostlayer::Viewport vp;  // the drawing stores the step size the evaluation reads
    vp.DrawDocument(c.doc);
    ASSERT_EQ(crowd::NonFiniteInDocument(c.doc, stair), "") << "frame " << f;
    highest = std::max(highest, climber.GetMatrix(HIPHANDLE_BASE_MATRIX).off.y);
  }
  EXPECT_GT(highest, 0.0) << "the rig climbed";
}

}  // namespace
