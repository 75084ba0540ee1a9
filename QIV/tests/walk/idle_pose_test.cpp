// Idle pose: sway and noise fading with speed and sit blend, head, hand tips and feet.
#include <cmath>

#include "walk/walk_math.h"
#include "walk_fixture.h"

namespace {

using namespace walktest;
using hiphandle::walk::kLeft;
using hiphandle::walk::kRight;
using hiphandle::walk::Mirror;
using hiphandle::walk::WalkState;

// The trunk points and arm targets of a state, for comparisons in one go.
std::vector<Vector> BodyPoints(const WalkState& w) {
  return {w.hip,  w.hip_side, w.hip_front, w.spine, w.chest, w.chest_front, w.chest_side,
          w.arms[0].elbow_target, w.arms[1].elbow_target, w.arms[0].wrist_target, w.arms[1].wrist_target};
}

// Adds the head, head top and head direction to the body points, for tests where the head has to
// match too.
std::vector<Vector> PublishedLikePoints(const WalkState& w) {
  std::vector<Vector> out = BodyPoints(w);
  out.insert(out.end(), {w.head, w.head_top, w.head_direction});
  return out;
}

// With no side sway or noise amplitude and no twist, the idle pose at time 0 is the rest
// pose lowered by the sway's 0.25.
TEST_F(WalkTest, IdlePoseAtTimeZero) {
  bc->SetVector(HIPHANDLE_WALK_10507, Vector(0, 0, 0));
  bc->SetVector(HIPHANDLE_WALK_10569, Vector(0, 1, 1));
  const std::vector<Vector> rest = BodyPoints(RestState());
  StartAt(0.0);
  EXPECT_EQ(Pose().hip, Vector(0, 99.75, 2.5));
  const std::vector<Vector> idle = BodyPoints(Pose());
  // The index is streamed so that a failure names the point by its place in BodyPoints.
  for (size_t i = 0; i < rest.size(); ++i) EXPECT_EQ(idle[i], rest[i] + Vector(0, -0.25, 0)) << i;
}

TEST_F(WalkTest, AtTheIdleSpeedLimitThePoseIsTheRestPose) {
  const std::vector<Vector> rest = BodyPoints(RestState());
  // At speed 0.1 the idle motion has faded out completely: the points equal the rest pose exactly,
  // and the look offset is zero.
  StartAt(0.1);
  Frame(7);
  EXPECT_EQ(BodyPoints(Pose()), rest);
  EXPECT_EQ(Pose().idle_look, Vector(0, 0, 0));
}

// A negative speed (an override) idles as a speed of 0 does, not with the motion enlarged.
TEST_F(WalkTest, NegativeSpeedIdlesAsAStandingRig) {
  StartAt(0.0);
  Frame(13);
  const std::vector<Vector> standing = PublishedLikePoints(Pose());
  // Only the speed differs between the two poses, so exact equality shows a negative value is
  // treated as 0, not as a larger idle weight.
  bc->SetFloat(HIPHANDLE_SPEED, -1.0);
  Again();
  EXPECT_EQ(PublishedLikePoints(Pose()), standing);
}

TEST_F(WalkTest, IdleMotionFadesAsTheSpeedRises) {
  StartAt(0.0);
  Frame(20);
  const WalkState rest = RestState();
  const Float full = Len(Pose().hip - rest.hip);
  bc->SetFloat(HIPHANDLE_SPEED, 0.05);
  Again();
  // A speed of 0.05 is halfway to the 0.1 limit, and the hip's distance from rest halves, so the
  // fade is linear in speed (distance d at 0 gives 0.5 d).
  EXPECT_NEAR(Len(Pose().hip - rest.hip), 0.5 * full, 1e-9);
}

TEST_F(WalkTest, ConsecutiveIdleFramesMoveLittle) {
  StartAt(0.0);
  std::vector<Vector> last = PublishedLikePoints(Pose());
  Float moved = 0.0;
  // Each published point may move at most 0.5 per frame over 250 frames; the largest step is kept
  // so that a pose that never moves fails the last check.
  for (Int32 n = 1; n <= 250; ++n) {
    Frame(n);
    const std::vector<Vector> now = PublishedLikePoints(Pose());
    for (size_t i = 0; i < now.size(); ++i) {
      const Float d = Len(now[i] - last[i]);
      EXPECT_LE(d, 0.5) << "frame " << n << " point " << i;
      moved = std::max(moved, d);
    }
    last = now;
  }
  EXPECT_GT(moved, 0.0);  // it does move
}

TEST_F(WalkTest, TimeOffsetShiftsTheIdleMotion) {
  StartAt(0.0);
  Frame(30);
  const Vector hip = Pose().hip;
  // With the same frame, a time offset of 3 has to move the hip, because the idle motion is read
  // at a shifted time.
  bc->SetFloat(HIPHANDLE_TIME_OFFSET, 3.0);
  Again();
  EXPECT_NE(Pose().hip, hip);
}

// Seated, the sway, tilt, noise and twist vanish; the look stays.
TEST_F(WalkTest, SittingStillsTheBodyButNotTheLook) {
  bc->SetFloat(HIPHANDLE_SPEED, 0.0);
  doc->SetTime(BaseTime(40, 25));
  WalkState standing = RestState();
  // Only the clock and idle stages run, on fresh rest states, so the seated points can be compared
  // with the untouched rest points.
  hiphandle::walk::BlendGaitAndAdvanceClock(standing);
  hiphandle::walk::IdleSwayAndNoise(standing);
  bc->SetFloat(HIPHANDLE_SIT_BLEND, 1.0);
  WalkState seated = RestState();
  hiphandle::walk::BlendGaitAndAdvanceClock(seated);
  hiphandle::walk::IdleSwayAndNoise(seated);
  EXPECT_EQ(BodyPoints(seated), BodyPoints(RestState()));
  EXPECT_NE(standing.idle_look, Vector(0, 0, 0));
  EXPECT_EQ(seated.idle_look, standing.idle_look);
}

TEST_F(WalkTest, IdleHeadFollowsTheChestFrame) {
  bc->SetVector(HIPHANDLE_PREF_14028, Vector(1, 2, 3));
  StartAt(0.0);
  Frame(5);
  const WalkState& w = Pose();
  // The setting (1, 2, 3) reaches the head points through different parts: its z inside the chest
  // frame for the head, its y as a world z shift of the head top, and its x and y as a world shift
  // of the look point.
  const Matrix c = hiphandle::walk::ChestFrame(w.chest, w.chest_front, w.chest_side);
  EXPECT_EQ(w.head, c * (V(HIPHANDLE_CHESTLOCAL_HEAD) + Vector(0, 0, 3)));
  EXPECT_EQ(w.head_top, c * V(HIPHANDLE_CHESTLOCAL_HEAD_TOP) + Vector(0, 0, 2));
  EXPECT_EQ(w.head_direction, c * (V(HIPHANDLE_CHESTLOCAL_HEAD_DIRECTION) + w.idle_look) + Vector(1, 2, 0));
}

// Without noise the idle figure is symmetric, and so are its hand tips; the bend curve
// at the sit blend turns them.
TEST_F(WalkTest, IdleHandTipsAreMirroredAndBentBySitting) {
  bc->SetVector(HIPHANDLE_WALK_10507, Vector(0, 0, 0));
  bc->SetVector(HIPHANDLE_WALK_10569, Vector(0, 1, 1));
  // Equal bone lengths on both sides keep the figure symmetric, so the right tip is expected to be
  // the left tip with its x negated.
  for (Int32 id : {HIPHANDLE_LEFT_UPPER_ARM_LENGTH, HIPHANDLE_RIGHT_UPPER_ARM_LENGTH}) bc->SetFloat(id, 28);
  for (Int32 id : {HIPHANDLE_LEFT_FOREARM_LENGTH, HIPHANDLE_RIGHT_FOREARM_LENGTH}) bc->SetFloat(id, 26);
  StartAt(0.0);
  const Vector left = Pose().arms[kLeft].hand_tip;
  EXPECT_GT(left.x, 10.0);
  const Vector right = Pose().arms[kRight].hand_tip;
  EXPECT_NEAR(right.x, -left.x, 1e-9);
  EXPECT_NEAR(right.y, left.y, 1e-9);
  EXPECT_NEAR(right.z, left.z, 1e-9);
  bc->SetFloat(HIPHANDLE_SIT_BLEND, 1.0);
  Again();
  // Only the sit blend changes, and through the bend curve the left tip moves by more than 1.
  EXPECT_GT(Len(Pose().arms[kLeft].hand_tip - left), 1.0);
}

struct IdleFootCase {
  const char* name;
  Bool mirrored;
  // The offset expected on the right foot: the same offset as the left, or the same with its x
  // negated when mirroring is on.
  Vector right_offset;
};

void PrintTo(const IdleFootCase& c, std::ostream* os) { *os << c.name; }

class IdleFeetTest : public WalkTest, public ::testing::WithParamInterface<IdleFootCase> {};

TEST_P(IdleFeetTest, FeetAtTheirMarkersPlusTheStandingOffset) {
  const IdleFootCase& c = GetParam();
  const Vector o(3, 1, -2);
  bc->SetVector(HIPHANDLE_PREF_12071, o);
  bc->SetBool(HIPHANDLE_PREF_10557, c.mirrored);
  // The gait value 0.3 is expected back as the lift of both toes.
  bc->SetFloat(HIPHANDLE_GAIT_14015, 0.3);
  StartAt(0.0);
  EXPECT_EQ(V(HIPHANDLE_POSE_LEFT_FOOT_POINT), V(HIPHANDLE_MARKER_LEFT_FOOT) + o);
  EXPECT_EQ(V(HIPHANDLE_POSE_LEFT_FOOT_DIRECTION), V(HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION) + o);
  const Vector right = V(HIPHANDLE_MARKER_RIGHT_FOOT) + c.right_offset;
  EXPECT_EQ(V(HIPHANDLE_POSE_RIGHT_FOOT_POINT), right);
  // The right foot's direction point keeps the marker's offset from the foot point, so the
  // standing offset shifts both points equally.
  EXPECT_EQ(V(HIPHANDLE_POSE_RIGHT_FOOT_DIRECTION),
            right + (V(HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION) - V(HIPHANDLE_MARKER_RIGHT_FOOT)));
  EXPECT_EQ(F(HIPHANDLE_POSE_LEFT_TOE_LIFT), 0.3);
  EXPECT_EQ(F(HIPHANDLE_POSE_RIGHT_TOE_LIFT), 0.3);
}

INSTANTIATE_TEST_SUITE_P(Cases, IdleFeetTest,
                         ::testing::Values(IdleFootCase{"same offset", false, {3, 1, -2}},
                                           IdleFootCase{"mirrored offset", true, {-3, 1, -2}}));

}  // namespace
