// The curve: its parameters, the coupling of radius and width, its outline and how it turns
// the rigs in its band along the arc, from its own list and from a lent one.
#include <cmath>

#include "finite.h"
#include "motion_object_fixture.h"
#include "oqivcurve.h"
#include "oqivmagnet.h"

namespace {

using namespace motiontest;
using iktest::ExpectVectorNear;

constexpr Int32 kCurveType = 1036887;
constexpr Int32 kMagnetType = 1036933;

class CurveTest : public MotionObjectTest {
 protected:
  void SetUp() override {
    SetUpObject(kCurveType, "QIV_Curve");
    Load(kMagnetType, "QIV_Magnet");
  }
};

// The x axis of an upright frame whose heading axis is z.
Vector XAxis(const Vector& z) { return Normalize(Cross(Vector(0, 1, 0), z)); }

TEST_F(CurveTest, RegistersWithItsDefaultsAndNoRigList) {
  const Default defaults[] = {
      {CURVE_ENABLED, DA_BOOL, 1, {}},   {CURVE_ANGLE, DA_REAL, 1.5707963267948966, {}},
      {CURVE_STRENGTH, DA_REAL, 1, {}},  {CURVE_RADIUS, DA_REAL, 400, {}},
      {CURVE_BAND_WIDTH, DA_REAL, 500, {}}, {CURVE_HEIGHT, DA_REAL, 250, {}},
      {CURVE_LATERAL, DA_REAL, 1, {}},   {MOTION_SHARED_LIST, DA_ALIASLINK, 0, {}}};
  ExpectRegisteredWithDefaults("Curve", "Oqivcurve", 9, defaults);
}

TEST_F(CurveTest, SettingRadiusOrWidthKeepsTheRadiusAtLeastHalfTheWidth) {
  struct Case {
    const char* what;
    Int32 id;
    Float value;
    Float radius, width;  // afterwards
  };
  const Case cases[] = {
      {"a radius below half the width halves the width to half the radius", CURVE_RADIUS, 200, 200, 100},
      {"a width above twice the radius widens the radius to half the width", CURVE_BAND_WIDTH, 1000, 500, 1000},
      {"a radius of at least half the width changes nothing", CURVE_RADIUS, 300, 300, 500},
      {"a width of at most twice the radius changes nothing", CURVE_BAND_WIDTH, 800, 400, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bc->SetFloat(CURVE_RADIUS, 400);
    bc->SetFloat(CURVE_BAND_WIDTH, 500);
    EXPECT_EQ(hostlayer::PanelSetParameter(object, c.id, GeData(c.value)), hostlayer::PanelResult::Done);
    EXPECT_EQ(bc->GetFloat(CURVE_RADIUS), c.radius);
    EXPECT_EQ(bc->GetFloat(CURVE_BAND_WIDTH), c.width);
  }
  // Another parameter set through the panel, or a write by a plug-in, couples nothing.
  bc->SetFloat(CURVE_BAND_WIDTH, 2000);
  hostlayer::PanelSetParameter(object, CURVE_HEIGHT, GeData(100.0));
  EXPECT_EQ(bc->GetFloat(CURVE_RADIUS), 400);
  EXPECT_EQ(bc->GetFloat(CURVE_BAND_WIDTH), 2000);
}

// A value that is not finite, set through the panel and then set back to a finite one: while
// it is set, the other field keeps its value, the curve steers no rig and draws nothing that
// is not finite; set back, the curve's parameters, its steering and its outline are those of
// a curve that was only ever given the value set back.
TEST_F(CurveTest, ANonFiniteValueSetAndSetBackLeavesNoTrace) {
  const struct {
    const char* what;
    Int32 id;
    Float hostile, back;
  } cases[] = {
      {"radius -inf, then 400", CURVE_RADIUS, -kInfinity, 400},
      {"radius inf, then 400", CURVE_RADIUS, kInfinity, 400},
      {"radius NaN, then 200: the width follows", CURVE_RADIUS, kNaN, 200},
      {"width inf, then 500", CURVE_BAND_WIDTH, kInfinity, 500},
      {"width -inf, then 1000: the radius follows", CURVE_BAND_WIDTH, -kInfinity, 1000},
      {"width NaN, then 300", CURVE_BAND_WIDTH, kNaN, 300},
      {"sweep NaN, then a quarter turn", CURVE_ANGLE, kNaN, PI / 2},
      {"sweep -inf, then a negative quarter turn", CURVE_ANGLE, -kInfinity, -PI / 2},
      {"height inf, then 250", CURVE_HEIGHT, kInfinity, 250},
      {"strength NaN, then 0", CURVE_STRENGTH, kNaN, 0},
      {"lateral scale inf, then 1", CURVE_LATERAL, kInfinity, 1},
  };
  const Vector at(0, 0, 10);
  const Int32 params[] = {CURVE_RADIUS, CURVE_BAND_WIDTH, CURVE_STRENGTH, CURVE_ANGLE, CURVE_LATERAL, CURVE_HEIGHT};
  const auto linesOf = [](BaseObject* op) {
    hostlayer::Viewport vp;
    hostlayer::ObjectDrawHelp help(op);
    Plugin(op)->Draw(op, DRAWPASS_OBJECT, &vp, &help);
    return Lines(vp);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new curve that is given only the value set back.
    BaseObject* twin = Add(kCurveType);
    BaseObject* twinRig = NewRig(at, kTowardPlusZ);
    List(twin, twinRig);
    ASSERT_EQ(hostlayer::PanelSetParameter(twin, c.id, GeData(c.back)), hostlayer::PanelResult::Done);
    Run(twin);

    // A new curve given the value that is not finite, then the value set back.
    object = Add(kCurveType);
    bc = object->GetDataInstance();
    BaseContainer& rig = Alone(at, kTowardPlusZ);
    const BaseContainer before = *bc;
    ASSERT_EQ(hostlayer::PanelSetParameter(object, c.id, GeData(c.hostile)), hostlayer::PanelResult::Done);
    for (Int32 id : params) {
      if (id != c.id) {
        EXPECT_EQ(bc->GetFloat(id), before.GetFloat(id)) << id;
      }
    }
    for (int i = 0; i < 3; ++i) Run();
    EXPECT_EQ(Base(rig), Facing(at, kTowardPlusZ)) << "steered while not finite";
    for (const auto& line : linesOf(object)) {
      EXPECT_TRUE(Finite(line.a) && Finite(line.b));
    }

    ASSERT_EQ(hostlayer::PanelSetParameter(object, c.id, GeData(c.back)), hostlayer::PanelResult::Done);
    for (Int32 id : params) EXPECT_EQ(bc->GetFloat(id), twin->GetDataInstance()->GetFloat(id)) << id;
    Run();
    EXPECT_NE(Base(rig), Facing(at, kTowardPlusZ)) << "not steered once finite";
    EXPECT_EQ(Base(rig), Base(*twinRig->GetDataInstance()));
    const auto drawn = linesOf(object), twinDrawn = linesOf(twin);
    ASSERT_EQ(drawn.size(), twinDrawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(drawn[i].a, twinDrawn[i].a) << i;
      EXPECT_EQ(drawn[i].b, twinDrawn[i].b) << i;
    }
  }
}

TEST_F(CurveTest, DrawsTheBandAlongTheArcAndMirrorsItForANegativeSweep) {
  hostlayer::Viewport vp;
  EXPECT_EQ(Draw(vp), DRAWRESULT_OK);
  const auto lines = Lines(vp);
  ASSERT_EQ(lines.size(), 88u);
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].pen, i < 2 ? kWhite : kLilac) << i;
    EXPECT_EQ(lines[i].flags, 2) << i;
  }
  EXPECT_EQ(lines[0].a, Vector(400, 0, 0));
  EXPECT_EQ(lines[0].b, Vector(-250, 0, 0));
  ExpectVectorNear(lines[1].b, Vector(400, 0, 650), 1e-9);
  EXPECT_EQ(lines[2].b, Vector(-250, 250, 0));
  EXPECT_EQ(lines[3].b, Vector(250, 250, 0));
  // The first arc segments of the outer and inner edges, one twentieth of the sweep on.
  const Float t = PI / 40;
  ExpectVectorNear(lines[5].b, Vector(400 - 650 * std::cos(t), 0, 650 * std::sin(t)), 1e-9);
  ExpectVectorNear(lines[6].b, Vector(400 - 150 * std::cos(t), 0, 150 * std::sin(t)), 1e-9);
  ExpectVectorNear(lines[87].b, Vector(400, 250, 150), 1e-9);

  bc->SetFloat(CURVE_ANGLE, -PI / 2);
  hostlayer::Viewport mirrored;
  Draw(mirrored);
  const auto mlines = Lines(mirrored);
  ASSERT_EQ(mlines.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectVectorNear(mlines[i].a, Vector(-lines[i].a.x, lines[i].a.y, lines[i].a.z), 1e-9);
    ExpectVectorNear(mlines[i].b, Vector(-lines[i].b.x, lines[i].b.y, lines[i].b.z), 1e-9);
  }

  // No sweep: still drawn, about a centre at -R, every arc segment of no length.
  bc->SetFloat(CURVE_ANGLE, 0);
  hostlayer::Viewport flat;
  Draw(flat);
  const auto flines = Lines(flat);
  ASSERT_EQ(flines.size(), 88u);
  EXPECT_EQ(flines[0].a, Vector(-400, 0, 0));
  EXPECT_EQ(flines[1].b, Vector(250, 0, 0));
  EXPECT_EQ(flines[5].a, flines[5].b);
}

