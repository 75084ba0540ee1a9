// A rig with its default parameters and a walk-cycle working state filled by the test, to
// drive single stages; controllers are plain objects with containers, linked into the rig.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "bare_rig_fixture.h"
#include "ikcommon.h"
#include "ikuseposition.h"
#include "ikuserotation.h"
#include "object/hiphandle/hiphandle_defaults.h"
#include "ohiphandle.h"
#include "walk/walk_math.h"
#include "walk/walk_stages.h"
#include "walk_fixture.h"
#include "finite.h"

namespace walktest {

using namespace hiphandle::walk;


// How a test controller acts: its weight and switches (the rig's strength is set apart).
struct Ctrl {
  Float weight = 1.0;
  Bool baseRelative = true;
  Bool position = true;
  Bool rotation = false;
};

class WalkStageTest : public rigtest::BareRigTest<> {
 protected:
  void SetUp() override {
    BareRigTest::SetUp();
    hiphandle::WriteDefaults(*bc, rig->GetMg());
    // The walking base frame differs from the rig object's frame, so a controller's
    // base-relative switch shows.
    base = Matrix(Vector(30, 0, -200), Vector(0, 0, 1), Vector(0, 1, 0), Vector(-1, 0, 0));
    bc->SetMatrix(HIPHANDLE_BASE_MATRIX, base);
    bc->SetFloat(HIPHANDLE_CONTROLLER_INFLUENCE, 1.0);
    bc->SetFloat(HIPHANDLE_LEFT_UPPER_ARM_LENGTH, 24);
    bc->SetFloat(HIPHANDLE_LEFT_FOREARM_LENGTH, 24);
    bc->SetFloat(HIPHANDLE_RIGHT_UPPER_ARM_LENGTH, 24);
    bc->SetFloat(HIPHANDLE_RIGHT_FOREARM_LENGTH, 24);
    bc->SetFloat(HIPHANDLE_LEFT_THIGH_LENGTH, 44);
    bc->SetFloat(HIPHANDLE_LEFT_SHIN_LENGTH, 44);
    bc->SetFloat(HIPHANDLE_RIGHT_THIGH_LENGTH, 44);
    bc->SetFloat(HIPHANDLE_RIGHT_SHIN_LENGTH, 44);
    bc->SetFloat(HIPHANDLE_LEFT_FOOT_LENGTH, 13);
    bc->SetFloat(HIPHANDLE_RIGHT_FOOT_LENGTH, 13);
    StartWalkState(w, rig, bc, doc);
    StandAtMarkers();
  }

  // The working values of a figure standing in its default marker pose, walking at 0.5.
  void StandAtMarkers() {
    w.speed = w.base_speed = 0.5;
    w.walking = true;
    w.hip = V(HIPHANDLE_MARKER_HIP);
    w.hip_side = V(HIPHANDLE_MARKER_HIP_SIDE);
    w.hip_front = V(HIPHANDLE_MARKER_HIP_FRONT);
    w.spine = V(HIPHANDLE_MARKER_UPPER_SPINE);
    w.chest = V(HIPHANDLE_MARKER_CHEST);
    w.chest_front = V(HIPHANDLE_MARKER_CHEST_FRONT);
    w.chest_side = V(HIPHANDLE_MARKER_CHEST_SIDE);
    const Matrix chest = ChestFrame(w.chest, w.chest_front, w.chest_side);
    w.chest_frame = chest;
    w.head = chest * V(HIPHANDLE_CHESTLOCAL_HEAD);
    w.head_top = chest * V(HIPHANDLE_CHESTLOCAL_HEAD_TOP);
    w.head_direction = chest * V(HIPHANDLE_CHESTLOCAL_HEAD_DIRECTION);
    ArmWork& left = w.arms[kLeft];
    left.shoulder_offset = V(HIPHANDLE_PREF_10632);
    left.elbow_target = V(HIPHANDLE_PREF_10600);
    left.elbow_pole = V(HIPHANDLE_PREF_10601) - V(HIPHANDLE_PREF_10600);
    left.wrist_target = V(HIPHANDLE_PREF_10602);
    left.hand_direction = V(HIPHANDLE_PREF_10603) - V(HIPHANDLE_PREF_10602);
    ArmWork& right = w.arms[kRight];
    right.shoulder_offset = Mirror(left.shoulder_offset);
    right.elbow_target = Mirror(left.elbow_target);
    right.elbow_pole = Mirror(left.elbow_pole);
    right.wrist_target = Mirror(left.wrist_target);
    right.hand_direction = Mirror(left.hand_direction);
    w.feet[kLeft] = {V(HIPHANDLE_MARKER_LEFT_FOOT), V(HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION), 0.0};
    w.feet[kRight] = {V(HIPHANDLE_MARKER_RIGHT_FOOT), V(HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION), 0.0};
  }

  // Rig-space shoulder of an arm, in the walk cycle's chest frame.
  Vector Shoulder(Side side) const {
    return ChestFrame(w.chest, w.chest_front, w.chest_side) * w.arms[side].shoulder_offset;
  }

  // A controller at rig-local frame `local` (taken through the base frame or the rig
  // object's frame by its switch), linked at `link`.
  BaseObject* AddController(Int32 link, const Matrix& local, const Ctrl& c = {}) {
    BaseObject* op = hostlayer::AllocBareObject(Onull);
    doc->InsertObject(op, nullptr, nullptr);
    op->SetMg((c.baseRelative ? base : rig->GetMg()) * local);
    BaseContainer* data = op->GetDataInstance();
    data->SetFloat(IKCTRL_WEIGHT, c.weight);
    data->SetBool(IKCTRL_BASE_RELATIVE, c.baseRelative);
    data->SetBool(IKCTRL_USE_POSITION, c.position);
    data->SetBool(IKCTRL_USE_ROTATION, c.rotation);
    bc->SetLink(link, op);
    return op;
  }
  BaseObject* AddController(Int32 link, const Vector& at, const Ctrl& c = {}) {
    return AddController(link, Matrix(at, Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)), c);
  }

  Vector V(Int32 id) const { return bc->GetVector(id); }
  Matrix M(Int32 id) const { return bc->GetMatrix(id); }

  Matrix base;
  WalkState w;
};

}  // namespace walktest
