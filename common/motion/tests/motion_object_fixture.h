// Shared by the tests of the seat, curve, magnet and reflector libraries: the library loaded
// once, one object of its type in a fresh document, bare rigs whose containers the test
// fills (no motion object type-tests a rig), one evaluation and one draw of the object.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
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

// One parameter a new object holds: its type and its number (Bool, Int32, Float) or vector.
struct Default {
  Int32 id;
  GeDataType type;
  Float number;
  Vector vector;
};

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

  // The object standing off the level of the rig's ground: raised, lowered, turned about x
  // either way and about z; `shifted` marks the placements only raised or lowered.
  struct Placement {
    const char* what;
    Matrix m;
    bool shifted;
  };
  static std::vector<Placement> OffLevel() {
    const Float c = std::cos(PI / 18), s = std::sin(PI / 18);  // 10 degrees
    return {{"raised by 40", Matrix(Vector(0, 40, 0), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}), true},
            {"lowered by 40", Matrix(Vector(0, -40, 0), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}), true},
            {"lowered by 1", Matrix(Vector(0, -1, 0), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}), true},
            {"turned 10 degrees about x", Matrix(Vector(), {1, 0, 0}, {0, c, s}, {0, -s, c}), false},
            {"turned -10 degrees about x", Matrix(Vector(), {1, 0, 0}, {0, c, -s}, {0, s, c}), false},
            {"turned 10 degrees about z", Matrix(Vector(), {c, s, 0}, {-s, c, 0}, {0, 0, 1}), false}};
  }

  // For the object standing level and then at each placement off the level, one evaluation
  // on a rig at `at` with heading axis `heading` whose hip stands 90 above its base (so that
  // it counts as inside beneath a raised object too): the rig is turned, but only about its
  // up axis, which stays (0, 1, 0), with level x and z axes, and it stays where it stands.
  // Raised or lowered, the object turns it exactly as it does standing level.
  void ExpectTurnsOnlyAboutTheUpAxis(const Vector& at, const Vector& heading) {
    std::vector<Placement> placements = OffLevel();
    placements.insert(placements.begin(), Placement{"level", Matrix(), true});
    Matrix level;
    for (const Placement& p : placements) {
      SCOPED_TRACE(p.what);
      object->SetMg(p.m);
      BaseContainer& rig = Alone(at, heading);
      rig.SetVector(HIPHANDLE_POSE_HIP_POINT, Vector(0, 90, 0));
      const Matrix before = Base(rig);
      EXPECT_EQ(Run(), EXECUTIONRESULT_OK);
      const Matrix after = Base(rig);
      EXPECT_NE(after, before) << "not steered";
      EXPECT_EQ(after.off, before.off);
      EXPECT_EQ(after.v2, Vector(0, 1, 0));
      EXPECT_EQ(after.v1.y, 0.0);
      EXPECT_EQ(after.v3.y, 0.0);
      if (p.m == Matrix()) level = after;
      if (p.shifted) {
        EXPECT_EQ(after, level);
      }
    }
    object->SetMg(Matrix());
  }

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

  // The object's type registered under `name` and `description` with `params` parameters,
  // called into the pipeline at 3000 among the rigs; a new object holding exactly
  // `defaults` (so no rig list); and its node methods' results without a container.
  void ExpectRegisteredWithDefaults(const char* name, const char* description, size_t params,
                                    std::span<const Default> defaults) {
    const hostlayer::Registration* reg = hostlayer::FindRegistration(object->GetType());
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->name, name);
    EXPECT_EQ(reg->info, OBJECT_CALL_ADDEXECUTION);
    EXPECT_EQ(reg->description, description);
    EXPECT_TRUE(reg->iconFound);
    ASSERT_NE(reg->params, nullptr) << "description resource missing or malformed";
    EXPECT_EQ(reg->params->All().size(), params);
    EXPECT_EQ(bc->GetCount(), static_cast<Int32>(defaults.size()));
    for (const Default& d : defaults) {
      SCOPED_TRACE(d.id);
      const GeData& v = bc->GetData(d.id);
      ASSERT_EQ(v.GetType(), d.type);
      if (d.type == DA_VECTOR) {
        EXPECT_EQ(v.GetVector(), d.vector);
      } else if (d.type != DA_ALIASLINK) {
        EXPECT_EQ(v.GetFloat(), d.number);
      }
    }
    const auto list = hostlayer::BuildExecutionList(doc);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].node, object);
    EXPECT_EQ(list[0].priority, 3000);
    EXPECT_EQ(list[0].flags, EXECUTIONFLAGS_EXPRESSION);
    ExpectNodeResultsWithoutContainer();
  }

  // What Init, Message, Draw and Execute give without a container; nothing is drawn.
  void ExpectNodeResultsWithoutContainer() {
    ObjectData* plugin = Plugin(object);
    hostlayer::hooks::SetContainerMissing(object, true);
    EXPECT_FALSE(plugin->Init(object));
    EXPECT_EQ(Run(), EXECUTIONRESULT_OUTOFMEMORY);
    hostlayer::Viewport vp;
    EXPECT_EQ(Draw(vp), DRAWRESULT_ERROR);
    EXPECT_TRUE(vp.Calls().empty());
    EXPECT_TRUE(plugin->Message(object, MSG_DESCRIPTION_POSTSETPARAMETER, nullptr));
    hostlayer::hooks::SetContainerMissing(object, false);
  }

  // The drawing of the object in `vp`: its global matrix set first, then exactly `want`
  // (lines with flags 2).
  void ExpectOutline(const hostlayer::Viewport& vp, const std::vector<iktest::Expected>& want, double tol) {
    ASSERT_EQ(vp.Calls().size(), want.size() + 1);
    EXPECT_EQ(vp.Calls()[0].kind, hostlayer::DrawCall::SetMatrix);
    EXPECT_EQ(vp.Calls()[0].matrix, object->GetMg());
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE("drawing call " + std::to_string(i + 1));
      const hostlayer::DrawCall& c = vp.Calls()[i + 1];
      ASSERT_EQ(c.kind, want[i].kind);
      if (c.kind == hostlayer::DrawCall::Circle) {
        EXPECT_EQ(c.circle, Matrix(want[i].a, want[i].axis1, want[i].axis2, Vector(0, 0, 1)));
        continue;
      }
      iktest::ExpectVectorNear(c.a, want[i].a, tol);
      if (c.kind == hostlayer::DrawCall::Line) {
        iktest::ExpectVectorNear(c.b, want[i].b, tol);
        EXPECT_EQ(c.flags, 2);
      }
    }
  }

  BaseObject* object = nullptr;
  BaseContainer* bc = nullptr;
};

}  // namespace motiontest
