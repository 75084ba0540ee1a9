// Root motion of the walking base frame, and the values the walk cycle publishes.
#include "walk_fixture.h"

namespace {

using namespace walktest;

// Settings written after frame 0 (which clears the overrides), then frames 1 and 2.
struct RootCase {
  const char* name;
  Float speed;
  void (*arrange)(BaseContainer* bc);
  // The root step published as the rig's step value for frame 2, which must equal how far the base
  // frame's offset moved between frames 1 and 2.
  Vector step;     // 10065 and the base frame's move per frame
  Float advance;   // cycle advance per frame
};

void PrintTo(const RootCase& c, std::ostream* os) { *os << c.name; }

// The step grows with speed: walk 0.5 gives -4.32, run 1.0 gives -11.2, and double run 2.0 gives
// -22.4, twice the run. Climbing splits the step into ±1.52 in y and -2.96 in z. The step target
// halves the walk step (-2.16). A speed override of 1.0 reproduces the run row only when its
// switch is on.
const RootCase kRootCases[] = {
    {"walk", 0.5, [](BaseContainer*) {}, {0, 0, -4.32}, 0.04},
    {"run", 1.0, [](BaseContainer*) {}, {0, 0, -11.2}, 0.06},
    {"double run", 2.0, [](BaseContainer*) {}, {0, 0, -22.4}, 0.1},
    {"climbing up", 0.5, [](BaseContainer* bc) { bc->SetFloat(HIPHANDLE_CLIMB, 1.0); }, {0, 1.52, -2.96}, 0.04},
    {"climbing down", 0.5, [](BaseContainer* bc) { bc->SetFloat(HIPHANDLE_CLIMB, -1.0); }, {0, -1.52, -2.96}, 0.04},
    {"step target", 0.5,
     [](BaseContainer* bc) {
       bc->SetBool(HIPHANDLE_STEP_TARGET_ON, true);
       bc->SetVector(HIPHANDLE_STEP_TARGET, Vector(0, 0, 40));
     },
     {0, 0, -2.16}, 0.04},
    {"speed override", 0.5,
     [](BaseContainer* bc) {
       bc->SetBool(HIPHANDLE_SPEED_OVERRIDE_ON, true);
       bc->SetFloat(HIPHANDLE_SPEED_OVERRIDE, 1.0);
     },
     {0, 0, -11.2}, 0.06},
    {"override off is not read", 0.5, [](BaseContainer* bc) { bc->SetFloat(HIPHANDLE_SPEED_OVERRIDE, 1.0); },
     {0, 0, -4.32}, 0.04},
};

class RootMotionTest : public WalkTest, public ::testing::WithParamInterface<RootCase> {};

TEST_P(RootMotionTest, StepPerFrame) {
  const RootCase& c = GetParam();
  // arrange runs after StartAt and before Frame(1), so its settings hold for both measured frames.
  StartAt(c.speed);
  c.arrange(bc);
  Frame(1);
  // Frame 1 is the baseline; only the move from frame 1 to frame 2 is checked.
  const Vector before = bc->GetMatrix(HIPHANDLE_BASE_MATRIX).off;
  const Float position = F(HIPHANDLE_CYCLE_POSITION);
  Frame(2);
  ExpectNear(V(HIPHANDLE_ROOT_STEP), c.step);
  const Matrix base = bc->GetMatrix(HIPHANDLE_BASE_MATRIX);
  ExpectNear(base.off - before, c.step);
  // The base frame only translates: its x and z axes stay the identity axes exactly.
  EXPECT_EQ(base.v1, Vector(1, 0, 0));
  EXPECT_EQ(base.v3, Vector(0, 0, 1));
  EXPECT_NEAR(F(HIPHANDLE_CYCLE_POSITION) - position, c.advance, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, RootMotionTest, ::testing::ValuesIn(kRootCases));

TEST_F(WalkTest, WalkingFromFrameZeroFollowsTheBaseFrame) {
  StartAt(0.5);
  // Frame 0 sits one walk step ahead at +4.32. Frame n then sits at -4.32 × (n - 1), so frame 1 is
  // at the origin and frame 3 at -8.64.
  ExpectNear(bc->GetMatrix(HIPHANDLE_BASE_MATRIX).off, Vector(0, 0, 4.32));
  for (Int32 n = 1; n <= 20; ++n) {
    Frame(n);
    ExpectNear(bc->GetMatrix(HIPHANDLE_BASE_MATRIX).off, Vector(0, 0, -4.32 * (n - 1)), 1e-9);
  }
}

// A turned and moved rig walks along its own -z; the base frame keeps its axes.
TEST_F(WalkTest, TurnedRigWalksAlongItsOwnForward) {
  // The rig is turned a quarter about y with v3 = +x, so its -z walk runs along world -x.
  const Matrix mg(Vector(100, 5, -30), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0));
  rig->SetMg(mg);
  StartAt(0.5);
  for (Int32 n = 1; n <= 6; ++n) Frame(n);
  const Matrix base = bc->GetMatrix(HIPHANDLE_BASE_MATRIX);
  // Frames 1 to 6 span five steps from mg.off: (100 - 21.6, 5, -30) = (78.4, 5, -30).
  ExpectNear(base.off, mg.off - 5 * 4.32 * mg.v3);
  EXPECT_EQ(base.v1, mg.v1);
  EXPECT_EQ(base.v2, mg.v2);
  EXPECT_EQ(base.v3, mg.v3);
}

TEST_F(WalkTest, InPlaceRigKeepsItsBaseFrameWhileItsPhaseAdvances) {
  bc->SetBool(HIPHANDLE_IN_PLACE, true);
  // Taken before StartAt, so this checks that walking in place never rewrites the root step.
  const Vector step = V(HIPHANDLE_ROOT_STEP);
  StartAt(0.5);
  for (Int32 n = 1; n <= 5; ++n) Frame(n);
  EXPECT_EQ(bc->GetMatrix(HIPHANDLE_BASE_MATRIX), Matrix());
  EXPECT_EQ(V(HIPHANDLE_ROOT_STEP), step);
  // Four frame intervals of the 0.04 walk advance give 0.16.
  EXPECT_NEAR(F(HIPHANDLE_PHASE), 0.16, 1e-12);
}

TEST_F(WalkTest, SlowingClimbIdlesTheRig) {
  StartAt(0.5);
  bc->SetFloat(HIPHANDLE_CLIMB, -0.2);
  bc->SetBool(HIPHANDLE_CLIMB_SLOWDOWN, true);
  Frame(1);
  const Matrix base = bc->GetMatrix(HIPHANDLE_BASE_MATRIX);
  Frame(2);
  EXPECT_EQ(bc->GetMatrix(HIPHANDLE_BASE_MATRIX), base);
  // Idling resets the cycle position to 0 instead of keeping it.
  EXPECT_EQ(F(HIPHANDLE_CYCLE_POSITION), 0.0);
  EXPECT_FALSE(Pose().walking);
}

// The re-evaluation of an unchanged time (a controller moved) steps by nothing.
TEST_F(WalkTest, UnchangedTimeStepsByNothing) {
  StartAt(0.5);
  Frame(1);
  Frame(2);
  const Matrix base = bc->GetMatrix(HIPHANDLE_BASE_MATRIX);
  // A direct evaluation at the time already evaluated by Frame(2).
  HipHandle().EvaluateWalkCycle(rig, bc, doc);
  EXPECT_EQ(V(HIPHANDLE_ROOT_STEP), Vector(0, 0, 0));
  EXPECT_EQ(bc->GetMatrix(HIPHANDLE_BASE_MATRIX), base);
}

// Published values: each id is written by every evaluation that should write it, and an
// idle rig leaves the step and the phase alone.
constexpr Int32 kAlwaysWritten[] = {
    HIPHANDLE_CYCLE_POSITION,       HIPHANDLE_BASE_MATRIX,          HIPHANDLE_POSE_LEFT_FOOT_POINT,
    HIPHANDLE_POSE_LEFT_FOOT_DIRECTION, HIPHANDLE_POSE_RIGHT_FOOT_POINT, HIPHANDLE_POSE_RIGHT_FOOT_DIRECTION,
    HIPHANDLE_POSE_LEFT_TOE_LIFT,   HIPHANDLE_POSE_RIGHT_TOE_LIFT,
};
// These ids are written only while walking, so the idle test expects their sentinels to survive.
constexpr Int32 kWrittenWhileWalking[] = {HIPHANDLE_PHASE, HIPHANDLE_ROOT_STEP};

// Each id gets a string, so a later write shows up as a changed data type. Overwriting does not
// need to produce a particular value.
void Sentinels(BaseContainer* bc) {
  for (Int32 id : kAlwaysWritten) bc->SetString(id, "untouched");
  for (Int32 id : kWrittenWhileWalking) bc->SetString(id, "untouched");
}

TEST_F(WalkTest, PublishedValuesWhileWalking) {
  StartAt(0.5);
  Frame(1);
  Sentinels(bc);
  Frame(2);
  for (Int32 id : kAlwaysWritten) EXPECT_NE(bc->GetData(id).GetType(), DA_STRING) << id;
  for (Int32 id : kWrittenWhileWalking) EXPECT_NE(bc->GetData(id).GetType(), DA_STRING) << id;
  // A tolerance of 0 requires the published values to match the pose exactly.
  ExpectNear(V(HIPHANDLE_POSE_LEFT_FOOT_POINT), Pose().feet[0].point, 0);
  ExpectNear(V(HIPHANDLE_POSE_RIGHT_FOOT_DIRECTION), Pose().feet[1].direction, 0);
  EXPECT_EQ(F(HIPHANDLE_POSE_RIGHT_TOE_LIFT), Pose().feet[1].toe_lift);
}

TEST_F(WalkTest, PublishedValuesWhileIdling) {
  StartAt(0.0);
  Frame(1);
  Sentinels(bc);
  Frame(2);
  for (Int32 id : kAlwaysWritten) EXPECT_NE(bc->GetData(id).GetType(), DA_STRING) << id;
  for (Int32 id : kWrittenWhileWalking) EXPECT_EQ(bc->GetData(id).GetType(), DA_STRING) << id;
  // At speed 0 the base frame never leaves the identity.
  EXPECT_EQ(bc->GetMatrix(HIPHANDLE_BASE_MATRIX), Matrix());
}

}  // namespace
