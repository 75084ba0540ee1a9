// Motion objects steering characters that really walk, standing off the level of the
// characters' ground (raised, lowered, turned about x, and the curve about z) or given a
// parameter that is not finite for a few frames: the characters stay upright, level and at
// their height (the staircase's own climb aside), and nothing non-finite stays behind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "crowd.h"
#include "finite.h"
#include "finite_check.h"
#include "motionlists.h"
#include "ohiphandle.h"
#include "oqivcurve.h"
#include "oqivmagnet.h"
#include "oqivreflector.h"
#include "oqivstaircase.h"

namespace {

constexpr Int32 kStaircase = 1036939, kCurve = 1036887, kMagnet = 1036933, kReflector = 1036934;
const Float kC = std::cos(PI / 18), kS = std::sin(PI / 18);  // 10 degrees

// The axes of the world turned 10 degrees about x either way, and about z.
const Matrix kPitchedUp(Vector(), {1, 0, 0}, {0, kC, kS}, {0, -kS, kC});
const Matrix kPitchedDown(Vector(), {1, 0, 0}, {0, kC, -kS}, {0, kS, kC});
const Matrix kRolled(Vector(), {kC, kS, 0}, {-kS, kC, 0}, {0, 0, 1});

Matrix Raised(Float y) { return Matrix(Vector(0, y, 0), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}); }

// A walking frame at `at` that walks toward +z (`plusZ`) or toward -z.
Matrix Walking(const Vector& at, bool plusZ) {
  const Float s = plusZ ? -1.0 : 1.0;  // the rig walks along -z of its frame
  return Matrix(at, {s, 0, 0}, {0, 1, 0}, {0, 0, s});
}

class GroundTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(crowd::LoadSuite(&error)) << error;
  }
  // One character standing in `start`, walking at half speed, and one motion object of
  // `type` at `placement` that lists it.
  BaseContainer& Scene(Int32 type, const Matrix& placement, const Matrix& start) {
    rig = crowd::BuildCharacter(c.doc, start.off, 0.5).rig;
    EXPECT_NE(rig, nullptr);
    rig->SetMg(start);
    object = BaseObject::Alloc(type);
    EXPECT_NE(object, nullptr);
    c.doc->InsertObject(object, nullptr, nullptr);
    object->SetMg(placement);
    BaseContainer* bc = object->GetDataInstance();
    bc->SetData(MOTION_RIG_LIST, GeData(CUSTOMDATATYPE_INEXCLUDE_LIST, DEFAULTVALUE));
    static_cast<InExcludeData*>(bc->GetCustomDataTypeWritable(MOTION_RIG_LIST, CUSTOMDATATYPE_INEXCLUDE_LIST))
        ->InsertObject(rig);
    c.Schedule();
    return *rig->GetDataInstance();
  }
  Matrix Base() const { return rig->GetDataInstance()->GetMatrix(HIPHANDLE_BASE_MATRIX); }

  crowd::Crowd c;
  BaseObject* rig = nullptr;
  BaseObject* object = nullptr;
};

// The magnet that aims at its floor, 40 below the character's ground: after 60 frames the
// character stood upside down 204 below it.
TEST_F(GroundTest, AMagnetBelowTheGroundLeavesTheCharacterUpright) {
  Scene(kMagnet, Raised(-40), Walking(Vector(), false));
  for (Int32 f = 0; f <= 60; ++f) c.Frame(f);
  const Matrix m = Base();
  EXPECT_EQ(m.v2, Vector(0, 1, 0));
  EXPECT_EQ(m.off.y, 0.0);
  EXPECT_LT(m.off.z, -100.0) << "walked on along -z";
  EXPECT_GT(rig->GetDataInstance()->GetVector(HIPHANDLE_POSE_HIP_POINT).y, 50.0);
}

struct Placement {
  const char* name;
  Int32 type;
  Matrix placement;
  Matrix start;
  Int32 frames;
};

