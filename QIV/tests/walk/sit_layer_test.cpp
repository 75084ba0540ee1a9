// Sit layer: the seated pose from the sit curves at the sit blend.
#include "walk/walk_math.h"
#include "walk_fixture.h"

namespace {

using namespace walktest;
using hiphandle::walk::kLeft;
using hiphandle::walk::kRight;
using hiphandle::walk::Mirror;
using hiphandle::walk::WalkState;

class SitTest : public WalkTest {
 protected:
  // The idle pose of the current frame at a sit blend.
  const WalkState& SitAt(Float sigma) {
    bc->SetFloat(HIPHANDLE_SIT_BLEND, sigma);
    Again();
    return Pose();
  }
};

// Fully seated with the default curves and offset: the body has dropped by 40 and moved
// back by 45, still (no sway), with spine and chest at their lengths.
TEST_F(SitTest, FullySeatedPose) {
  StartAt(0.0);
  Frame(10);
  const WalkState rest = RestState();
  const WalkState& w = SitAt(1.0);
  ExpectNear(w.hip, rest.hip + Vector(0, -40, 45));
  EXPECT_NEAR(Len(w.spine - w.hip), w.spine_length, 1e-9);
  EXPECT_NEAR(Len(w.chest - w.spine), w.chest_length, 1e-9);
  EXPECT_LT(w.head.y, rest.chest.y);  // the head came down with the chest
  // Still: another frame gives the same body.
  const Vector hip = w.hip, wrist = w.arms[kLeft].wrist_target, face = w.head_direction;
  Frame(30);
  EXPECT_EQ(Pose().hip, hip);
  EXPECT_EQ(Pose().arms[kLeft].wrist_target, wrist);
  EXPECT_NE(Pose().head_direction, face);  // the look still turns the face
}

TEST_F(SitTest, HandsFollowTheirCurvesMirroredForTheRight) {
  StartAt(0.0);
  Frame(10);
  const WalkState& w = SitAt(1.0);
  for (auto get : {+[](const hiphandle::walk::ArmWork& a) { return a.elbow_target; },
                   +[](const hiphandle::walk::ArmWork& a) { return a.wrist_target; },
                   +[](const hiphandle::walk::ArmWork& a) { return a.elbow_pole; },
                   +[](const hiphandle::walk::ArmWork& a) { return a.hand_direction; }})
    ExpectNear(get(w.arms[kRight]), Mirror(get(w.arms[kLeft])));
  const WalkState rest = RestState();
  EXPECT_NE(w.arms[kLeft].wrist_target, rest.arms[kLeft].wrist_target);
}

// The hand drop (S.y + 40) x sigma x 0.4 is subtracted from the wrists' and hand
// directions' height: a seat 20 units lower than the default offset takes the elbows
// down with the body and the hands 8 units less far.
TEST_F(SitTest, LowerSeatDropsTheHands) {
  StartAt(0.0);
  Frame(10);
  const WalkState high = SitAt(1.0);
  bc->SetVector(HIPHANDLE_SIT_OFFSET, Vector(5, -60, 45));
  const WalkState& low = SitAt(1.0);
  const Float body = low.hip.y - high.hip.y;
  EXPECT_LT(body, 0.0);
  EXPECT_NEAR(low.arms[kLeft].elbow_target.y - high.arms[kLeft].elbow_target.y, body, 1e-9);
  EXPECT_NEAR(low.arms[kLeft].wrist_target.y - high.arms[kLeft].wrist_target.y, body + 8.0, 1e-9);
  EXPECT_NEAR(low.arms[kRight].hand_direction.y - high.arms[kRight].hand_direction.y, body + 8.0, 1e-9);
}

// Without a sit blend the layer does not run: the spine keeps its idle place (the chest
// marker, no spine bones linked) instead of being drawn to the spine length.
TEST_F(SitTest, NoSitBlendNoLengthCorrection) {
  bc->SetVector(HIPHANDLE_SIT_OFFSET, Vector(0, 0, 0));
  StartAt(0.0);
  Frame(10);
  const WalkState& standing = SitAt(0.0);
  EXPECT_NEAR(Len(standing.spine - standing.hip), Len(V(HIPHANDLE_MARKER_CHEST) - V(HIPHANDLE_MARKER_HIP)), 1e-9);
  const Vector hip = standing.hip;
  const WalkState& barely = SitAt(1e-12);
  EXPECT_NEAR(Len(barely.spine - barely.hip), barely.spine_length, 1e-9);
  ExpectNear(barely.hip, hip, 1e-6);
  // The hip front point takes the posture's x at once, whatever the curves say.
  bc->SetVector(HIPHANDLE_PREF_14027, Vector(2, 0, 0));
  const Vector front = SitAt(0.0).hip_front;
  ExpectNear(SitAt(1e-12).hip_front, front + Vector(2, 0, 0), 1e-6);
}

}  // namespace