struct SteerCase {
  const char* what;
  Float angle, strength;
  Vector at, heading;  // the rig's position and heading axis
  Vector x;            // its new x axis; the zero vector: left untouched
};

TEST_F(CurveTest, TurnsTheXAxisOfRigsInTheBandTowardTheArc) {
  const Float r45 = 400 * std::cos(PI / 4), t80 = 0.8 * PI / 2, t30 = 0.3 * PI / 2;
  const Vector towardPlusZ(0, 0, -1);
  const SteerCase cases[] = {
      {"entering at the start, a little toward the centre", PI / 2, 1, {0, 0, 10}, towardPlusZ,
       {-0.9999992, 0, 0.0012735}},
      {"at mid-arc the inertia is gone", PI / 2, 1, {400 - r45, 0, r45}, {-r45, 0, -r45},
       {-0.4251164, 0, 0.9051387}},
      {"a negative sweep turns the other way", -PI / 2, 1, {0, 0, 10}, towardPlusZ, {-0.9999992, 0, -0.0012735}},
      {"strength 0 turns the x axis onto the aim", PI / 2, 0, {0, 0, 10}, towardPlusZ, {-0.9996756, 0, 0.0254694}},
      {"walking back, the first quarter keeps full inertia", PI / 2, 1,
       {400 - 400 * std::cos(t80), 0, 400 * std::sin(t80)}, {std::sin(t80), 0, std::cos(t80)},
       {0.3181690, 0, -0.9480340}},
      {"walking back past the middle, no inertia", PI / 2, 1, {400 - 400 * std::cos(t30), 0, 400 * std::sin(t30)},
       {std::sin(t30), 0, std::cos(t30)}, {0.9347516, 0, -0.3553019}},
      {"no sweep steers nothing", 0, 1, {0, 0, 10}, towardPlusZ, {}},
      {"inside the inner edge", PI / 2, 1, {300, 0, 10}, towardPlusZ, {}},
      {"outside the outer edge", PI / 2, 1, {-300, 0, 10}, towardPlusZ, {}},
      {"behind the start line", PI / 2, 1, {0, 0, -1}, towardPlusZ, {}},
      {"above the band", PI / 2, 1, {0, 250.001, 10}, towardPlusZ, {}},
      {"past the end radius", PI / 2, 1, {401, 0, 400}, towardPlusZ, {}},
  };
  for (const SteerCase& c : cases) {
    SCOPED_TRACE(c.what);
    bc->SetFloat(CURVE_ANGLE, c.angle);
    bc->SetFloat(CURVE_STRENGTH, c.strength);
    BaseContainer& rig = Alone(c.at, c.heading);
    const Matrix before = Base(rig);
    EXPECT_EQ(Run(), EXECUTIONRESULT_OK);
    const Matrix after = Base(rig);
    if (c.x == Vector()) {
      EXPECT_EQ(after, before);
      continue;
    }
    EXPECT_EQ(after.off, before.off);
    EXPECT_EQ(after.v2, before.v2);
    ExpectVectorNear(after.v1, c.x, 1e-7);
    ExpectVectorNear(after.v3, Normalize(Cross(after.v1, after.v2)), 1e-15);
  }
}