void PrintTo(const Placement& p, std::ostream* os) { *os << p.name; }

// Each object takes the character into its zone: the funnel from its far end, the box at
// its face, the arc from its start, the stairs from the foot.
const Matrix kIntoFunnel = Walking(Vector(100, 0, -450), true);
const Matrix kAtTheFace = Walking(Vector(20, 0, 400), false);
const Matrix kIntoTheArc = Walking(Vector(0, 0, -100), true);
const Matrix kToTheFoot = Walking(Vector(0, 0, -450), true);
const Placement kPlacements[] = {
    {"MagnetRaised", kMagnet, Raised(40), kIntoFunnel, 150},
    {"MagnetLowered", kMagnet, Raised(-40), kIntoFunnel, 150},
    {"MagnetLoweredByOne", kMagnet, Raised(-1), kIntoFunnel, 150},
    {"MagnetTurnedUp", kMagnet, kPitchedUp, kIntoFunnel, 150},
    {"MagnetTurnedDown", kMagnet, kPitchedDown, kIntoFunnel, 150},
    {"ReflectorRaised", kReflector, Raised(40), kAtTheFace, 150},
    {"ReflectorLowered", kReflector, Raised(-40), kAtTheFace, 150},
    {"ReflectorTurnedUp", kReflector, kPitchedUp, kAtTheFace, 150},
    {"ReflectorTurnedDown", kReflector, kPitchedDown, kAtTheFace, 150},
    {"CurveRaised", kCurve, Raised(40), kIntoTheArc, 150},
    {"CurveLowered", kCurve, Raised(-40), kIntoTheArc, 150},
    {"CurveTurnedUp", kCurve, kPitchedUp, kIntoTheArc, 150},
    {"CurveTurnedAboutZ", kCurve, kRolled, kIntoTheArc, 150},
    {"StaircaseRaised", kStaircase, Raised(40), kToTheFoot, 400},
    {"StaircaseLowered", kStaircase, Raised(-40), kToTheFoot, 400},
    {"StaircaseTurnedUp", kStaircase, kPitchedUp, kToTheFoot, 400},
    {"StaircaseTurnedDown", kStaircase, kPitchedDown, kToTheFoot, 400},
};

class OffLevelTest : public GroundTest, public testing::WithParamInterface<Placement> {};

// Every frame the character stands upright with a level heading; but for the staircase,
// which climbs it and blends it onto its levels, it keeps its height. The object did steer.
TEST_P(OffLevelTest, TheCharacterIsTurnedOnlyAboutItsUpAxis) {
  const Placement& p = GetParam();
  Scene(p.type, p.placement, p.start);
  bool turned = false;
  for (Int32 f = 0; f < p.frames; ++f) {
    c.Frame(f);
    const Matrix m = Base();
    ASSERT_EQ(m.v2, Vector(0, 1, 0)) << "frame " << f;
    ASSERT_EQ(m.v1.y, 0.0) << "frame " << f;
    ASSERT_EQ(m.v3.y, 0.0) << "frame " << f;
    if (p.type != kStaircase) {
      ASSERT_EQ(m.off.y, 0.0) << "frame " << f;
    }
    turned = turned || m.v3 != p.start.v3;
  }
  EXPECT_TRUE(turned);
  if (p.type == kStaircase) {
    EXPECT_GT(Base().off.y, 200.0) << "the character climbed";
  }
}

