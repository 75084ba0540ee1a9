// Shared by the tests of the seat, curve, magnet and reflector libraries: the library loaded
// once, one object of its type in a fresh document, bare rigs whose containers the test
// fills (no motion object type-tests a rig), one evaluation and one draw of the object.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "hostlayer/host.h"
#include "ik_test_support.h"
#include "ohiphandle.h"
#include "plugin_env.h"

namespace motiontest {

constexpr Int32 kRigType = 1036581;
constexpr Int32 kRigListId = 1004;
constexpr Int32 kSharedListId = 1006;

inline constexpr Vector kWhite{1.0, 1.0, 1.0};
inline constexpr Vector kLilac{0.66, 0.6, 1.0};
inline constexpr Vector kRed{1.0, 0.25, 0.25};

// An upright walking frame at `at` whose heading axis is `heading` (the rig walks along -z).
inline Matrix Facing(const Vector& at, const Vector& heading) {
  const Vector z = Normalize(heading);
  const Vector x = Normalize(Cross(Vector(0, 1, 0), z));
  return Matrix(at, x, Cross(z, x), z);
}
// Walking toward +z (heading axis -z) and toward -z.
inline const Vector kTowardPlusZ(0, 0, -1);
inline const Vector kTowardMinusZ(0, 0, 1);

class MotionObjectTest : public qivtest::DocTest {
 protected:
  // Loads `library` unless `type` is registered.
  static void Load(Int32 type, const char* library) {
    if (hostlayer::FindRegistration(type)) return;
    const auto status = hostlayer::LoadPluginLibrary(qivtest::PluginPath(library));
    ASSERT_TRUE(status.started) << status.error;
  }
  // Loads `library`, then adds one object of `type`.
  void SetUpObject(Int32 type, const char* library) {
    DocTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Load(type, library));
    object = Add(type);
    ASSERT_NE(object, nullptr);
    bc = object->GetDataInstance();
  }
  static ObjectData* Plugin(BaseObject* op) { return static_cast<ObjectData*>(op->GetNodeData()); }

  // A bare rig at `at` with heading axis `heading`, added last to the document.
  BaseObject* NewRig(const Vector& at, const Vector& heading) {
    BaseObject* rig = hostlayer::AllocBareObject(kRigType);
    BaseObject* last = doc->GetFirstObject();
    while (last && last->GetNext()) last = last->GetNext();
    doc->InsertObject(rig, nullptr, last);
    rig->GetDataInstance()->SetMatrix(HIPHANDLE_BASE_MATRIX, Facing(at, heading));
    return rig;
  }
  // Appends `rig` to the rig list of `owner`, creating the list.
  static void List(BaseObject* owner, BaseObject* rig) {
    BaseContainer* c = owner->GetDataInstance();
    if (!c->GetCustomDataType(kRigListId, CUSTOMDATATYPE_INEXCLUDE_LIST))
      c->SetData(kRigListId, GeData(CUSTOMDATATYPE_INEXCLUDE_LIST, DEFAULTVALUE));
    static_cast<InExcludeData*>(c->GetCustomDataTypeWritable(kRigListId, CUSTOMDATATYPE_INEXCLUDE_LIST))
        ->InsertObject(rig);
  }
  // A rig listed alone in the object's rig list; its container.
  BaseContainer& Alone(const Vector& at, const Vector& heading) {
    bc->RemoveData(kRigListId);
    BaseObject* rig = NewRig(at, heading);
    List(object, rig);
    return *rig->GetDataInstance();
  }
  static Matrix Base(const BaseContainer& rig) { return rig.GetMatrix(HIPHANDLE_BASE_MATRIX); }

  // One evaluation of `op` (the object by default), as the pipeline runs it.
  EXECUTIONRESULT Run(BaseObject* op = nullptr) {
    op = op ? op : object;
    return Plugin(op)->Execute(op, doc, nullptr, 3000, EXECUTIONFLAGS_EXPRESSION);
  }
  DRAWRESULT Draw(hostlayer::Viewport& vp, DRAWPASS pass = DRAWPASS_OBJECT) {
    hostlayer::ObjectDrawHelp help(object);
    return Plugin(object)->Draw(object, pass, &vp, &help);
  }
  // The lines drawn, in order.
  static std::vector<hostlayer::DrawCall> Lines(const hostlayer::Viewport& vp) {
    std::vector<hostlayer::DrawCall> lines;
    for (const auto& c : vp.Calls())
      if (c.kind == hostlayer::DrawCall::Line) lines.push_back(c);
    return lines;
  }

  BaseObject* object = nullptr;
  BaseContainer* bc = nullptr;
};

// What every motion object's Init, Message, Draw and Execute give without a container, and
// that a disabled object or another pass draws nothing.
inline void ExpectNodeResultsWithoutContainer(BaseObject* op, BaseDocument* doc) {
  auto* plugin = static_cast<ObjectData*>(op->GetNodeData());
  hostlayer::hooks::SetContainerMissing(op, true);
  EXPECT_FALSE(plugin->Init(op));
  EXPECT_EQ(plugin->Execute(op, doc, nullptr, 3000, EXECUTIONFLAGS_EXPRESSION), EXECUTIONRESULT_OUTOFMEMORY);
  hostlayer::Viewport vp;
  hostlayer::ObjectDrawHelp help(op);
  EXPECT_EQ(plugin->Draw(op, DRAWPASS_OBJECT, &vp, &help), DRAWRESULT_ERROR);
  EXPECT_TRUE(vp.Calls().empty());
  EXPECT_TRUE(plugin->Message(op, MSG_DESCRIPTION_POSTSETPARAMETER, nullptr));
  hostlayer::hooks::SetContainerMissing(op, false);
}

}  // namespace motiontest
