// A bare rig node driven through the rig class directly, under a turned and moved parent
// so that its global matrix differs from its local one.
#pragma once

#include <gtest/gtest.h>

#include "object/hiphandle/hiphandle.h"
#include "plugin_env.h"

namespace rigtest {

constexpr Int32 kRigType = 1036581;

template <class Rig = HipHandle>
class BareRigTest : public qivtest::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    parent = hostlayer::AllocBareObject(Onull);
    doc->InsertObject(parent, nullptr, nullptr);
    parent->SetMl(Matrix(Vector(10, 0, -4), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0)));
    rig = hostlayer::AllocBareObject(kRigType);
    doc->InsertObject(rig, parent, nullptr);
    rig->SetMl(Matrix(Vector(1, 2, 3), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
    bc = rig->GetDataInstance();
  }

  Rig plugin;
  BaseObject* parent = nullptr;
  BaseObject* rig = nullptr;
  BaseContainer* bc = nullptr;
};

}  // namespace rigtest
