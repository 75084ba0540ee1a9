// The leg stage: the hip frame, each leg solved from its thigh point toward the ankle on
// its foot, the knee and foot controllers, foot targets and the toe frame.
#include <string>

#include "oqivikfoot.h"
#include "walk_stage_fixture.h"

namespace walktest {
namespace {

class LegsTest : public WalkStageTest {
 protected:
  Vector Thigh(Side side) const {
    return M(HIPHANDLE_POSE_HIP) * V(side == kLeft ? HIPHANDLE_HIPLOCAL_LEFT_THIGH : HIPHANDLE_HIPLOCAL_RIGHT_THIGH);
  }
  // The ankle point the foot frame gives: foot point plus the ankle setting, the foot
  // frame's z running from the direction point back to the foot.
  Vector AnkleGoal(Side side) const {
    const FootWork& f = w.feet[side];
    const Vector z = Normalize(f.direction - f.point);
    const Vector x = Normalize(Cross(Vector(0, 10, 0), z));
    const Matrix frame(f.point, x, Normalize(Cross(z, x)), z);
    return frame * V(HIPHANDLE_FOOT_LEFT_ANKLE);
  }
};

TEST_F(LegsTest, LegsReachTheAnkleWithKneesForward) {
  HipFrameAndLegs(w);
  EXPECT_EQ(M(HIPHANDLE_POSE_HIP), Matrix(w.hip, Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  for (Side side : {kLeft, kRight}) {
    const Int32 base = side == kLeft ? HIPHANDLE_POSE_LEFT_THIGH : HIPHANDLE_POSE_RIGHT_THIGH;
    const Matrix thigh = M(base), knee = M(base + 1), foot = M(base + 2), toes = M(base + 3);
    ExpectNear(thigh.off, Thigh(side));
    ExpectNear(knee.off, thigh.off + thigh.v3 * 44);
    ExpectNear(foot.off, AnkleGoal(side));  // within reach: on the goal
    EXPECT_NEAR(Len(foot.off - knee.off), 44, 1e-9);
    ExpectNear(knee.v3, Normalize(foot.off - knee.off));
    EXPECT_LT(knee.off.z, thigh.off.z - 5);  // the knee bends forward (-z)
    // The frames are square where the stage makes them so.
    for (const Matrix& m : {thigh, knee, foot}) {
      EXPECT_NEAR(Dot(m.v1, m.v3), 0, 1e-12);
      EXPECT_NEAR(Dot(m.v2, m.v3), 0, 1e-12);
      EXPECT_NEAR(Len(m.v1), 1, 1e-12);
    }
    // The toes sit at the foot length along the foot and aim at the toe point.
    ExpectNear(toes.off, foot.off + foot.v3 * 13);
    EXPECT_EQ(toes.v1, foot.v1);
  }
  ExpectNear(M(HIPHANDLE_POSE_RIGHT_KNEE).off, Mirror(M(HIPHANDLE_POSE_LEFT_KNEE).off));
}

// Reach limits: beyond the bones the leg is straight; exactly at full reach it is not
// turned; a shin longer than the thigh plus the reach folds the thigh back instead of
// writing a NaN frame.
struct LegReachCase {
  const char* name;
  Float thigh, shin;
  Vector ankleOffset;  // ankle goal from the thigh point
  Float ankleDistance;
  Bool straight;
};

void PrintTo(const LegReachCase& c, std::ostream* os) { *os << c.name; }

class LegReachTest : public LegsTest, public ::testing::WithParamInterface<LegReachCase> {};

TEST_P(LegReachTest, AnkleOnTheReachLine) {
  const LegReachCase& c = GetParam();
  bc->SetFloat(HIPHANDLE_LEFT_THIGH_LENGTH, c.thigh);
  bc->SetFloat(HIPHANDLE_LEFT_SHIN_LENGTH, c.shin);
  // Place the foot so that its ankle goal lies at the offset from the thigh point.
  w.feet[kLeft].point = Vector(8.6, 95, -5) + c.ankleOffset - Vector(0, 10, 1.8);
  w.feet[kLeft].direction = w.feet[kLeft].point + Vector(0, 0, 30);
  HipFrameAndLegs(w);
  const Matrix thigh = M(HIPHANDLE_POSE_LEFT_THIGH), foot = M(HIPHANDLE_POSE_LEFT_FOOT);
  ASSERT_TRUE(Finite(thigh) && Finite(M(HIPHANDLE_POSE_LEFT_KNEE)) && Finite(foot) && Finite(M(HIPHANDLE_POSE_LEFT_TOES)));
  ExpectNear(thigh.off, Vector(8.6, 95, -5));
  ExpectNear(foot.off, thigh.off + Normalize(c.ankleOffset) * c.ankleDistance);
  if (c.straight) ExpectNear(thigh.v3, Normalize(c.ankleOffset));
}

INSTANTIATE_TEST_SUITE_P(
    WalkLegs, LegReachTest,
    ::testing::Values(LegReachCase{"beyond_reach", 44, 44, Vector(0, -95, -10), 88, true},
                      LegReachCase{"exactly_at_reach", 44, 44, Vector(0, -88, 0), 88, true},
                      LegReachCase{"thigh_too_long", 50, 10, Vector(0, -30, 0), 30, true},
                      LegReachCase{"folded_shin", 10, 50, Vector(0, -20, 0), 20, false},
                      LegReachCase{"zero_lengths", 0, 0, Vector(0, -20, 0), 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LegsTest, KneeControllerTurnsTheKneePlane) {
  const Vector pole(40, 60, -40);
  AddController(HIPHANDLE_IK_LEFT_KNEE, pole);
  HipFrameAndLegs(w);
  const Matrix thigh = M(HIPHANDLE_POSE_LEFT_THIGH);
  const Vector t = Thigh(kLeft);
  const Vector z = Normalize(AnkleGoal(kLeft) - t);
  ExpectNear(thigh.v1, Normalize(Cross(pole - t, z)));
  // The knee now bends toward the pole's side (+x) rather than straight forward.
  EXPECT_GT(M(HIPHANDLE_POSE_LEFT_KNEE).off.x, t.x + 3);
}

TEST_F(LegsTest, FootTargetMovesTheFootAndTheOffsetsOnlyTiltIt) {
  bc->SetBool(HIPHANDLE_LEFT_FOOT_TARGET_ON, true);
  bc->SetVector(HIPHANDLE_LEFT_FOOT_TARGET, Vector(15, 5, -10));
  bc->SetFloat(HIPHANDLE_LEFT_FOOT_TARGET_WEIGHT, 1.0);
  HipFrameAndLegs(w);
  ExpectNear(M(HIPHANDLE_POSE_LEFT_FOOT).off, Vector(15, 5, -10) + Vector(0, 10, 1.8));
  bc->SetFloat(HIPHANDLE_LEG_OFFSET_Y, 10);
  HipFrameAndLegs(w);
  const Matrix tilted = M(HIPHANDLE_POSE_LEFT_FOOT);
  // The frame turns about the target: the ankle moves, the distance to the target stays.
  EXPECT_NEAR(Len(tilted.off - Vector(15, 5, -10)), Len(Vector(0, 10, 1.8)), 1e-9);
  EXPECT_GT(Len(tilted.off - (Vector(15, 5, -10) + Vector(0, 10, 1.8))), 0.5);
}

// The foot controller at full weight: the ankle goes to its posed ankle, the ball and toe
// to its posed points.
TEST_F(LegsTest, FootControllerPlacesTheFoot) {
  const Matrix frame(Vector(20, 5, -20), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1));
  BaseObject* foot = AddController(HIPHANDLE_IK_LEFT_FOOT, frame, {.rotation = true});
  foot->GetDataInstance()->SetVector(IKFOOT_ANKLE, Vector(0, 10, 2));
  foot->GetDataInstance()->SetVector(IKFOOT_BALL, Vector(0, 2.5, -13));
  foot->GetDataInstance()->SetVector(IKFOOT_TOE, Vector(0, 2.5, -20));
  HipFrameAndLegs(w);
  const Matrix out = M(HIPHANDLE_POSE_LEFT_FOOT);
  ExpectNear(out.off, Vector(20, 15, -18));
  ExpectNear(out.v3, Normalize(Vector(20, 7.5, -33) - Vector(20, 15, -18)));
  ExpectNear(M(HIPHANDLE_POSE_LEFT_TOES).v3, Normalize(Vector(20, 7.5, -40) - M(HIPHANDLE_POSE_LEFT_TOES).off));
}

// A turning foot controller without position lets the foot slide back with an ankle that
// cannot reach its goal.
TEST_F(LegsTest, TurningFootFollowsTheReachedAnkle) {
  const Matrix frame(Vector(), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1));
  BaseObject* foot = AddController(HIPHANDLE_IK_LEFT_FOOT, frame, {.position = false, .rotation = true});
  foot->GetDataInstance()->SetVector(IKFOOT_BALL, Vector(0, 2.5, -13));
  w.feet[kLeft].point = Vector(8, -30, -5);
  w.feet[kLeft].direction = Vector(8, -30, 25);
  HipFrameAndLegs(w);
  const Vector goal = w.feet[kLeft].point + Vector(0, 10, 1.8);
  const Vector ankle = Thigh(kLeft) + Normalize(goal - Thigh(kLeft)) * 88;
  ExpectNear(M(HIPHANDLE_POSE_LEFT_FOOT).off, ankle);
  // The ball moved by the same slide as the ankle.
  ExpectNear(M(HIPHANDLE_POSE_LEFT_FOOT).v3, Normalize(w.feet[kLeft].point + (ankle - goal) + Vector(0, 2.5, -13) - ankle));
}

}  // namespace
}  // namespace walktest
