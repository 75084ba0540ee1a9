// The magnet: its parameters, its outline and how it draws the rigs in its funnel toward
// the centre line and out through the mouth.
#include <cmath>

#include "motion_object_fixture.h"
#include "oqivmagnet.h"

namespace {

using namespace motiontest;
using iktest::ExpectVectorNear;

// Matches ID_QIVMAGNET in qiv_magnet.cpp; change both together.
constexpr Int32 kMagnetType = 1036933;

class MagnetTest : public MotionObjectTest {
 protected:
  void SetUp() override { SetUpObject(kMagnetType, "QIV_Magnet"); }
};

TEST_F(MagnetTest, RegistersWithItsDefaultsAndNoRigList) {
  const Default defaults[] = {
      {MAGNET_ENABLED, DA_BOOL, 1, {}},     {MAGNET_MOUTH_WIDTH, DA_REAL, 250, {}},
      {MAGNET_FAR_WIDTH, DA_REAL, 600, {}}, {MAGNET_LENGTH, DA_REAL, 500, {}},
      {MAGNET_HEIGHT, DA_REAL, 250, {}},    {MAGNET_STRENGTH, DA_REAL, 0.2, {}},
      {MOTION_SHARED_LIST, DA_ALIASLINK, 0, {}}};
  ExpectRegisteredWithDefaults("Magnet", "Oqivmagnet", 8, defaults);
}

TEST_F(MagnetTest, DrawsTheMouthTheFarEndAndCurvedWalls) {
  hostlayer::Viewport vp;
  EXPECT_EQ(Draw(vp), DRAWRESULT_OK);
  const auto lines = Lines(vp);
  // There are 8 straight lines for the mouth and the far end, plus 4 wall edges for each of the 20
  // wall segments: 8 + 4 * 20 = 88.
  ASSERT_EQ(lines.size(), 88u);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The first four lines, the mouth's rectangle and its uprights, use the white pen; every later
    // line comes after the switch to lilac.
    EXPECT_EQ(lines[i].pen, i < 4 ? kWhite : kLilac) << i;
    EXPECT_EQ(lines[i].flags, 2) << i;
  }
  EXPECT_EQ(lines[0].a, Vector(-125, 0, 0));
  EXPECT_EQ(lines[0].b, Vector(125, 0, 0));
  EXPECT_EQ(lines[3].b, Vector(125, 250, 0));
  EXPECT_EQ(lines[4].a, Vector(-300, 0, -500));
  EXPECT_EQ(lines[4].b, Vector(300, 0, -500));
  // The walls: the first segment leaves the mouth's corner, the four edges mirror in x
  // and repeat at the top; the last one ends on the far end's corner.
  EXPECT_EQ(lines[8].a, Vector(125, 0, 0));
  EXPECT_EQ(lines[9].a, Vector(-125, 0, 0));
  EXPECT_EQ(lines[9].b.x, -lines[8].b.x);
  EXPECT_EQ(lines[10].b, Vector(lines[8].b.x, 250, lines[8].b.z));
  ExpectVectorNear(lines[84].b, Vector(300, 0, -500), 1e-9);
  ExpectVectorNear(lines[87].b, Vector(-300, 250, -500), 1e-9);
  // Quarter ellipses: at the middle segment's end (t = pi/4) the wall runs inside the zone.
  ExpectVectorNear(lines[8 + 4 * 9].b, Vector(125 + 175 * (1 - std::cos(PI / 4)), 0, -500 * std::sin(PI / 4)), 1e-9);
  // Switched off, the magnet draws nothing at all.
  bc->SetBool(MAGNET_ENABLED, false);
  hostlayer::Viewport off;
  EXPECT_EQ(Draw(off), DRAWRESULT_OK);
  EXPECT_TRUE(off.Calls().empty());
}

struct TurnCase {
  const char* what;
  Float strength;
  Vector at, heading;  // the rig's position and heading axis
  Vector z;            // its new heading axis; the zero vector: left untouched
};

