// A bound rig in mode 3 with every default and a bare pose tag, standing at the origin of
// a 25 fps document and evaluated frame by frame through Execute, as the host does. Each
// evaluation also records the working pose the walk cycle builds before its controller
// stage (on a copy of the rig's container, so the real evaluation is not disturbed).
#pragma once

#include <ostream>

#include <gtest/gtest.h>

#include "object/hiphandle/hiphandle.h"
#include "object/hiphandle/hiphandle_defaults.h"
#include "ohiphandle.h"
#include "plugin_env.h"
#include "walk/walk_stages.h"

namespace walktest {

inline void ExpectNear(const Vector& a, const Vector& b, Float tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

constexpr Int32 kRigType = 1036581;
constexpr Int32 kPoseTagType = 1036700;

class PoseRecordingRig : public HipHandle {
 public:
  void EvaluateWalkCycle(BaseObject* op, BaseContainer* bc, BaseDocument* doc) override {
    BaseContainer copy = *bc;
    hiphandle::walk::BuildWorkingPose(pose, op, &copy, doc);
    pose.op = nullptr;
    pose.bc = nullptr;
    pose.doc = nullptr;
    ++evaluations;
    HipHandle::EvaluateWalkCycle(op, bc, doc);
  }

  hiphandle::walk::WalkState pose;
  int evaluations = 0;
};

class WalkTest : public qivtest::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    rig = hostlayer::AllocBareObject(kRigType);
    doc->InsertObject(rig, nullptr, nullptr);
    ASSERT_TRUE(plugin.Init(rig));
    bc = rig->GetDataInstance();
    bc->SetBool(HIPHANDLE_BOUND, true);
    bc->SetInt32(HIPHANDLE_MODE, 3);
    rig->InsertTag(hostlayer::AllocBareTag(kPoseTagType));
  }

  // Evaluates the rig at `frame`.
  void Frame(Int32 frame) {
    doc->SetTime(BaseTime(frame, doc->GetFps()));
    plugin.Execute(rig, doc, nullptr, EXECUTIONPRIORITY_EXPRESSION, EXECUTIONFLAGS_EXPRESSION);
    hostlayer::EvaluateDocument(doc);
  }

  // Evaluates the walk cycle again at the current frame, as a noticed change does: the
  // elapsed time is 0, so the clock and the base frame stand still.
  void Again() { plugin.EvaluateWalkCycle(rig, bc, doc); }

  // Frame 0 (which clears the overrides), then the speed; frames 1.. are left to the test.
  void StartAt(Float speed) {
    bc->SetFloat(HIPHANDLE_SPEED, speed);
    Frame(0);
  }

  // The state as the stages before the clock leave it: frames, measures, base speed and
  // rest points; a test sets weights and phases and runs one stage on it.
  hiphandle::walk::WalkState RestState() {
    hiphandle::walk::WalkState w;
    hiphandle::walk::StartWalkState(w, rig, bc, doc);
    hiphandle::walk::MeasureBody(w);
    hiphandle::walk::ReadBaseSpeed(w);
    hiphandle::walk::BuildRestPoints(w);
    return w;
  }

  // Removes every motion curve: each then reads 0.
  void FlattenCurves() {
    for (int i = 0; i < hiphandle::kCurveDefaultCount; ++i) bc->RemoveData(hiphandle::kCurveDefaults[i].id);
  }

  // A walking state at the given weights and phases (left leg, right leg, left arm, right
  // arm, trunk), rest points built.
  hiphandle::walk::WalkState WalkingState(Float walk, Float run, Float leg, Float right_leg, Float arm,
                                          Float right_arm, Float trunk) {
    hiphandle::walk::WalkState w = RestState();
    w.walking = true;
    w.speed = 0.5;
    w.walk_weight = walk;
    w.run_weight = run;
    w.gait_phase = leg;
    w.right_leg_phase = right_leg;
    w.arm_phase = arm;
    w.right_arm_phase = right_arm;
    w.trunk_phase = trunk;
    return w;
  }

  const hiphandle::walk::WalkState& Pose() const { return plugin.pose; }
  Vector V(Int32 id) const { return bc->GetVector(id); }
  Float F(Int32 id) const { return bc->GetFloat(id); }

  PoseRecordingRig plugin;
  BaseObject* rig = nullptr;
  BaseContainer* bc = nullptr;
};

}  // namespace walktest
