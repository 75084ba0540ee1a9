// The whole walk cycle evaluated frame by frame: every id of the solved pose written on
// every walking frame, controllers pulling, fingers by speed, and a long random soak that
// must never write a NaN or an infinity.
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ikcommon.h"
#include "ikuseposition.h"
#include "ikuserotation.h"
#include "oqivikelbow.h"
#include "oqivikhand.h"
#include "walk/finger_curls.h"
#include "walk/walk_math.h"
#include "walk_stage_fixture.h"

namespace walktest {
namespace {

using hiphandle::walk::FingerCurl;
using hiphandle::walk::kFingerCurls;
using hiphandle::walk::kRightCurlOffset;

// The solved pose the pose tag reads, each written on every walking evaluation.
constexpr Int32 kPoseVectors[] = {
    HIPHANDLE_POSE_HIP_POINT, HIPHANDLE_POSE_POINT_10526, HIPHANDLE_POSE_POINT_10585, HIPHANDLE_POSE_POINT_10574,
    HIPHANDLE_POSE_CHEST_POINT, HIPHANDLE_POSE_POINT_10568, HIPHANDLE_POSE_POINT_10573, HIPHANDLE_POSE_HEAD,
    HIPHANDLE_POSE_HEAD_TOP, HIPHANDLE_POSE_HEAD_DIRECTION, HIPHANDLE_POSE_LEFT_SHOULDER,
    HIPHANDLE_POSE_RIGHT_SHOULDER, HIPHANDLE_POSE_LEFT_ELBOW, HIPHANDLE_POSE_RIGHT_ELBOW, HIPHANDLE_POSE_LEFT_WRIST,
    HIPHANDLE_POSE_RIGHT_WRIST, HIPHANDLE_POSE_LEFT_HAND, HIPHANDLE_POSE_RIGHT_HAND, HIPHANDLE_POSE_LEFT_ARM_POLE,
    HIPHANDLE_POSE_RIGHT_ARM_POLE, HIPHANDLE_POSE_LEFT_FOREARM_TWIST, HIPHANDLE_POSE_RIGHT_FOREARM_TWIST,
    HIPHANDLE_POSE_HIP_SIDE_POINT};
constexpr Int32 kPoseMatrices[] = {HIPHANDLE_POSE_HIP,        HIPHANDLE_POSE_LEFT_THIGH,  HIPHANDLE_POSE_LEFT_KNEE,
                                   HIPHANDLE_POSE_LEFT_FOOT,  HIPHANDLE_POSE_LEFT_TOES,   HIPHANDLE_POSE_RIGHT_THIGH,
                                   HIPHANDLE_POSE_RIGHT_KNEE, HIPHANDLE_POSE_RIGHT_FOOT,  HIPHANDLE_POSE_RIGHT_TOES,
                                   HIPHANDLE_POSE_LEFT_HAND_FRAME, HIPHANDLE_POSE_RIGHT_HAND_FRAME};

class WalkPoseTest : public WalkTest {
 protected:
  void SetUp() override {
    WalkTest::SetUp();
    // The bone lengths bind would measure on the default figure.
    for (Int32 id : {HIPHANDLE_LEFT_THIGH_LENGTH, HIPHANDLE_LEFT_SHIN_LENGTH, HIPHANDLE_RIGHT_THIGH_LENGTH,
                     HIPHANDLE_RIGHT_SHIN_LENGTH}) {
      bc->SetFloat(id, 44);
    }
    for (Int32 id : {HIPHANDLE_LEFT_UPPER_ARM_LENGTH, HIPHANDLE_LEFT_FOREARM_LENGTH, HIPHANDLE_RIGHT_UPPER_ARM_LENGTH,
                     HIPHANDLE_RIGHT_FOREARM_LENGTH}) {
      bc->SetFloat(id, 24);
    }
    bc->SetFloat(HIPHANDLE_LEFT_FOOT_LENGTH, 13);
    bc->SetFloat(HIPHANDLE_RIGHT_FOOT_LENGTH, 13);
    bc->SetFloat(HIPHANDLE_CONTROLLER_INFLUENCE, 1.0);
  }

