// The reflector: its parameters, its outline and how it turns the rigs in the box before
// its face.
#include "motion_object_fixture.h"
#include "oqivreflector.h"

namespace {

using namespace motiontest;
using iktest::ExpectVectorNear;

// Matches ID_QIVREFLECTOR in qiv_reflector.cpp; change both together.
constexpr Int32 kReflectorType = 1036934;

class ReflectorTest : public MotionObjectTest {
 protected:
  void SetUp() override { SetUpObject(kReflectorType, "QIV_Reflector"); }
};

TEST_F(ReflectorTest, RegistersWithItsDefaultsAndNoRigList) {
  const Default defaults[] = {
      {REFLECTOR_ENABLED, DA_BOOL, 1, {}},      {REFLECTOR_WIDTH, DA_REAL, 250, {}},
      {REFLECTOR_HEIGHT, DA_REAL, 250, {}},     {REFLECTOR_DEPTH, DA_REAL, 300, {}},
      {REFLECTOR_SOFTNESS, DA_REAL, 0.9, {}},   {MOTION_SHARED_LIST, DA_ALIASLINK, 0, {}},
      {REFLECTOR_BOUNCE_MODE, DA_LONG, 0, {}}};
  ExpectRegisteredWithDefaults("Reflector", "Oqivreflector", 8, defaults);
}

TEST_F(ReflectorTest, DrawsTheFaceInRedTheSoftnessLineAndTheBox) {
  using iktest::Line;
  using iktest::Pen;
  // The object is turned and moved, yet the expected lines below stay in its own space.
  object->SetMl(Matrix(Vector(10, 0, 5), Vector(0, 0, 1), Vector(0, 1, 0), Vector(-1, 0, 0)));
  hostlayer::Viewport vp;
  EXPECT_EQ(Draw(vp), DRAWRESULT_OK);
  const Vector a0(125, 0, 0), b0(-125, 0, 0), a1(125, 250, 0), b1(-125, 250, 0);
  const Vector c0(125, 0, 300), e0(-125, 0, 300), c1(125, 250, 300), e1(-125, 250, 300);
  // Order matters: four red face edges, then the white softness line at z = 0.9 * 300 = 270, then
  // eight lilac box edges.
  const std::vector<iktest::Expected> want = {
      Pen(kRed),       Line(b0, a0), Line(b0, b1), Line(a0, a1), Line(b1, a1), Pen(kWhite),
      Line(Vector(-125, 0, 270), Vector(125, 0, 270)), Pen(kLilac), Line(b0, e0), Line(a0, c0), Line(b1, e1),
      Line(a1, c1),    Line(e1, c1), Line(e0, c0), Line(e1, e0), Line(c1, c0)};
  ExpectOutline(vp, want, 0.0);
  bc->SetBool(REFLECTOR_ENABLED, false);
  hostlayer::Viewport off, handles;
  EXPECT_EQ(Draw(off), DRAWRESULT_OK);
  bc->SetBool(REFLECTOR_ENABLED, true);
  // Even when enabled, the handles pass draws nothing.
  EXPECT_EQ(Draw(handles, DRAWPASS_HANDLES), DRAWRESULT_OK);
  EXPECT_TRUE(off.Calls().empty());
  EXPECT_TRUE(handles.Calls().empty());
}

struct TurnCase {
  const char* what;
  Int32 mode;
  Float softness;
  Vector at, heading;  // the rig's position and heading axis
  Vector z;            // its new heading axis; the zero vector: left untouched
};

TEST_F(ReflectorTest, TurnsRigsInTheBoxTowardTheBounceDirectionByMode) {
  const Vector back(0, 0, 1), side(1, 0, 0);
  // Tracing the first case: at z 150 of depth 300 with softness 0.9, b = 0.5 * 0.19 = 0.095. Since
  // v = 0, the target is -x - 0.1 z, normalised (-0.995, 0, -0.0995). Blending (0, 0, 1) 0.095 of
  // the way toward it normalises to (-0.105, 0, 0.9945).
  const TurnCase cases[] = {
      {"heading at the face bounces toward +x, leaning back", 0, 0.9, {0, 0, 150}, back, {-0.104971, 0, 0.994475}},
      {"softness 0 turns fully and leans back the whole way", 0, 0.0, {0, 0, 150}, back, {-0.9238795, 0, 0.3826834}},
      {"heading toward -x bounces toward -x", 0, 0.0, {0, 0, 150}, {0.6, 0, 0.8}, {0.997484, 0, 0.070889}},
      {"mode 1 always toward +x", 1, 0.0, {0, 0, 150}, {0.6, 0, 0.8}, {-0.447214, 0, 0.894427}},
      {"mode 2 always toward -x", 2, 0.0, {0, 0, 150}, {-0.6, 0, 0.8}, {0.447214, 0, 0.894427}},
      {"other modes send it straight back", 3, 0.0, {0, 0, 150}, {0.6, 0, 0.8}, {0.948683, 0, -0.316228}},
      {"other modes with no side value go toward +x", 3, 0.0, {0, 0, 150}, back, {-0.707107, 0, 0.707107}},
      {"on the far face only re-orthonormalised", 0, 0.0, {0, 0, 300}, {0.6, 0, 0.8}, {0.6, 0, 0.8}},
      {"on the face itself: outside", 0, 0.0, {0, 0, 0}, back, {}},
      {"behind the far face", 0, 0.0, {0, 0, 300.001}, back, {}},
      {"beside the box", 0, 0.0, {125.001, 0, 150}, back, {}},
      {"above the box", 0, 0.0, {0, 250.001, 150}, back, {}},
      {"below the floor", 0, 0.0, {0, -0.001, 150}, back, {}},
      {"a turn that cancels the heading keeps the axes", 1, 0.0, {0, 0, 150}, side, side},
  };
  // With softness 0, b = 0.5 and the mode 0 target is (-0.7071, 0, -0.7071); halfway from (0, 0,
  // 1) gives (-0.354, 0, 0.146), normalised (-0.924, 0, 0.383).
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.what);
    bc->SetInt32(REFLECTOR_BOUNCE_MODE, c.mode);
    bc->SetFloat(REFLECTOR_SOFTNESS, c.softness);
    BaseContainer& rig = Alone(c.at, c.heading);
    const Matrix before = Base(rig);
    EXPECT_EQ(Run(), EXECUTIONRESULT_OK);
    const Matrix after = Base(rig);
    if (c.z == Vector()) {
      EXPECT_EQ(after, before);
      continue;
    }
    // The rig stays put, its side axis becomes up cross heading and its up stays at world +y; the
    // cancelling case blends (1, 0, 0) halfway to (-1, 0, 0), which gives zero, and must keep (1,
    // 0, 0).
    EXPECT_EQ(after.off, c.at);
    ExpectVectorNear(after.v3, c.z, 1e-6);
    ExpectVectorNear(after.v1, Normalize(Cross(Vector(0, 1, 0), c.z)), 1e-6);
    ExpectVectorNear(after.v2, Vector(0, 1, 0), 1e-12);
  }
}