TEST_F(CurveTest, ARigOnItsAimPointKeepsItsFrame) {
  // With a lateral scale of 50 the aim point at the start lies 375 from the centre.
  bc->SetFloat(CURVE_LATERAL, 50);
  BaseContainer& rig = Alone(Vector(25, 0, 0), Vector(0, 0, -1));
  Run();
  EXPECT_EQ(Base(rig), Facing(Vector(25, 0, 0), Vector(0, 0, -1)));
}

TEST_F(CurveTest, TheEndRadiusBelongsToTheLentListOnly) {
  BaseObject* lender = Add(kMagnetType);
  ASSERT_NE(lender, nullptr);
  BaseObject* own = NewRig(Vector(400, 0, 400), Vector(0, 0, -1));
  BaseObject* lent = NewRig(Vector(400, 0, 400), Vector(0, 0, -1));
  List(object, own);
  List(lender, lent);
  bc->SetLink(MOTION_SHARED_LIST, lender);
  lender->GetDataInstance()->SetBool(MAGNET_ENABLED, false);  // a switched-off lender still lends
  Run();
  EXPECT_EQ(Base(*own->GetDataInstance()), Facing(Vector(400, 0, 400), Vector(0, 0, -1)));
  EXPECT_NE(Base(*lent->GetDataInstance()).v1, XAxis(Vector(0, 0, -1)));
}