INSTANTIATE_TEST_SUITE_P(Placements, OffLevelTest, testing::ValuesIn(kPlacements),
                         [](const testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

struct Poison {
  const char* name;
  Int32 type;
  Int32 param;
  Matrix start;
  Float value = kNaN;
  bool throughPanel = false;  // set, and set back, as the artist sets it: the object hears of it
};

void PrintTo(const Poison& p, std::ostream* os) { *os << p.name; }

const Poison kPoisons[] = {
    {"MagnetLength", kMagnet, MAGNET_LENGTH, kIntoFunnel},
    {"MagnetStrength", kMagnet, MAGNET_STRENGTH, kIntoFunnel},
    {"ReflectorDepth", kReflector, REFLECTOR_DEPTH, kAtTheFace},
    {"ReflectorSoftness", kReflector, REFLECTOR_SOFTNESS, kAtTheFace},
    {"CurveRadius", kCurve, CURVE_RADIUS, kIntoTheArc},
    {"CurveBandWidth", kCurve, CURVE_BAND_WIDTH, kIntoTheArc},
    {"CurveAngle", kCurve, CURVE_ANGLE, kIntoTheArc},
    {"CurveStrength", kCurve, CURVE_STRENGTH, kIntoTheArc},
    // The curve keeps its radius at least half its band width when either is set in the panel.
    {"CurveRadiusMinusInfinityThroughThePanel", kCurve, CURVE_RADIUS, kIntoTheArc, -kInfinity, true},
    {"CurveBandWidthInfinityThroughThePanel", kCurve, CURVE_BAND_WIDTH, kIntoTheArc, kInfinity, true},
    {"StaircaseWidth", kStaircase, STAIRCASE_WIDTH, kToTheFoot},
    {"StaircaseLane", kStaircase, STAIRCASE_LANE, kToTheFoot},
};

class PoisonedObjectTest : public GroundTest, public testing::WithParamInterface<Poison> {};

// The parameter is NaN (or infinite) for five frames while the character is in the zone: the
// character never takes a non-finite value, and once the parameter is finite again no object
// holds one. Set through the panel, and so heard by the object, it changed no other
// parameter of the object.
TEST_P(PoisonedObjectTest, ANaNParameterForFiveFramesLeavesEveryObjectFinite) {
  const Poison& p = GetParam();
  Scene(p.type, Matrix(), p.start);
  BaseContainer* bc = object->GetDataInstance();
  const BaseContainer before = *bc;
  const Float value = bc->GetFloat(p.param);
  auto set = [&](Float v) {
    if (p.throughPanel) {
      ASSERT_EQ(hostlayer::PanelSetParameter(object, p.param, GeData(v)), hostlayer::PanelResult::Done);
    } else {
      bc->SetFloat(p.param, v);
    }
  };
  for (Int32 f = 0; f < 100; ++f) {
    if (f == 30) set(p.value);
    if (f == 35) set(value);
    c.Frame(f);
    ASSERT_EQ(crowd::NonFiniteInDocument(c.doc, object), "") << "frame " << f;
  }
  EXPECT_EQ(crowd::NonFiniteInDocument(c.doc), "");
  for (Int32 i = 0; p.throughPanel && i < before.GetCount(); ++i) {
    if (before.GetIndexData(i).GetType() == DA_REAL) {
      EXPECT_EQ(bc->GetFloat(before.GetIndexId(i)), before.GetIndexData(i).GetFloat()) << before.GetIndexId(i);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Parameters, PoisonedObjectTest, testing::ValuesIn(kPoisons),
                         [](const testing::TestParamInfo<Poison>& info) { return std::string(info.param.name); });

// The reproduction: the magnet's length NaN for 5 frames, then 500 frames more.
TEST_F(GroundTest, AMagnetWhoseLengthWasNaNForFiveFramesLeavesEveryObjectFinite) {
  Scene(kMagnet, Matrix(), Walking(Vector(), false));
  BaseContainer* bc = object->GetDataInstance();
  bc->SetFloat(MAGNET_LENGTH, kNaN);
  for (Int32 f = 0; f <= 4; ++f) c.Frame(f);
  bc->SetFloat(MAGNET_LENGTH, 500.0);
  for (Int32 f = 5; f <= 504; ++f) c.Frame(f);
  EXPECT_EQ(crowd::NonFiniteInDocument(c.doc), "");
  EXPECT_LT(Base().off.z, -500.0) << "walked on";
}

}  // namespace