TEST_F(MagnetTest, TurnsRigsInTheFunnelATenthTowardTheAimPoint) {
  const Vector ahead(0, 0, -1), slanted(0.6, 0, -0.8);
  // Tracing the first case: at depth 250 of 500 the half-width is 125 + 175 * sin(pi/4) = 248.74.
  // The share 100/248.74 of the half-width 244.79 at 96 % of the depth gives 98.41, and k = 1.02
  // pulls it to 96.48. The aim is therefore (96.48, 0, -240), and the heading axis moves a tenth
  // toward (3.52, 0, -10) normalised.
  const TurnCase cases[] = {
      {"beside the centre line, drawn in", 0.2, {100, 0, -250}, ahead, {0.0333468, 0, -0.9994438}},
      {"the -x side mirrors, no pull with strength 0", 0.0, {-100, 0, -250}, ahead, {-0.0156928, 0, -0.9998769}},
      {"on the centre line aims straight ahead", 0.2, {0, 0, -250}, slanted, {0.5499906, 0, -0.8351709}},
      {"near the mouth turned toward +z whatever its side", 0.2, {100, 0, -50}, slanted, {0.5499906, 0, -0.8351709}},
      {"at the far end's corner", 0.2, {300, 0, -500}, ahead, {0.0516954, 0, -0.9986629}},
      {"on the mouth line: outside", 0.2, {0, 0, 0}, slanted, {}},
      {"beyond the mouth", 0.2, {0, 0, 10}, slanted, {}},
      {"deeper than the funnel", 0.2, {0, 0, -500.001}, slanted, {}},
      {"outside the wall at half depth (half-width 248.74)", 0.2, {249, 0, -250}, slanted, {}},
      {"above the funnel", 0.2, {0, 250.001, -250}, slanted, {}},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Strength enters only k = 1 + strength * depth share / 5; with 0 the aim keeps the full
    // 98.41, as in the mirrored second case.
    bc->SetFloat(MAGNET_STRENGTH, c.strength);
    BaseContainer& rig = Alone(c.at, c.heading);
    const Matrix before = Base(rig);
    EXPECT_EQ(Run(), EXECUTIONRESULT_OK);
    const Matrix after = Base(rig);
    if (c.z == Vector()) {
      EXPECT_EQ(after, before);
      continue;
    }
    // A turn never moves the rig and keeps its up axis at world +y.
    EXPECT_EQ(after.off, c.at);
    // On the centre line the aim lies straight along -z, so slanted (0.6, 0, -0.8) moves a tenth
    // to (0.54, 0, -0.82), normalised (0.55, 0, -0.835).
    ExpectVectorNear(after.v3, c.z, 1e-7);
    ExpectVectorNear(after.v2, Vector(0, 1, 0), 1e-12);
  }
}

TEST_F(MagnetTest, WhereTheFunnelHasNoWidthARigOnTheCentreLineAimsAlongIt) {
  struct Case {
    const char* what;
    Float mouth, far;
    Vector at;
  };
  const Case cases[] = {
      {"mouth and far end of no width", 0, 0, {0, 0, -250}},
      {"far end of no width, the rig at the far end", 250, 0, {0, 0, -500}},
  };
  // Both cases reach the zero-width branch: either there is no width anywhere, or the rig sits at
  // depth 500, where the half-width 125 - 125 * sin(pi/2) is 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bc->SetFloat(MAGNET_MOUTH_WIDTH, c.mouth);
    bc->SetFloat(MAGNET_FAR_WIDTH, c.far);
    BaseContainer& rig = Alone(c.at, Vector(0.6, 0, -0.8));
    Run();
    const Matrix m = Base(rig);
    EXPECT_EQ(m.off, c.at);
    // With the share taken as 0, the aim lies on the centre line, which gives the same result as
    // the centre-line turn case.
    ExpectVectorNear(m.v3, Vector(0.5499906, 0, -0.8351709), 1e-7);
    ExpectVectorNear(m.v2, Vector(0, 1, 0), 1e-12);
  }
}

TEST_F(MagnetTest, AFunnelAboveOrBelowTheRigOrTurnedOutOfTheLevelNeverTiltsIt) {
  // Toward the aim point, and near the mouth toward the funnel's +z.
  ExpectTurnsOnlyAboutTheUpAxis(Vector(100, 0, -250), Vector(0, 0, -1));
  // At depth 50, under 0.2 * 500, this call exercises the near-mouth branch.
  ExpectTurnsOnlyAboutTheUpAxis(Vector(100, 0, -50), Vector(0.6, 0, -0.8));
}

TEST_F(MagnetTest, ARigListedTwiceIsTurnedTwiceAndASwitchedOffMagnetTurnsNobody) {
  BaseObject* rig = NewRig(Vector(100, 0, -250), Vector(0, 0, -1));
  List(object, rig);
  // The same rig is listed twice, so it takes two tenth-steps in one run.
  List(object, rig);
  Run();
  const Vector once(0.0333468, 0, -0.9994438);
  // A second step from x = 0.0333 ends near 0.063, above this bound.
  EXPECT_GT(Base(*rig->GetDataInstance()).v3.x, once.x + 0.02);
  bc->SetBool(MAGNET_ENABLED, false);
  const Matrix before = Base(*rig->GetDataInstance());
  Run();
  // Disabled, Evaluate returns before any rig is read, so the matrix stays as it was.
  EXPECT_EQ(Base(*rig->GetDataInstance()), before);
}

}  // namespace
