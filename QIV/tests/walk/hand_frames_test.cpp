// The hand stage: the hand tip points from the bend curve, the arm action's key poses and
// the IK hand's direction handle, and the hand frames aimed at them.
#include <string>

#include "oqivikhand.h"
#include "walk_stage_fixture.h"

namespace walktest {
namespace {

class HandFramesTest : public WalkStageTest {
 protected:
  // An arm rebuilt as the hand stage does, in `chest`: by default its own chest frame, y
  // across the rig's x axis.
  ArmChain Chain(Side side) const { return Chain(side, HandChest()); }
  ArmChain Chain(Side side, const Matrix& chest) const {
    const ArmWork& a = w.arms[side];
    return BuildArmChain(chest, a.shoulder_offset, a.elbow_target, a.wrist_target, a.hand_direction, 24, 24);
  }
  Matrix HandChest() const {
    const Vector z = Normalize(w.chest - w.chest_front);
    const Vector y = Normalize(Cross(z, Vector(1, 0, 0)));
    return Matrix(w.chest, Normalize(Cross(y, z)), y, z);
  }
  Vector Preset(const ArmChain& c, Side side, Int32 id) const {
    const Vector v = side == kLeft ? Mirror(V(id)) : V(id);
    return c.x * v.x + c.y * v.y + c.z * v.z;
  }
  Vector BendOffset(const ArmChain& c, Side side) const {
    const Float bend = CurveValue(*bc, HIPHANDLE_HAND_BEND_CURVE, ClampValue((w.speed - 0.1) / 0.9, 0, 1));
    return BentHandOffset(c, bend, V(HIPHANDLE_PREF_10608), side == kLeft ? 1.0 : -1.0);
  }
};

TEST_F(HandFramesTest, WithoutActionTheHandBendsByTheSpeedCurve) {
  bc->SetVector(HIPHANDLE_PREF_10608, Vector(2, 50, 3));
  HandFrames(w);
  const ArmChain left = Chain(kLeft);
  const Vector tip = left.wrist + BendOffset(left, kLeft);
  ExpectNear(V(HIPHANDLE_POSE_LEFT_HAND), tip);
  const Matrix frame = M(HIPHANDLE_POSE_LEFT_HAND_FRAME);
  ExpectNear(frame.off, left.wrist);
  ExpectNear(frame.v3, Normalize(tip - left.wrist));
  EXPECT_NEAR(Dot(frame.v1, frame.v3), 0, 1e-12);
  EXPECT_NEAR(Dot(frame.v1, left.y), 0, 1e-12);
  // Mirrored arms give mirrored hands.
  ExpectNear(V(HIPHANDLE_POSE_RIGHT_HAND), Mirror(V(HIPHANDLE_POSE_LEFT_HAND)));
  ExpectNear(M(HIPHANDLE_POSE_RIGHT_HAND_FRAME).off, Mirror(frame.off));
}

// The hand stage builds its own chest frame across the rig's x axis. Where that frame loses
// an axis (the chest facing along x) or the chest's own x has turned a quarter or more from
// the rig's x, the arms go into the arm stage's frame instead (over the last 30 degrees
// before the quarter the hands go over from their places in one to those in the other). An
// arm stage frame without axes (the chest side point on the chest's z line) leaves the hand
// stage's own.
struct HandChestCase {
  const char* name;
  Vector front, side;  // chest front and side points, offsets from the chest
  bool armStageFrame;
};
const HandChestCase kHandChests[] = {
    {"Upright", Vector(0, 0, -45), Vector(45, 0, 0), false},
    {"LeaningAndTurnedAFifth", Vector(-14, 9, -42), Vector(43, 0, -14), false},
    {"FacingAlongX", Vector(-45, 0, 0), Vector(0, 0, -45), true},
    {"TurnedAHalf", Vector(0, 0, 45), Vector(-45, 0, 0), true},
    {"TurnedTwoThirdsOfAHalf", Vector(-39, 0, 22.5), Vector(-22.5, 0, -39), true},
    {"ArmStageFrameWithoutAxes", Vector(0, 0, -45), Vector(0, 0, 45), false},
};
class HandChestTest : public HandFramesTest, public ::testing::WithParamInterface<HandChestCase> {};

TEST_P(HandChestTest, ArmsGoIntoTheHandStagesFrameUnlessItFails) {
  const HandChestCase& c = GetParam();
  w.chest_front = w.chest + c.front;
  w.chest_side = w.chest + c.side;
  w.chest_frame = ChestFrame(w.chest, w.chest_front, w.chest_side);
  HandFrames(w);
  const Matrix chest = c.armStageFrame ? w.chest_frame : HandChest();
  for (Side side : {kLeft, kRight}) {
    const ArmChain arm = Chain(side, chest);
    const Int32 s = side;
    EXPECT_EQ(M(HIPHANDLE_POSE_LEFT_HAND_FRAME + s).off, arm.wrist) << s;
    ExpectNear(V(HIPHANDLE_POSE_LEFT_HAND + s), arm.wrist + BendOffset(arm, side));
  }
}
INSTANTIATE_TEST_SUITE_P(Chests, HandChestTest, ::testing::ValuesIn(kHandChests),
                         [](const auto& info) { return std::string(info.param.name); });

// A chest rolled about its z through the band: each wrist and hand tip lies on the line
// between its places in the two frames, both hands at the same share, which grows as the
// chest turns on. The frames themselves are not blended: a frame rolled part of the way
// would put the hands elsewhere.
TEST_F(HandFramesTest, OverTheBandTheHandsGoFromOnePlaceToTheOther) {
  const Matrix upright = w.chest_frame;
  Float last = 0;
  for (Float degrees : {65.0, 75.0, 85.0}) {
    SCOPED_TRACE(degrees);
    const Float a = degrees * PI / 180;
    w.chest_side = w.chest + (upright.v1 * std::cos(a) + upright.v2 * std::sin(a)) * 45;
    w.chest_frame = ChestFrame(w.chest, w.chest_front, w.chest_side);
    HandFrames(w);
    Float shares[2];
    for (Side side : {kLeft, kRight}) {
      const ArmChain own = Chain(side), turned = Chain(side, w.chest_frame);
      const Vector ownTip = own.wrist + BendOffset(own, side), turnedTip = turned.wrist + BendOffset(turned, side);
      const Int32 i = side;
      const Vector tip = V(HIPHANDLE_POSE_LEFT_HAND + i);
      const Float s = Dot(tip - ownTip, turnedTip - ownTip) / Dot(turnedTip - ownTip, turnedTip - ownTip);
      ExpectNear(tip, Lerp(ownTip, turnedTip, s));
      ExpectNear(M(HIPHANDLE_POSE_LEFT_HAND_FRAME + i).off, Lerp(own.wrist, turned.wrist, s));
      shares[side] = s;
    }
    EXPECT_NEAR(shares[kLeft], shares[kRight], 1e-9);
    EXPECT_GT(shares[kLeft], last);
    EXPECT_LT(shares[kLeft], 1);
    last = shares[kLeft];
  }
}

// Speed exactly 0.1 takes the curve; just below, the hand keeps aiming at the idle tip.
TEST_F(HandFramesTest, BelowWalkingSpeedTheIdleTipStays) {
  w.arms[kLeft].hand_tip = Vector(30, 90, -20);
  w.speed = 0.1;
  HandFrames(w);
  const ArmChain left = Chain(kLeft);
  ExpectNear(V(HIPHANDLE_POSE_LEFT_HAND), left.wrist + BendOffset(left, kLeft));
  w.speed = 0.0999;
  HandFrames(w);
  ExpectNear(V(HIPHANDLE_POSE_LEFT_HAND), Vector(30, 90, -20));
}

// The right hand's default action at full amount, walking: at the quarter boundaries the
// tip sits on the key poses (walk presets), K3 reached at t = 0.75.
struct HandKeyCase {
  const char* name;
  Float timing, amount;
  Int32 key;  // walk preset at which the tip sits
};

void PrintTo(const HandKeyCase& c, std::ostream* os) { *os << c.name; }

class HandKeyTest : public HandFramesTest, public ::testing::WithParamInterface<HandKeyCase> {};

TEST_P(HandKeyTest, TipOnTheKeyPose) {
  bc->SetFloat(HIPHANDLE_ARM_13006, GetParam().amount);
  bc->SetFloat(HIPHANDLE_ARM_13009, GetParam().timing);
  HandFrames(w);
  const ArmChain right = Chain(kRight);
  ExpectNear(V(HIPHANDLE_POSE_RIGHT_HAND), right.wrist + Preset(right, kRight, GetParam().key));
}

INSTANTIATE_TEST_SUITE_P(WalkHands, HandKeyTest,
                         ::testing::Values(HandKeyCase{"start", 0.0, 1, HIPHANDLE_PRESET_13020},
                                           HandKeyCase{"first_quarter", 0.25, 1, HIPHANDLE_PRESET_12999},
                                           HandKeyCase{"half", 0.5, 1, HIPHANDLE_PRESET_13030},
                                           HandKeyCase{"third_quarter", 0.75, 1, HIPHANDLE_PRESET_13040},
                                           HandKeyCase{"last_quarter_small_amount", 0.9, 0.25, HIPHANDLE_PRESET_13040}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandFramesTest, LastQuarterFullAmountFollowsTheTimedPose) {
  bc->SetFloat(HIPHANDLE_ARM_13006, 1.0);
  bc->SetFloat(HIPHANDLE_ARM_13009, 1.0);
  HandFrames(w);
  const ArmChain right = Chain(kRight);
  const Vector k3 = Preset(right, kRight, HIPHANDLE_PRESET_13040);
  const Vector k4 = Preset(right, kRight, HIPHANDLE_PRESET_13050);
  ExpectNear(V(HIPHANDLE_POSE_RIGHT_HAND), right.wrist + k3 + (k4 - k3) * 0.99975);
}

// Standing, the left hand mirrors the stand presets; its rest-set mix moves the first key
// in x and z only.
TEST_F(HandFramesTest, StandingLeftHandMirrorsAndMixesTheFirstKey) {
  w.speed = 0.1;
  bc->SetFloat(HIPHANDLE_ARM_13013, 1.0);
  bc->SetFloat(HIPHANDLE_ARM_13066, 0.5);
  bc->SetVector(HIPHANDLE_PRESET_15060, Vector(9, 40, 10));
  HandFrames(w);
  const ArmChain left = Chain(kLeft);
  const Vector k0 = V(HIPHANDLE_PRESET_15020);
  const Vector mixed(Lerp(k0.x, 9.0, 0.5), k0.y, Lerp(k0.z, 10.0, 0.5));
  const Vector m = Mirror(mixed);
  ExpectNear(V(HIPHANDLE_POSE_LEFT_HAND), left.wrist + left.x * m.x + left.y * m.y + left.z * m.z);
}

// The alternative switch selects its own settings even at amount 0 of the default.
TEST_F(HandFramesTest, DefaultAmountZeroIgnoresTheAlternativeSettings) {
  bc->SetFloat(HIPHANDLE_ARM_13014, 1.0);
  bc->SetFloat(HIPHANDLE_ARM_13016, 0.5);
  HandFrames(w);
  const ArmChain left = Chain(kLeft);
  ExpectNear(V(HIPHANDLE_POSE_LEFT_HAND), left.wrist + BendOffset(left, kLeft));
  bc->SetBool(HIPHANDLE_ARM_13012, true);
  HandFrames(w);
  ExpectNear(V(HIPHANDLE_POSE_LEFT_HAND), left.wrist + Preset(left, kLeft, HIPHANDLE_PRESET_13030));
}

// The IK hand's direction handle: 15 units along its x axis for the left hand, along -x
// for the right one, turned by its angle.
TEST_F(HandFramesTest, HandControllerDirectionHandlePullsTheTip) {
  const Matrix frame(Vector(40, 100, -30), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0));
  for (Int32 link : {HIPHANDLE_IK_LEFT_HAND, HIPHANDLE_IK_RIGHT_HAND}) {
    BaseObject* hand = AddController(link, frame, {.baseRelative = false});
    hand->GetDataInstance()->SetBool(IKHAND_USE_DIRECTION, true);
  }
  HandFrames(w);
  ExpectNear(V(HIPHANDLE_POSE_LEFT_HAND), Vector(40, 100, -45));
  ExpectNear(V(HIPHANDLE_POSE_RIGHT_HAND), Vector(40, 100, -15));
  // A quarter turn of the angle points the handle along the controller's y axis.
  bc->GetObjectLink(HIPHANDLE_IK_LEFT_HAND, doc)->GetDataInstance()->SetFloat(IKHAND_ANGLE, PI / 2);
  HandFrames(w);
  ExpectNear(V(HIPHANDLE_POSE_LEFT_HAND), Vector(40, 115, -30));
}

}  // namespace
}  // namespace walktest