TEST_F(ReflectorTest, TheHipHeightLetsARigBelowTheFloorIn) {
  BaseContainer& rig = Alone(Vector(0, -50, 150), Vector(0, 0, 1));
  // The hip point's y of 50 puts the hip exactly on the floor: -50 + 50 = 0 is not below it, so
  // the rig is steered.
  rig.SetVector(HIPHANDLE_POSE_HIP_POINT, Vector(0, 50, 0));
  Run();
  EXPECT_NE(Base(rig).v3, Vector(0, 0, 1));
  // A y of 49.999 leaves -0.001, below the floor, so the rig keeps its heading.
  rig.SetVector(HIPHANDLE_POSE_HIP_POINT, Vector(0, 49.999, 0));
  // The first run turned the rig, so its base matrix is reset before the second run.
  rig.SetMatrix(HIPHANDLE_BASE_MATRIX, Facing(Vector(0, -50, 150), Vector(0, 0, 1)));
  Run();
  EXPECT_EQ(Base(rig).v3, Vector(0, 0, 1));
}

TEST_F(ReflectorTest, AReflectorAboveOrBelowTheRigOrTurnedOutOfTheLevelNeverTiltsIt) {
  // Covers each bounce-mode branch: 0, 1, 2 and any other.
  for (const Int32 mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "bounce mode " << mode);
    bc->SetInt32(REFLECTOR_BOUNCE_MODE, mode);
    ExpectTurnsOnlyAboutTheUpAxis(Vector(20, 0, 150), Vector(0.2, 0, 1));
  }
}

TEST_F(ReflectorTest, ASwitchedOffReflectorTurnsNobody) {
  BaseContainer& rig = Alone(Vector(0, 0, 150), Vector(0, 0, 1));
  bc->SetBool(REFLECTOR_ENABLED, false);
  EXPECT_EQ(Run(), EXECUTIONRESULT_OK);
  EXPECT_EQ(Base(rig), Facing(Vector(0, 0, 150), Vector(0, 0, 1)));
}

TEST_F(ReflectorTest, WorksInItsOwnFrame) {
  // Turned a quarter about y and moved: the face looks along world +x.
  object->SetMl(Matrix(Vector(100, 0, 0), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0)));
  // Softness 0 makes b = 0.5 at half depth and leans the target back by the full z axis.
  bc->SetFloat(REFLECTOR_SOFTNESS, 0.0);
  // World (250, 0, 0) is 150 along the face's +z and on its centre line; a heading along world +x
  // gives v = 0.
  BaseContainer& rig = Alone(Vector(250, 0, 0), Vector(1, 0, 0));
  Run();
  // The target is -g.v1 - g.v3 = (-1, 0, 1) normalised; halfway from (1, 0, 0) is (0.146, 0,
  // 0.354), normalised (0.383, 0, 0.924).
  ExpectVectorNear(Base(rig).v3, Vector(0.38268, 0, 0.92388), 1e-5);
}

}  // namespace
