// Shared by the seat's tests: a seat at the origin (defaults: radius 300, a 50 x 50 x 50 box,
// front point 20 ahead) and the one bare rig linked to it.
#pragma once

#include "motion_object_fixture.h"
#include "oqivsit.h"

namespace sittest {

using namespace motiontest;

constexpr Int32 kSeatType = 1036896;
inline const Vector kFront(0, 0, -20);

class SeatTest : public MotionObjectTest {
 protected:
  void SetUp() override { SetUpObject(kSeatType, "QIV_Sit"); }

  // A rig at `at` with heading axis `heading` and its own speed `speed`, linked to the seat;
  // its chest frame is its walking frame, 100 up.
  BaseContainer& LinkRig(const Vector& at, const Vector& heading, Float speed = 0.3) {
    BaseObject* rig = NewRig(at, heading);
    bc->SetLink(SIT_RIG, rig);
    BaseContainer& r = *rig->GetDataInstance();
    r.SetFloat(HIPHANDLE_SPEED, speed);
    r.SetVector(HIPHANDLE_POSE_CHEST_POINT, Vector(0, 100, 0));
    r.SetVector(HIPHANDLE_POSE_POINT_10568, Vector(0, 100, -10));
    r.SetVector(HIPHANDLE_CHESTLOCAL_HEAD_DIRECTION, Vector(0, 20, -100));
    return r;
  }
  // Moves the rig, as its walk cycle would, keeping its axes.
  static void Place(BaseContainer& rig, const Vector& at) {
    Matrix m = rig.GetMatrix(HIPHANDLE_BASE_MATRIX);
    m.off = at;
    rig.SetMatrix(HIPHANDLE_BASE_MATRIX, m);
  }
  void SetTime(Float seconds) { doc->SetTime(BaseTime(seconds)); }
  Float Override(const BaseContainer& rig) const { return rig.GetFloat(HIPHANDLE_SPEED_OVERRIDE); }
};

}  // namespace sittest
