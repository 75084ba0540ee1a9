// Shared by the tests of the rig's drawing, handle table and handle drags: a rig node that
// holds the default figure, on which the tests call the rig's methods directly.
#pragma once

#include <gtest/gtest.h>

#include "hostlayer/host.h"
#include "object/hiphandle/hiphandle.h"
#include "object/hiphandle/hiphandle_defaults.h"
#include "ohiphandle.h"

namespace markertest {

constexpr Int32 kRigType = 1036581;

inline void ExpectNear(const Vector& got, const Vector& want, double tol) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

inline void ExpectNear(const Matrix& got, const Matrix& want, double tol) {
  ExpectNear(got.off, want.off, tol);
  ExpectNear(got.v1, want.v1, tol);
  ExpectNear(got.v2, want.v2, tol);
  ExpectNear(got.v3, want.v3, tol);
}

class MarkerRigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    op = hostlayer::AllocBareObject(kRigType);
    bc = op->GetDataInstance();
    hiphandle::WriteDefaults(*bc, Matrix());
  }
  void TearDown() override {
    BaseObject::Free(op);
    hostlayer::hooks::Reset();
  }
  void SetMode(Int32 mode) { bc->SetInt32(HIPHANDLE_MODE, mode); }

  HipHandle rig;
  BaseObject* op = nullptr;
  BaseContainer* bc = nullptr;
};

}  // namespace markertest