TEST_F(CurveTest, DrivesALentMagnetListWithItsOwnParametersAndTurnsARigInBothListsTwice) {
  BaseObject* magnet = Add(kMagnetType);
  ASSERT_NE(magnet, nullptr);
  // Out of the magnet's own funnel, inside the curve's band.
  BaseObject* rig = NewRig(Vector(0, 0, 10), Vector(0, 0, -1));
  List(magnet, rig);
  bc->SetLink(MOTION_SHARED_LIST, magnet);
  Run();
  const Vector once = Base(*rig->GetDataInstance()).v1;
  ExpectVectorNear(once, Vector(-0.9999992, 0, 0.0012735), 1e-7);
  // Listed in the curve too: the own pass, then the lent pass from what the first wrote.
  rig->GetDataInstance()->SetMatrix(HIPHANDLE_BASE_MATRIX, Facing(Vector(0, 0, 10), Vector(0, 0, -1)));
  List(object, rig);
  Run();
  EXPECT_GT(Base(*rig->GetDataInstance()).v1.z, once.z + 0.001);
  // The magnet runs on its own list with its own parameters: outside its funnel, untouched.
  const Matrix before = Base(*rig->GetDataInstance());
  Run(magnet);
  EXPECT_EQ(Base(*rig->GetDataInstance()), before);
}

TEST_F(CurveTest, ACurveAboveOrBelowTheRigOrTurnedOutOfTheLevelNeverTiltsIt) {
  ExpectTurnsOnlyAboutTheUpAxis(Vector(0, 0, 10), Vector(0, 0, -1));
  ExpectTurnsOnlyAboutTheUpAxis(Vector(400 - 400 * std::cos(PI / 4), 0, 400 * std::sin(PI / 4)), Vector(-1, 0, -1));
}

TEST_F(CurveTest, ASwitchedOffCurveTurnsNobody) {
  BaseContainer& rig = Alone(Vector(0, 0, 10), Vector(0, 0, -1));
  bc->SetBool(CURVE_ENABLED, false);
  Run();
  EXPECT_EQ(Base(rig), Facing(Vector(0, 0, 10), Vector(0, 0, -1)));
}

}  // namespace
