// Shared by the staircase's tests: the library loaded once, a staircase in a fresh document,
// and rigs that are bare nodes whose containers the test fills (the staircase never
// type-tests a rig).
#pragma once

#include <gtest/gtest.h>

#include "hostlayer/host.h"
#include "ik_test_support.h"
#include "motion_object_fixture.h"
#include "motionlists.h"
#include "ohiphandle.h"
#include "oqivstaircase.h"
#include "plugin_env.h"

namespace stairtest {

constexpr Int32 kStaircaseType = 1036939;
constexpr Int32 kRigType = 1036581;
constexpr Float kStepHeight = 300.0 / 11.0;  // the default flight's step height

// Upright walking frames, as for every motion object's tests.
using motiontest::Facing;
using motiontest::kTowardMinusZ;
using motiontest::kTowardPlusZ;

class StaircaseTest : public qivtest::DocTest {
 protected:
  static void SetUpTestSuite() {
    if (hostlayer::FindRegistration(kStaircaseType)) return;
    const auto status = hostlayer::LoadPluginLibrary(qivtest::PluginPath("QIV_Staircase"));
    ASSERT_TRUE(status.started) << status.error;
  }
  void SetUp() override {
    DocTest::SetUp();
    stair = Add(kStaircaseType);
    ASSERT_NE(stair, nullptr);
    sc = stair->GetDataInstance();
  }
  ObjectData* Plugin(BaseObject* op) const { return static_cast<ObjectData*>(op->GetNodeData()); }

  // A bare rig at `at` facing `heading`, walking at `speed`, listed in `owner`'s rig list.
  BaseContainer& AddRig(const Vector& at, const Vector& heading, Float speed = 1.0, BaseObject* owner = nullptr) {
    BaseObject* rig = hostlayer::AllocBareObject(kRigType);
    BaseObject* last = doc->GetFirstObject();
    while (last && last->GetNext()) last = last->GetNext();
    doc->InsertObject(rig, nullptr, last);
    BaseContainer& bc = *rig->GetDataInstance();
    bc.SetMatrix(HIPHANDLE_BASE_MATRIX, Facing(at, heading));
    bc.SetFloat(HIPHANDLE_SPEED, speed);
    bc.SetVector(HIPHANDLE_STRIDE, Vector(4, 18, 80));
    List(owner ? owner : stair, rig);
    return bc;
  }
  // A new rig alone in the staircase's list (the rigs of earlier cases stay in the document).
  BaseContainer& Alone(const Vector& at, const Vector& heading, Float speed = 1.0) {
    sc->RemoveData(MOTION_RIG_LIST);
    return AddRig(at, heading, speed);
  }
  static void List(BaseObject* owner, BaseObject* rig) {
    BaseContainer* bc = owner->GetDataInstance();
    if (!bc->GetCustomDataType(MOTION_RIG_LIST, CUSTOMDATATYPE_INEXCLUDE_LIST))
      bc->SetData(MOTION_RIG_LIST, GeData(CUSTOMDATATYPE_INEXCLUDE_LIST, DEFAULTVALUE));
    static_cast<InExcludeData*>(bc->GetCustomDataTypeWritable(MOTION_RIG_LIST, CUSTOMDATATYPE_INEXCLUDE_LIST))
        ->InsertObject(rig);
  }
  // Draws the staircase once in the object pass (which also stores its step size).
  DRAWRESULT Draw(hostlayer::Viewport& vp) {
    hostlayer::ObjectDrawHelp help(stair);
    return Plugin(stair)->Draw(stair, DRAWPASS_OBJECT, &vp, &help);
  }
  void Draw() {
    hostlayer::Viewport vp;
    Draw(vp);
  }
  // One evaluation of the staircase alone, as the pipeline runs it.
  EXECUTIONRESULT Run() { return Plugin(stair)->Execute(stair, doc, nullptr, 4000, EXECUTIONFLAGS_EXPRESSION); }

  BaseObject* stair = nullptr;
  BaseContainer* sc = nullptr;
};

}  // namespace stairtest
