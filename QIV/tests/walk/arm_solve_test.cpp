// The arm solve: the elbow and hand controllers of each arm, the hand's weight copied
// into the elbow, and the two-bone solve toward the hand.
#include <string>

#include "oqivikelbow.h"
#include "oqivikhand.h"
#include "walk_stage_fixture.h"

namespace walktest {
namespace {

using ArmSolveTest = WalkStageTest;

TEST_F(ArmSolveTest, WithoutControllersTheActionValuesStand) {
  ArmAction(w, kLeft);
  const BaseContainer before = *bc;
  const ArmWork arm = w.arms[kLeft];
  ArmSolve(w, kLeft);
  for (Int32 id : {HIPHANDLE_POSE_LEFT_ELBOW, HIPHANDLE_POSE_LEFT_ARM_POLE, HIPHANDLE_POSE_LEFT_WRIST,
                   HIPHANDLE_POSE_LEFT_FOREARM_TWIST}) {
    EXPECT_EQ(V(id), before.GetVector(id)) << id;
  }
  EXPECT_EQ(w.arms[kLeft].elbow_target, arm.elbow_target);
}

// A hand that drives its elbow: the elbow carries the hand's weight after the frame, bends
// the arm toward itself, and the wrist lands on the hand within reach.
TEST_F(ArmSolveTest, HandDrivingTheElbowSolvesTheArmOntoTheHand) {
  const Vector shoulder = Shoulder(kLeft);
  const Vector hand = shoulder + Vector(10, -20, -30);  // 37.4 away, within 48
  BaseObject* handCtrl = AddController(HIPHANDLE_IK_LEFT_HAND, hand);
  handCtrl->GetDataInstance()->SetBool(IKHAND_DRIVE_ELBOW, true);
  BaseObject* elbowCtrl = AddController(HIPHANDLE_IK_LEFT_ELBOW, shoulder + Vector(20, 0, 0), {.weight = 0.0});
  ArmSolve(w, kLeft);
  EXPECT_EQ(elbowCtrl->GetDataInstance()->GetFloat(IKCTRL_WEIGHT), 1.0);
  ExpectNear(V(HIPHANDLE_POSE_LEFT_WRIST), hand);
  const Vector elbow = V(HIPHANDLE_POSE_LEFT_ELBOW);
  EXPECT_NEAR(Len(elbow - shoulder), 24, 1e-9);
  EXPECT_NEAR(Len(elbow - hand), 24, 1e-9);
  EXPECT_GT(elbow.x, shoulder.x + 5);  // toward the elbow controller
  // The working elbow is the bend reference, the controller's position.
  ExpectNear(w.arms[kLeft].elbow_target, shoulder + Vector(20, 0, 0));

  // The copied weight stays after the hand stops driving.
  handCtrl->GetDataInstance()->SetBool(IKHAND_DRIVE_ELBOW, false);
  handCtrl->GetDataInstance()->SetFloat(IKCTRL_WEIGHT, 0.3);
  ArmSolve(w, kLeft);
  EXPECT_EQ(elbowCtrl->GetDataInstance()->GetFloat(IKCTRL_WEIGHT), 1.0);
}

// A hand weight that is not finite is not carried into the elbow controller, which keeps
// the last one.
TEST_F(ArmSolveTest, ANonFiniteHandWeightIsNotCarriedIntoTheElbow) {
  BaseObject* handCtrl = AddController(HIPHANDLE_IK_LEFT_HAND, Shoulder(kLeft) + Vector(0, -30, 0), {.weight = 0.4});
  handCtrl->GetDataInstance()->SetBool(IKHAND_DRIVE_ELBOW, true);
  BaseObject* elbowCtrl = AddController(HIPHANDLE_IK_LEFT_ELBOW, Shoulder(kLeft) + Vector(20, 0, 0), {.weight = 0.0});
  ArmSolve(w, kLeft);
  handCtrl->GetDataInstance()->SetFloat(IKCTRL_WEIGHT, kNaN);
  ArmSolve(w, kLeft);
  EXPECT_EQ(elbowCtrl->GetDataInstance()->GetFloat(IKCTRL_WEIGHT), 0.4);
}

TEST_F(ArmSolveTest, HandAloneBendsTowardTheFittedSwingElbow) {
  const Vector shoulder = Shoulder(kRight);
  const Vector hand = shoulder + Vector(0, -40, 0);
  AddController(HIPHANDLE_IK_RIGHT_HAND, hand);
  const ArmWork swing = w.arms[kRight];
  ArmSolve(w, kRight);
  ExpectNear(V(HIPHANDLE_POSE_RIGHT_WRIST), hand);
  const Vector e0 = shoulder + Normalize(swing.elbow_target - shoulder) * 24;
  ExpectNear(w.arms[kRight].elbow_target, e0);
  EXPECT_EQ(V(HIPHANDLE_POSE_RIGHT_ARM_POLE), Vector());  // untouched
  // The elbow lies on the fitted elbow's side of the reach line.
  const Vector elbow = V(HIPHANDLE_POSE_RIGHT_ELBOW);
  EXPECT_GT(Dot(elbow - shoulder, e0 - shoulder), 0);
  EXPECT_EQ(w.arms[kRight].wrist_target, swing.wrist_target);
}

struct ReachCase {
  const char* name;
  Vector offset;  // hand controller from the shoulder
  Float forearm;
  Float wristDistance;
};

void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

class ArmReachTest : public WalkStageTest, public ::testing::WithParamInterface<ReachCase> {};

// Beyond reach the arm is straight; a hand close to the shoulder folds an arm whose
// forearm is longer than the upper arm plus the reach instead of writing NaN elbows.
TEST_P(ArmReachTest, WristOnTheReachLine) {
  const ReachCase& c = GetParam();
  bc->SetFloat(HIPHANDLE_LEFT_FOREARM_LENGTH, c.forearm);
  const Vector shoulder = Shoulder(kLeft);
  AddController(HIPHANDLE_IK_LEFT_HAND, shoulder + c.offset);
  ArmSolve(w, kLeft);
  const Vector wrist = V(HIPHANDLE_POSE_LEFT_WRIST), elbow = V(HIPHANDLE_POSE_LEFT_ELBOW);
  ASSERT_TRUE(Finite(wrist) && Finite(elbow));
  ExpectNear(wrist, shoulder + Normalize(c.offset) * c.wristDistance);
  EXPECT_NEAR(Len(elbow - shoulder), 24, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(WalkArms, ArmReachTest,
                         ::testing::Values(ReachCase{"beyond_reach", Vector(0, -80, -60), 24, 48},
                                           ReachCase{"within_one_unit", Vector(0, -0.5, 0), 24, 1},
                                           ReachCase{"folded_within_two_units", Vector(0, -1.5, 0), 28, 1.5}),
                         [](const auto& info) { return std::string(info.param.name); });

// Which controller drives the arm, by the two weights and the copy switch.
struct ModeCase {
  const char* name;
  Float hand;   // hand weight; NaN: no hand controller
  Bool drive;   // the hand drives the elbow
  Float elbow;  // elbow weight before the frame
  Float elbowAfter;
  Bool poleMoves, wristSolved;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ArmModeTest : public WalkStageTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ArmModeTest, PicksTheMode) {
  const ModeCase& c = GetParam();
  const Vector shoulder = Shoulder(kLeft);
  if (!std::isnan(c.hand)) {
    BaseObject* hand = AddController(HIPHANDLE_IK_LEFT_HAND, shoulder + Vector(0, -30, -10), {.weight = c.hand});
    hand->GetDataInstance()->SetBool(IKHAND_DRIVE_ELBOW, c.drive);
  }
  const Matrix elbowFrame(shoulder + Vector(10, -10, 0), Vector(1, 0, 0), Vector(0, 0, 1), Vector(0, -1, 0));
  BaseObject* elbow = AddController(HIPHANDLE_IK_LEFT_ELBOW, elbowFrame, {.weight = c.elbow, .position = false});
  elbow->GetDataInstance()->SetBool(IKELBOW_USE_DIRECTION, true);
  ArmAction(w, kLeft);
  const Vector pole = w.arms[kLeft].elbow_pole, wrist = V(HIPHANDLE_POSE_LEFT_WRIST);
  ArmSolve(w, kLeft);
  EXPECT_EQ(elbow->GetDataInstance()->GetFloat(IKCTRL_WEIGHT), c.elbowAfter);
  EXPECT_EQ(V(HIPHANDLE_POSE_LEFT_ARM_POLE) != pole, c.poleMoves);
  EXPECT_EQ(V(HIPHANDLE_POSE_LEFT_WRIST) != wrist, c.wristSolved);
  if (c.poleMoves) {
    const Float we = c.elbowAfter;
    ExpectNear(V(HIPHANDLE_POSE_LEFT_ARM_POLE), pole + (Vector(0, -15, 0) - pole) * we);
  }
}

INSTANTIATE_TEST_SUITE_P(
    WalkArms, ArmModeTest,
    ::testing::Values(ModeCase{"elbow_alone", NAN, false, 0.5, 0.5, true, false},
                      ModeCase{"hand_at_zero_without_copy", 0.0, false, 0.5, 0.5, true, false},
                      ModeCase{"hand_at_zero_copies_zero", 0.0, true, 0.5, 0.0, false, false},
                      ModeCase{"hand_below_zero", -1.0, false, 1.0, 1.0, false, false},
                      ModeCase{"hand_and_elbow", 1.0, false, 0.5, 0.5, true, true},
                      ModeCase{"hand_copies_its_weight", 0.75, true, 0.0, 0.75, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArmSolveTest, ElbowPositionMovesTheElbowTarget) {
  const Vector at = Shoulder(kRight) + Vector(-15, -20, 5);
  AddController(HIPHANDLE_IK_RIGHT_ELBOW, at, {.weight = 0.5});
  const Vector before = w.arms[kRight].elbow_target;
  ArmSolve(w, kRight);
  ExpectNear(V(HIPHANDLE_POSE_RIGHT_ELBOW), before + (at - before) * 0.5);
  EXPECT_EQ(w.arms[kRight].elbow_target, V(HIPHANDLE_POSE_RIGHT_ELBOW));
}

TEST_F(ArmSolveTest, HandDirectionTurnsTowardTheHandsZ) {
  const Matrix turned(Shoulder(kLeft) + Vector(0, -40, 0), Vector(0, 0, 1), Vector(0, 1, 0), Vector(-1, 0, 0));
  BaseObject* hand = AddController(HIPHANDLE_IK_LEFT_HAND, turned);
  hand->GetDataInstance()->SetBool(IKHAND_USE_DIRECTION, true);
  ArmSolve(w, kLeft);
  ExpectNear(V(HIPHANDLE_POSE_LEFT_FOREARM_TWIST), Vector(-15, 0, 0));
}

TEST_F(ArmSolveTest, StrengthZeroCopiesNothing) {
  bc->SetFloat(HIPHANDLE_CONTROLLER_INFLUENCE, 0.0);
  BaseObject* hand = AddController(HIPHANDLE_IK_LEFT_HAND, Shoulder(kLeft) + Vector(0, -30, 0));
  hand->GetDataInstance()->SetBool(IKHAND_DRIVE_ELBOW, true);
  BaseObject* elbow = AddController(HIPHANDLE_IK_LEFT_ELBOW, Vector(), {.weight = 0.25});
  bc->SetVector(HIPHANDLE_POSE_LEFT_WRIST, Vector(1, 2, 3));
  ArmSolve(w, kLeft);
  EXPECT_EQ(elbow->GetDataInstance()->GetFloat(IKCTRL_WEIGHT), 0.25);
  EXPECT_EQ(V(HIPHANDLE_POSE_LEFT_WRIST), Vector(1, 2, 3));
}

}  // namespace
}  // namespace walktest
