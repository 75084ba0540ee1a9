// Hands, hand controllers, the finger chains and the thumb, with the rig's curls blended
// toward the IK Hand's values.
#include <vector>

#include "tag_fixture.h"

namespace tagtest {
namespace {

// The reference hand frame: X = -x, Y = +y, Z = -z at the wrist (69, 146, 0).
const Vector kHx = kHandFrame.v1, kHy = kHandFrame.v2, kHz = kHandFrame.v3;

class HandsTest : public TagTest {
 protected:
  void SetUp() override {
    TagTest::SetUp();
    WriteReferencePose(bc);  // B and every rest offset the identity: joints show their frames
    Joint(HIPHANDLE_CHARACTER);
    Joint(HIPHANDLE_BONE_CHEST);
    for (Int32 id : {HIPHANDLE_BONE_LEFT_SHOULDER, HIPHANDLE_BONE_LEFT_ELBOW, HIPHANDLE_BONE_LEFT_HAND,
                     HIPHANDLE_BONE_RIGHT_SHOULDER, HIPHANDLE_BONE_RIGHT_ELBOW, HIPHANDLE_BONE_RIGHT_HAND})
      Joint(id);
  }
  // A chain of `count` joints linked at `link`, each the first child of the one before.
  std::vector<BaseObject*> Chain(Int32 link, Int32 count) {
    std::vector<BaseObject*> joints{Joint(link)};
    for (Int32 i = 1; i < count; ++i) joints.push_back(Joint(0, joints.back()));
    return joints;
  }
  // Points of a chain (hand-frame coordinates): from (1, 0, 2), then 3, 2 and 1 along z.
  void ChainPoints(Int32 base) {
    const Vector p0(1, 0, 2);
    bc->SetVector(base, p0);
    bc->SetVector(base + 1, p0 + Vector(0, 0, 3));
    bc->SetVector(base + 2, p0 + Vector(0, 0, 5));
    bc->SetVector(base + 3, p0 + Vector(0, 0, 6));
  }
  BaseObject* IKHand(Int32 link, Float weight) {
    BaseObject* h = Controller(link, qivtag::kIKHandType, IKHAND_FOLLOW);
    h->GetDataInstance()->SetFloat(IKHAND_FINGER_WEIGHT, weight);
    return h;
  }
};

const Vector kIndexStart = kHandFrame * Vector(1, 0, 2);

TEST_F(HandsTest, StraightFingerRunsAlongTheHand) {
  auto index = Chain(HIPHANDLE_BONE_LEFT_INDEX, 3);
  ChainPoints(HIPHANDLE_LEFT_INDEX_POINT_1);
  bc->SetFloat(HIPHANDLE_CONTROLLER_INFLUENCE, 1.0);
  Evaluate();
  const Float along[] = {0, 3, 5};
  for (int j = 0; j < 3; ++j)
    EXPECT_TRUE(Near(index[j]->GetMg(), Matrix(kIndexStart + kHz * along[j], kHx, kHy, kHz))) << j;
}

// A curl of 1 bends each joint a right angle toward the side: -X on the left, +X on the right.
TEST_F(HandsTest, FullyCurledFingerBendsTowardItsSide) {
  auto left = Chain(HIPHANDLE_BONE_LEFT_INDEX, 3);
  auto right = Chain(HIPHANDLE_BONE_RIGHT_INDEX, 3);
  ChainPoints(HIPHANDLE_LEFT_INDEX_POINT_1);
  ChainPoints(HIPHANDLE_RIGHT_INDEX_POINT_1);
  for (Int32 id : {HIPHANDLE_LEFT_INDEX_CURL_1, HIPHANDLE_LEFT_INDEX_CURL_2, HIPHANDLE_RIGHT_INDEX_CURL_1,
                   HIPHANDLE_RIGHT_INDEX_CURL_2})
    bc->SetFloat(id, 1.0);
  Evaluate();
  // The hand's X is world -x: the left fingers curl toward +x, the right ones toward -x.
  const Vector p = kIndexStart;
  EXPECT_TRUE(Near(left[0]->GetMg(), Matrix(p, -kZ, kY, kX)));
  EXPECT_TRUE(Near(left[1]->GetMg(), Matrix(p + kX * 3, kX, kY, kZ)));
  EXPECT_TRUE(Near(left[2]->GetMg(), Matrix(p + kX * 3 + kZ * 2, kZ, kY, -kX)));
  EXPECT_TRUE(Near(right[0]->GetMg(), Matrix(p, kZ, kY, -kX)));
  EXPECT_TRUE(Near(right[1]->GetMg(), Matrix(p - kX * 3, kX, kY, kZ)));
}

// The first joint's direction for a curl c on the left: the blend of Hz and -Hx.
Vector LeftDirection(Float c) { return (kHz * (1.0 - c) - kHx * c).GetNormalized(); }

// The effective curl r + (h - r) * w, with the rig's curl r = 1 and the IK Hand's value h = 0.
struct BlendCase {
  const char* name;
  Bool hand;           // an IK Hand linked (else nothing, or an elbow when type is set)
  Int32 type;
  Float fingerWeight, influence;
  Float curl;
};
const BlendCase kBlendCases[] = {
    {"no hand", false, 0, 0, 1, 1.0},
    {"weight 0", true, qivtag::kIKHandType, 0, 1, 1.0},
    {"weight 1", true, qivtag::kIKHandType, 1, 1, 0.0},
    {"weight 1 at half strength", true, qivtag::kIKHandType, 1, 0.5, 0.5},
    {"not an IK Hand", true, kIKElbowType, 1, 1, 1.0},
    // Not above 0: the rest value 0.05 of the index, extrapolated by -1.
    {"weight -1", true, qivtag::kIKHandType, -1, 1, 1.95},
    // Non-finite weights count as 0.
    {"weight NaN", true, qivtag::kIKHandType, std::nan(""), 1, 1.0},
    {"weight infinite", true, qivtag::kIKHandType, INFINITY, 1, 1.0},
    {"strength infinite", true, qivtag::kIKHandType, 1, INFINITY, 1.0},
    {"infinite times 0", true, qivtag::kIKHandType, INFINITY, 0, 1.0},
};

TEST_F(HandsTest, CurlBlendsTheRigsCurlTowardTheHandsValue) {
  for (const BlendCase& c : kBlendCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    auto index = Chain(HIPHANDLE_BONE_LEFT_INDEX, 3);
    ChainPoints(HIPHANDLE_LEFT_INDEX_POINT_1);
    bc->SetFloat(HIPHANDLE_LEFT_INDEX_CURL_1, 1.0);
    bc->SetFloat(HIPHANDLE_CONTROLLER_INFLUENCE, c.influence);
    if (c.hand) {
      BaseObject* h = Controller(HIPHANDLE_IK_LEFT_HAND, c.type, IKHAND_FOLLOW);
      h->GetDataInstance()->SetFloat(IKHAND_FINGER_WEIGHT, c.fingerWeight);
      h->GetDataInstance()->SetFloat(IKHAND_INDEX_CURL_1, 0.0);
    }
    Evaluate();
    EXPECT_TRUE(Near(index[0]->GetMg().v3, LeftDirection(c.curl)));
    for (BaseObject* j : index) {
      const Matrix m = j->GetMg();
      for (Float v : {m.off.x, m.v1.x, m.v2.y, m.v3.z}) EXPECT_TRUE(std::isfinite(v));
    }
  }
}

TEST_F(HandsTest, ChainMissingAJointIsSkippedAndAFourthJointIsNeverSet) {
  auto index = Chain(HIPHANDLE_BONE_LEFT_INDEX, 2);
  auto middle = Chain(HIPHANDLE_BONE_LEFT_MIDDLE, 4);
  ChainPoints(HIPHANDLE_LEFT_INDEX_POINT_1);
  ChainPoints(HIPHANDLE_LEFT_MIDDLE_POINT_1);
  const Matrix indexLocal = index[1]->GetMl(), fourthLocal = middle[3]->GetMl();
  Evaluate();
  EXPECT_FALSE(Moved(index[0]));
  EXPECT_EQ(index[1]->GetMl(), indexLocal);
  for (int j = 0; j < 3; ++j) EXPECT_TRUE(Moved(middle[j])) << j;
  // The fourth joint hangs under the third: it moved with it but kept its local matrix.
  EXPECT_EQ(middle[3]->GetMl(), fourthLocal);
}

// Chains linked into one column of joints: where they share joints, or one hangs below
// another, every joint ends where posing the chains one after another (index, then middle)
// leaves it. The reference poses them so in two evaluations, one chain linked in each.
struct SharedChainCase {
  const char* name;
  Int32 joints;         // joints in the column
  Int32 index, middle;  // where in the column each chain starts
};
const SharedChainCase kSharedChainCases[] = {
    {"middle on the index's second joint", 4, 0, 1},
    {"index on the middle's second joint", 4, 1, 0},
    {"middle below the index's last joint", 6, 0, 3},
};

TEST_F(HandsTest, ChainsSharingJointsEndAsPosedOneAfterAnother) {
  for (const SharedChainCase& c : kSharedChainCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const auto column = Chain(0, c.joints);
    std::vector<Matrix> start;
    for (BaseObject* j : column) start.push_back(j->GetMl());
    ChainPoints(HIPHANDLE_LEFT_INDEX_POINT_1);
    ChainPoints(HIPHANDLE_LEFT_MIDDLE_POINT_1);
    bc->SetFloat(HIPHANDLE_LEFT_INDEX_CURL_1, 0.3);
    bc->SetFloat(HIPHANDLE_LEFT_INDEX_CURL_2, 0.6);
    bc->SetFloat(HIPHANDLE_LEFT_MIDDLE_CURL_1, 0.8);
    bc->SetFloat(HIPHANDLE_LEFT_MIDDLE_CURL_2, 0.1);
    auto link = [&](BaseObject* index, BaseObject* middle) {
      bc->SetLink(HIPHANDLE_BONE_LEFT_INDEX, index);
      bc->SetLink(HIPHANDLE_BONE_LEFT_MIDDLE, middle);
    };

    link(column[c.index], nullptr);
    Evaluate();
    link(nullptr, column[c.middle]);
    Evaluate();
    std::vector<Matrix> expected;
    for (BaseObject* j : column) expected.push_back(j->GetMg());

    for (size_t j = 0; j < column.size(); ++j) column[j]->SetMl(start[j]);
    link(column[c.index], column[c.middle]);
    Evaluate();
    for (size_t j = 0; j < column.size(); ++j) EXPECT_TRUE(Near(column[j]->GetMg(), expected[j])) << j;
  }
}

TEST_F(HandsTest, FingerJointsGoToBaseTimesFrameTimesTheirRestOffsets) {
  const Matrix base = Turned(Vector(0, 1, 0), 0.5, Vector(10, 0, 5));
  bc->SetMatrix(HIPHANDLE_BASE_MATRIX, base);
  auto ring = Chain(HIPHANDLE_BONE_RIGHT_RING, 3);
  ChainPoints(HIPHANDLE_RIGHT_RING_POINT_1);
  for (Int32 j = 0; j < 3; ++j)
    bc->SetMatrix(HIPHANDLE_RIGHT_RING_REST_1 + j, Turned(Vector(0, 0, 1), 0.3 * (j + 1), Vector(j, 1, 0)));
  Evaluate();
  const Float along[] = {0, 3, 5};
  for (Int32 j = 0; j < 3; ++j) {
    const Matrix frame(kIndexStart + kHz * along[j], kHx, kHy, kHz);
    EXPECT_TRUE(Near(ring[j]->GetMg(), base * frame * bc->GetMatrix(HIPHANDLE_RIGHT_RING_REST_1 + j))) << j;
  }
}

TEST_F(HandsTest, HandControllersFollowMirroredOnTheRight) {
  BaseObject* left = IKHand(HIPHANDLE_IK_LEFT_HAND, 0);
  BaseObject* right = IKHand(HIPHANDLE_IK_RIGHT_HAND, 0);
  Evaluate();
  const Vector w = kHandFrame.off;
  EXPECT_TRUE(Near(left->GetMg(), Matrix(w, kHz, kHx, kHy)));
  EXPECT_TRUE(Near(right->GetMg(), Matrix(w, -kHz, -kHx, kHy)));
}

class ThumbTest : public HandsTest {
 protected:
  void SetUp() override {
    HandsTest::SetUp();
    for (const qivtag::ArmRow& arm : qivtag::kArmRows) {
      const Int32 side = arm.side;
      thumbs[side] = Chain(qivtag::kLinkIds[qivtag::kThumbRow.link[side]], 3);
      ChainPoints(qivtag::kThumbRow.dataBase[side]);
      ChainPoints(qivtag::kPinkyRow.dataBase[side]);
    }
    Joint(HIPHANDLE_BONE_LEFT_PINKY);
    Joint(HIPHANDLE_BONE_RIGHT_PINKY);
    hands[0] = IKHand(HIPHANDLE_IK_LEFT_HAND, 1);
    hands[1] = IKHand(HIPHANDLE_IK_RIGHT_HAND, 1);
    bc->SetFloat(HIPHANDLE_CONTROLLER_INFLUENCE, 1.0);
  }
  void SetThumbValues(Float c1, Float c2) {
    for (BaseObject* h : hands) {
      h->GetDataInstance()->SetFloat(IKHAND_THUMB_CURL_1, c1);
      h->GetDataInstance()->SetFloat(IKHAND_THUMB_CURL_2, c2);
    }
  }
  std::vector<BaseObject*> thumbs[2];
  BaseObject* hands[2] = {};
};

// Curl 0: the first joint points along its rest direction below the hand, tilted toward
// -X on the left and +X on the right; its X is taken against Hz - s*Hx.
TEST_F(ThumbTest, RestDirectionOfTheFirstJoint) {
  SetThumbValues(0.0, 0.0);
  Evaluate();
  const Vector leftDir = (-kHy - kHx * 0.2).GetNormalized();
  const Vector rightDir = (-kHy + kHx * 0.2).GetNormalized();
  EXPECT_TRUE(Near(thumbs[0][0]->GetMg().v3, leftDir));
  EXPECT_TRUE(Near(thumbs[1][0]->GetMg().v3, rightDir));
  EXPECT_TRUE(Near(thumbs[0][0]->GetMg().v1, Cross(kHz + kHx, leftDir).GetNormalized()));
  EXPECT_TRUE(Near(thumbs[1][0]->GetMg().v1, Cross(kHz - kHx, rightDir).GetNormalized()));
}

// Each hand's thumb offsets steer only its own thumb: the first offset the first joint,
// the second the second.
TEST_F(ThumbTest, ThumbOffsetsActPerSide) {
  SetThumbValues(1.0, 1.0);
  Evaluate();
  Matrix before[2][3];
  for (int s = 0; s < 2; ++s)
    for (int j = 0; j < 3; ++j) before[s][j] = thumbs[s][j]->GetMg();
  // Full curl with no offset: the first joint along Hz.
  EXPECT_TRUE(Near(before[0][0].v3, kHz));

  hands[0]->GetDataInstance()->SetVector(IKHAND_THUMB_OFFSET_2, Vector(0, 100, 0));
  Evaluate();
  EXPECT_EQ(thumbs[0][0]->GetMg(), before[0][0]);
  EXPECT_FALSE(Near(thumbs[0][1]->GetMg().v3, before[0][1].v3));
  for (int j = 0; j < 3; ++j) EXPECT_TRUE(Near(thumbs[1][j]->GetMg(), before[1][j])) << j;

  hands[1]->GetDataInstance()->SetVector(IKHAND_THUMB_OFFSET_1, Vector(0, 100, 0));
  Evaluate();
  EXPECT_TRUE(Near(thumbs[1][0]->GetMg().v3, (kHz + kY).GetNormalized()));
}

// The last joint bends toward the pinky's knuckle; without a pinky link it is not set.
TEST_F(ThumbTest, LastJointBendsTowardThePinkyKnuckle) {
  SetThumbValues(0.0, 1.0);
  Evaluate();
  const Vector knuckle = kHandFrame * bc->GetVector(HIPHANDLE_LEFT_PINKY_POINT_1);
  const Matrix last = thumbs[0][2]->GetMg();
  EXPECT_TRUE(Near(last.v3, (knuckle - last.off).GetNormalized()));

  bc->SetLink(HIPHANDLE_BONE_LEFT_PINKY, nullptr);
  thumbs[0][2]->SetMl(Matrix(Vector(1, 1, 1), kX, kY, kZ));
  Evaluate();
  EXPECT_EQ(thumbs[0][2]->GetMl(), Matrix(Vector(1, 1, 1), kX, kY, kZ));
}

// Exported end joints often sit on their parents: a joint whose next one stands on it has
// no length to aim with, and bends from the previous direction as a joint of any length
// does, keeping full axes.
TEST_F(ThumbTest, AJointWithItsNextOneOnItKeepsItsDirection) {
  auto index = Chain(HIPHANDLE_BONE_LEFT_INDEX, 3);
  ChainPoints(HIPHANDLE_LEFT_INDEX_POINT_1);
  const Vector p0 = bc->GetVector(HIPHANDLE_LEFT_INDEX_POINT_1);
  const Vector p2 = bc->GetVector(HIPHANDLE_LEFT_INDEX_POINT_3);
  bc->SetVector(HIPHANDLE_LEFT_INDEX_POINT_2, p0);  // the second joint on the first
  bc->SetVector(HIPHANDLE_LEFT_INDEX_POINT_4, p2);  // the fourth on the third
  bc->SetVector(HIPHANDLE_LEFT_THUMB_POINT_4, bc->GetVector(HIPHANDLE_LEFT_THUMB_POINT_3));
  hands[0]->GetDataInstance()->SetFloat(IKHAND_INDEX_CURL_1, 0.3);  // the hands steer at full weight
  hands[0]->GetDataInstance()->SetFloat(IKHAND_INDEX_CURL_2, 0.6);
  SetThumbValues(0.5, 0.0);
  Evaluate();

  EXPECT_TRUE(Near(index[0]->GetMg().v3, LeftDirection(0.3)));
  EXPECT_EQ(index[1]->GetMg().off, index[0]->GetMg().off);
  const Matrix second = index[1]->GetMg();
  EXPECT_TRUE(Near(index[2]->GetMg().v3, (second.v3 * 0.4 - second.v1 * 0.6).GetNormalized()));
  // A curl of 0 toward the pinky's knuckle: straight on.
  EXPECT_TRUE(Near(thumbs[0][2]->GetMg().v3, thumbs[0][1]->GetMg().v3));
  for (BaseObject* j : {index[0], index[1], index[2], thumbs[0][2]}) {
    const Matrix m = j->GetMg();
    for (const Vector& axis : {m.v1, m.v2, m.v3}) EXPECT_NEAR(axis.GetLength(), 1.0, 1e-9);
  }
}

}  // namespace
}  // namespace tagtest