  // A plain object with a controller's switches, linked at `link`, placed at rig-local
  // `local` through the walking base frame.
  BaseObject* Controller(Int32 link, const Vector& local, Float weight = 1.0) {
    BaseObject* op = hostlayer::AllocBareObject(Onull);
    doc->InsertObject(op, nullptr, nullptr);
    BaseContainer* data = op->GetDataInstance();
    data->SetFloat(IKCTRL_WEIGHT, weight);
    data->SetBool(IKCTRL_BASE_RELATIVE, true);
    data->SetBool(IKCTRL_USE_POSITION, true);
    bc->SetLink(link, op);
    Place(op, local);
    return op;
  }
  void Place(BaseObject* op, const Vector& local) {
    op->SetMg(bc->GetMatrix(HIPHANDLE_BASE_MATRIX) * Matrix(local, Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  }

  // The hands as the chest frame across the rig's x axis places them (z back from the chest
  // front point, y across the rig's x), no controller on the arms and no arm action: the
  // arms rebuilt from the published pose, each hand aiming at the wrist plus the bend offset
  // of the speed curve.
  struct Hand {
    Vector wrist, tip;
  };
  Hand HandAcrossTheRigsX(Int32 side, Float speed) const {
    const Vector pc = V(HIPHANDLE_POSE_CHEST_POINT);
    const Vector z = Normalize(pc - V(HIPHANDLE_POSE_POINT_10568));
    const Vector y = Normalize(Cross(z, Vector(1, 0, 0)));
    const Matrix chest(pc, Normalize(Cross(y, z)), y, z);
    const Float bend = CurveValue(*bc, HIPHANDLE_HAND_BEND_CURVE, ClampValue((speed - 0.1) / 0.9, 0.0, 1.0));
    const ArmChain arm =
        BuildArmChain(chest, V(HIPHANDLE_POSE_LEFT_SHOULDER + side), V(HIPHANDLE_POSE_LEFT_ELBOW + side),
                      V(HIPHANDLE_POSE_LEFT_WRIST + side), V(HIPHANDLE_POSE_LEFT_FOREARM_TWIST + side), 24, 24);
    return {arm.wrist, arm.wrist + BentHandOffset(arm, bend, V(HIPHANDLE_PREF_10608), side == 0 ? 1.0 : -1.0)};
  }

  // A rotation-only IK Chest controller, turned by Turn to the axes of `axes` at the chest
  // marker.
  BaseObject* TurningChest(Float weight = 1.0) {
    BaseObject* chest = Controller(HIPHANDLE_IK_CHEST, Vector(), weight);
    chest->GetDataInstance()->SetBool(IKCTRL_USE_POSITION, false);
    chest->GetDataInstance()->SetBool(IKCTRL_USE_ROTATION, true);
    return chest;
  }
  void Turn(BaseObject* chest, const Matrix& axes) {
    chest->SetMg(bc->GetMatrix(HIPHANDLE_BASE_MATRIX) * Matrix(V(HIPHANDLE_MARKER_CHEST), axes.v1, axes.v2, axes.v3));
  }
};

TEST_F(WalkPoseTest, EveryPoseIdIsWrittenOnEveryWalkingFrame) {
  StartAt(0.7);
  for (Int32 frame = 1; frame <= 3; ++frame) {
    for (Int32 id : kPoseVectors) bc->SetVector(id, Vector(NAN));
    for (Int32 id : kPoseMatrices) bc->SetMatrix(id, Matrix(Vector(NAN), Vector(), Vector(), Vector()));
    for (const FingerCurl& c : kFingerCurls) {
      bc->SetFloat(c.leftId, NAN);
      bc->SetFloat(c.leftId + kRightCurlOffset, NAN);
    }
    Frame(frame);
    for (Int32 id : kPoseVectors) EXPECT_TRUE(Finite(V(id))) << id;
    for (Int32 id : kPoseMatrices) EXPECT_TRUE(Finite(bc->GetMatrix(id))) << id;
    for (const FingerCurl& c : kFingerCurls) {
      EXPECT_TRUE(std::isfinite(F(c.leftId)) && std::isfinite(F(c.leftId + kRightCurlOffset))) << c.leftId;
    }
  }
}

// Walking, each ankle stands on its published foot point (in the foot's frame) whenever the
// leg reaches it, and the knee lies a thigh's length from the thigh point.
TEST_F(WalkPoseTest, LegsStandOnThePublishedFeet) {
  StartAt(0.5);
  int reached = 0;
  for (Int32 frame = 1; frame <= 25; ++frame) {
    Frame(frame);
    for (Int32 side = 0; side < 2; ++side) {
      const Int32 legs = side == 0 ? HIPHANDLE_POSE_LEFT_THIGH : HIPHANDLE_POSE_RIGHT_THIGH;
      const Vector point = V(side == 0 ? HIPHANDLE_POSE_LEFT_FOOT_POINT : HIPHANDLE_POSE_RIGHT_FOOT_POINT);
      const Vector direction = V(side == 0 ? HIPHANDLE_POSE_LEFT_FOOT_DIRECTION : HIPHANDLE_POSE_RIGHT_FOOT_DIRECTION);
      const Vector z = Normalize(direction - point);
      const Vector x = Normalize(Cross(Vector(0, 10, 0), z));
      const Vector ankle = Matrix(point, x, Normalize(Cross(z, x)), z) *
                           V(side == 0 ? HIPHANDLE_FOOT_LEFT_ANKLE : HIPHANDLE_FOOT_RIGHT_ANKLE);
      const Matrix thigh = bc->GetMatrix(legs);
      EXPECT_NEAR(Len(bc->GetMatrix(legs + 1).off - thigh.off), 44, 1e-9);
      if (Len(ankle - thigh.off) > 88) continue;
      ++reached;
      ExpectNear(bc->GetMatrix(legs + 2).off, ankle);
    }
  }
  EXPECT_GT(reached, 40);
}

TEST_F(WalkPoseTest, HipControllerPutsTheHipOnItsPosition) {
  StartAt(0.5);
  BaseObject* hip = Controller(HIPHANDLE_IK_HIP, Vector(5, 90, 0));
  for (Int32 frame = 1; frame <= 4; ++frame) {
    Place(hip, Vector(5, 90, 0));  // the base frame walks on
    Frame(frame);
    ExpectNear(V(HIPHANDLE_POSE_HIP_POINT), Vector(5, 90, 0));
  }
  // The legs hang from the moved hip.
  ExpectNear(bc->GetMatrix(HIPHANDLE_POSE_HIP).off, Vector(5, 90, 0));
}

TEST_F(WalkPoseTest, HandControllerReachesAndDrivesItsElbow) {
  StartAt(0.5);
  const Vector target(25, 105, -15);
  BaseObject* hand = Controller(HIPHANDLE_IK_LEFT_HAND, target);
  hand->GetDataInstance()->SetBool(IKHAND_DRIVE_ELBOW, true);
  BaseObject* elbow = Controller(HIPHANDLE_IK_LEFT_ELBOW, Vector(40, 120, 0), 0.0);
  Place(hand, target);
  Frame(1);
  EXPECT_EQ(elbow->GetDataInstance()->GetFloat(IKCTRL_WEIGHT), 1.0);
  ExpectNear(V(HIPHANDLE_POSE_LEFT_WRIST), target);
  // The right arm swings on.
  EXPECT_NE(V(HIPHANDLE_POSE_RIGHT_WRIST), Vector(-25, 105, -15));
}

TEST_F(WalkPoseTest, FingersOpenWalkingAndCloseRunning) {
  for (const auto& [speed, closed] : {std::pair{0.5, false}, std::pair{1.0, true}}) {
    StartAt(speed);
    Frame(1);
    for (const FingerCurl& c : kFingerCurls) {
      EXPECT_EQ(F(c.leftId), closed ? c.open + (c.closed - c.open) * 1.0 : c.open) << speed;
      EXPECT_EQ(F(c.leftId + kRightCurlOffset), F(c.leftId)) << speed;
    }
  }
}

// A gesture played by its timing, frame by frame: the right arm's default action and the
// left arm's alternative one (the presets mirrored, with the alternative raise offset); the
// wrist passes the raised pose, the two keys and the end pose, and the head nods while
// the timing crosses 0.4 to 0.6.
TEST_F(WalkPoseTest, ArmActionsPlayByTheirTiming) {
  StartAt(0.5);
  bc->SetFloat(HIPHANDLE_ARM_13006, 1.0);
  bc->SetBool(HIPHANDLE_ARM_13012, true);
  bc->SetFloat(HIPHANDLE_ARM_13014, 1.0);
  bc->SetVector(HIPHANDLE_ARM_13018, Vector(2, 4, 6));
  const Int32 keys[] = {HIPHANDLE_PRESET_13000, HIPHANDLE_PRESET_13031, HIPHANDLE_PRESET_13041,
                        HIPHANDLE_PRESET_13051};
  for (Int32 frame = 1; frame <= 4; ++frame) {
    bc->SetFloat(HIPHANDLE_ARM_13009, 0.25 * frame);
    bc->SetFloat(HIPHANDLE_ARM_13016, 0.25 * frame);
    Frame(frame);
    const Vector raise = frame == 1 ? Vector(2, 4, 6) : Vector();
    ExpectNear(V(HIPHANDLE_POSE_RIGHT_WRIST), V(keys[frame - 1]));
    ExpectNear(V(HIPHANDLE_POSE_LEFT_WRIST), Mirror(V(keys[frame - 1]) + raise));
  }
  // Between the keys the nod leans the head top along z.
  bc->SetFloat(HIPHANDLE_ARM_13016, 0.45);
  Frame(5);
  const Vector nodding = V(HIPHANDLE_POSE_HEAD_TOP) - V(HIPHANDLE_POSE_HEAD);
  bc->SetFloat(HIPHANDLE_ARM_13016, 0.3);
  rig->SetDirty(DIRTYFLAGS_DATA);  // the same frame again, as after an edit of the timing
  Frame(5);
  EXPECT_NEAR(nodding.z - (V(HIPHANDLE_POSE_HEAD_TOP) - V(HIPHANDLE_POSE_HEAD)).z, -10 * ((1.0 * 10) * (0.45 - 0.4)), 1e-9);
}

// Plain walking and running, no controller: the hand stage rebuilds the arms in its own
// chest frame (z back from the chest front point, y across the rig's x axis), and each hand
// aims at the wrist plus the bend offset of the speed curve, to the last bit.
TEST_F(WalkPoseTest, HandStageBuildsItsChestFrameAcrossTheRigsX) {
  bc->SetVector(HIPHANDLE_PREF_10608, Vector(2, 0, 3));
  for (Float speed : {0.5, 1.0}) {
    SCOPED_TRACE(speed);
    StartAt(speed);
    for (Int32 frame = 1; frame <= 30; ++frame) {
      Frame(frame);
      for (Int32 side = 0; side < 2; ++side) {
        const Hand expected = HandAcrossTheRigsX(side, speed);
        EXPECT_EQ(V(HIPHANDLE_POSE_LEFT_HAND + side), expected.tip);
        const Matrix hand = bc->GetMatrix(HIPHANDLE_POSE_LEFT_HAND_FRAME + side);
        EXPECT_EQ(hand.off, expected.wrist);
        EXPECT_EQ(hand.v3, Normalize(expected.tip - expected.wrist));
      }
    }
  }
}

// An IK Chest controller turning the chest about y (rotation only, full weight): the hand
// stage rebuilds the arms in the chest frame the arm stage uses, so its wrists stay on the
// arm stage's wrists however far the chest turns. Well below a quarter turn the hand tips
// are to the last bit those of the frame across the rig's x axis (recorded from it).
struct ChestTurnCase {
  Float degrees;
  Bool recorded;  // the hand tips below were recorded with the frame across the rig's x
  Vector left_tip, right_tip;
};
const ChestTurnCase kChestTurns[] = {
    {0, true, Vector(13.566264625496295, 91.334771088646065, -50.2901608453043),
     Vector(-13.641649351369043, 83.720705009905316, -29.401406096068904)},
    {45, true, Vector(15.788038065740045, 90.163630497776012, -47.860769186534171),
     Vector(-13.896796954058988, 84.236106132666066, -29.132686161753238)},
    {89, false, Vector(), Vector()},
    {90, false, Vector(), Vector()},
    {120, false, Vector(), Vector()},
    {180, false, Vector(), Vector()},
};

TEST_F(WalkPoseTest, HandStageTakesTheArmStagesChestFrame) {
  for (const ChestTurnCase& c : kChestTurns) {
    SCOPED_TRACE(c.degrees);
    StartAt(0.7);
    BaseObject* chest = TurningChest();
    // Exact at the quarter turns, where the frame across the rig's x axis lost an axis.
    const Float a = c.degrees * PI / 180;
    const Float cs = c.degrees == 90 ? 0.0 : std::cos(a), sn = c.degrees == 180 ? 0.0 : std::sin(a);
    Turn(chest, Matrix(Vector(), Vector(cs, 0, -sn), Vector(0, 1, 0), Vector(sn, 0, cs)));
    Frame(1);
    const Matrix arm_chest =
        ChestFrame(V(HIPHANDLE_POSE_CHEST_POINT), V(HIPHANDLE_POSE_POINT_10568), V(HIPHANDLE_POSE_POINT_10573));
    for (Int32 side = 0; side < 2; ++side) {
      const Vector wrist = BuildArmChain(arm_chest, V(HIPHANDLE_POSE_LEFT_SHOULDER + side),
                                         V(HIPHANDLE_POSE_LEFT_ELBOW + side), V(HIPHANDLE_POSE_LEFT_WRIST + side),
                                         V(HIPHANDLE_POSE_LEFT_FOREARM_TWIST + side), 24, 24)
                               .wrist;
      const Matrix hand = bc->GetMatrix(HIPHANDLE_POSE_LEFT_HAND_FRAME + side);
      ExpectNear(hand.off, wrist);
      EXPECT_NEAR(Len(hand.v1), 1, 1e-12);
      EXPECT_NEAR(Len(hand.v2), 1, 1e-12);
    }
    if (c.recorded) {
      EXPECT_EQ(V(HIPHANDLE_POSE_LEFT_HAND), c.left_tip);
      EXPECT_EQ(V(HIPHANDLE_POSE_RIGHT_HAND), c.right_tip);
    }
    bc->SetLink(HIPHANDLE_IK_CHEST, nullptr);
  }
}

// The angle in degrees between two hand frames (rotation only).
Float TurnBetween(const Matrix& a, const Matrix& b) {
  const Float c = (Dot(a.v1, b.v1) + Dot(a.v2, b.v2) + Dot(a.v3, b.v3) - 1) / 2;
  return std::acos(ClampValue(c, -1.0, 1.0)) * 180 / PI;
}

// The largest of `steps` over their median.
Float LargestOverTypical(std::vector<Float> steps) {
  std::sort(steps.begin(), steps.end());
  return steps.back() / steps[steps.size() / 2];
}

// An IK Chest controller (rotation only) turning the chest by quarter degrees from 40 to
// 180: about y, upright and leaning, and rolling the chest onto its side about its z. As
// long as the chest's own x stays within 60 degrees of the rig's x, the hands are to the
// last bit those of the chest frame across the rig's x. From there to where that frame
// turns over (the chest's x a quarter turn from the rig's) the hands go over to their places
// in the arm stage's chest frame: no step of a hand tip or a hand frame is more than a small
// multiple of the typical (median) step. Rolling asks the most: the frame across the rig's
// x ignores the roll, so over the band the hands go over from where they hang unrolled to
// where the rolled chest carries them.
struct ChestSweepCase {
  const char* name;
  Bool roll;     // about the chest's z, else about y
  Float lean;    // forward, in degrees, before the turn
  Float weight;  // of the controller
  Float bound;   // largest step over the median step
};
const ChestSweepCase kChestSweeps[] = {
    {"Upright", false, 0, 1, 4},   {"LeaningForward", false, 10, 1, 4}, {"LeaningBack", false, -10, 1, 4},
    {"PartWeight", false, 0, 0.6, 4}, {"OnItsSide", true, 0, 1, 8},
};
class ChestSweepTest : public WalkPoseTest, public ::testing::WithParamInterface<ChestSweepCase> {};

TEST_P(ChestSweepTest, HandsMoveOnWhereTheHandStageChangesFrames) {
  const ChestSweepCase& c = GetParam();
  StartAt(0.7);
  Frame(1);
  BaseObject* chest = TurningChest(c.weight);
  const Float e = c.lean * PI / 180;
  const Vector lean_y(0, std::cos(e), -std::sin(e)), lean_z(0, std::sin(e), std::cos(e));
  std::vector<Float> tip_steps, turn_steps;
  Vector tips[2];
  Matrix hands[2];
  Float across = 1;
  for (Int32 step = 0; step <= 560; ++step) {
    const Float a = (40 + 0.25 * step) * PI / 180, cs = std::cos(a), sn = std::sin(a);
    auto turn = [&](const Vector& v) { return Vector(v.x * cs + v.z * sn, v.y, v.z * cs - v.x * sn); };
    Turn(chest, c.roll ? Matrix(Vector(), Vector(cs, sn, 0), Vector(-sn, cs, 0), Vector(0, 0, 1))
                       : Matrix(Vector(), turn(Vector(1, 0, 0)), turn(lean_y), turn(lean_z)));
    Again();
    // The cosine of the angle between the chest's x and the rig's x.
    across =
        ChestFrame(V(HIPHANDLE_POSE_CHEST_POINT), V(HIPHANDLE_POSE_POINT_10568), V(HIPHANDLE_POSE_POINT_10573)).v1.x;
    for (Int32 side = 0; side < 2; ++side) {
      const Vector tip = V(HIPHANDLE_POSE_LEFT_HAND + side);
      const Matrix hand = bc->GetMatrix(HIPHANDLE_POSE_LEFT_HAND_FRAME + side);
      if (across >= 0.5) {
        const Hand expected = HandAcrossTheRigsX(side, 0.7);
        EXPECT_EQ(tip, expected.tip) << step;
        EXPECT_EQ(hand.off, expected.wrist) << step;
      }
      if (step > 0) {
        tip_steps.push_back(Len(tip - tips[side]));
        turn_steps.push_back(TurnBetween(hand, hands[side]));
      }
      tips[side] = tip;
      hands[side] = hand;
    }
  }
  EXPECT_LT(across, 0.0);  // turned over at the end
  EXPECT_LE(LargestOverTypical(tip_steps), c.bound);
  EXPECT_LE(LargestOverTypical(turn_steps), c.bound);
}
INSTANTIATE_TEST_SUITE_P(Chests, ChestSweepTest, ::testing::ValuesIn(kChestSweeps),
                         [](const auto& info) { return std::string(info.param.name); });

// Thousands of frames with random speeds, climbs, overrides, controllers and weights: no
// parameter of the rig or of a controller ever holds a NaN or an infinity.
TEST_F(WalkPoseTest, RandomSoakStaysFinite) {
  std::mt19937 rng(20261214);
  std::uniform_real_distribution<double> unit(0, 1), pos(-150, 250), signed_unit(-1, 1);
  const Int32 links[] = {HIPHANDLE_IK_HIP,        HIPHANDLE_IK_LEFT_KNEE,  HIPHANDLE_IK_RIGHT_KNEE,
                         HIPHANDLE_IK_LEFT_FOOT,  HIPHANDLE_IK_RIGHT_FOOT, HIPHANDLE_IK_CHEST,
                         HIPHANDLE_IK_HEAD,       HIPHANDLE_IK_LEFT_ELBOW, HIPHANDLE_IK_RIGHT_ELBOW,
                         HIPHANDLE_IK_LEFT_HAND,  HIPHANDLE_IK_RIGHT_HAND};
  std::vector<BaseObject*> ctrls;
  for (Int32 link : links) ctrls.push_back(Controller(link, Vector(), 0.0));
  StartAt(0.5);
  const Int32 switches[] = {IKCTRL_USE_POSITION, IKCTRL_USE_ROTATION, IKCTRL_BASE_RELATIVE, IKHAND_DRIVE_ELBOW,
                            IKHAND_USE_DIRECTION};
  for (Int32 frame = 1; frame <= 2000; ++frame) {
    if (frame % 25 == 1) {
      bc->SetFloat(HIPHANDLE_SPEED, 2.5 * unit(rng) - 0.2);
      bc->SetFloat(HIPHANDLE_CLIMB, unit(rng) < 0.3 ? signed_unit(rng) : 0.0);
      bc->SetBool(HIPHANDLE_SPEED_OVERRIDE_ON, unit(rng) < 0.2);
      bc->SetFloat(HIPHANDLE_SPEED_OVERRIDE, 2 * unit(rng));
      bc->SetFloat(HIPHANDLE_CONTROLLER_INFLUENCE, unit(rng) < 0.2 ? 0.0 : unit(rng));
      bc->SetFloat(HIPHANDLE_SIT_BLEND, unit(rng) < 0.2 ? unit(rng) : 0.0);
      bc->SetBool(HIPHANDLE_ARM_13008, unit(rng) < 0.3);
      bc->SetBool(HIPHANDLE_ARM_13012, unit(rng) < 0.3);
      bc->SetFloat(HIPHANDLE_ARM_13006, unit(rng));
      bc->SetFloat(HIPHANDLE_ARM_13013, unit(rng));
      bc->SetBool(HIPHANDLE_LEFT_FOOT_TARGET_ON, unit(rng) < 0.2);
      bc->SetVector(HIPHANDLE_LEFT_FOOT_TARGET, Vector(pos(rng), pos(rng) * 0.2, pos(rng)));
      bc->SetFloat(HIPHANDLE_LEFT_FOOT_TARGET_WEIGHT, unit(rng));
      // Unequal bones, now and then of length 0, fold limbs whose target is too close.
      for (Int32 id = HIPHANDLE_LEFT_THIGH_LENGTH; id <= HIPHANDLE_RIGHT_FOOT_LENGTH; ++id) {
        bc->SetFloat(id, unit(rng) < 0.05 ? 0.0 : 60 * unit(rng));
      }
      for (BaseObject* c : ctrls) {
        BaseContainer* data = c->GetDataInstance();
        data->SetFloat(IKCTRL_WEIGHT, unit(rng) < 0.4 ? 0.0 : 1.5 * unit(rng) - 0.2);
        for (Int32 s : switches) data->SetBool(s, unit(rng) < 0.5);
        data->SetFloat(IKHAND_ANGLE, 6 * signed_unit(rng));
        data->SetVector(5012, Vector(signed_unit(rng), 10, 2));  // posed foot points
        data->SetVector(5021, Vector(0, -20 * unit(rng), 0));     // chest's hip point
        // Sometimes right on a joint of the figure, to hit the degenerate solves.
        const Vector at = unit(rng) < 0.1 ? Vector(17, 144, -3) : Vector(pos(rng), pos(rng), pos(rng));
        Place(c, at);
      }
    }
    const Float t = bc->GetFloat(HIPHANDLE_ARM_13009) + 0.03;
    bc->SetFloat(HIPHANDLE_ARM_13009, t > 1.2 ? -0.1 : t);
    bc->SetFloat(HIPHANDLE_ARM_13015, bc->GetFloat(HIPHANDLE_ARM_13009));
    Frame(frame);
    for (Int32 i = 0; i < bc->GetCount(); ++i) {
      const GeData& d = bc->GetIndexData(i);
      const Int32 id = bc->GetIndexId(i);
      if (d.GetType() == DA_REAL) {
        ASSERT_TRUE(std::isfinite(d.GetFloat())) << id << " frame " << frame;
      } else if (d.GetType() == DA_VECTOR) {
        ASSERT_TRUE(Finite(d.GetVector())) << id << " frame " << frame;
      } else if (d.GetType() == DA_MATRIX) {
        ASSERT_TRUE(Finite(d.GetMatrix())) << id << " frame " << frame;
      }
    }
    for (BaseObject* c : ctrls) ASSERT_TRUE(std::isfinite(c->GetDataInstance()->GetFloat(IKCTRL_WEIGHT)));
  }
}

}  // namespace
}  // namespace walktest
