// The frame all seven controller libraries share: start and registration, the parameters a
// new controller holds, the Draw results, Message and Execute, and scheduling.
#include <dlfcn.h>

#include <cstdint>

#include "ik_controllers.h"
#include "ik_test_support.h"
#include "plugin_env.h"

namespace {

using iktest::ControllerType;
using iktest::Controllers;

// The environment loads the seven controller libraries once for the whole test program, and the
// gizmo tests in this program draw with the libraries it loaded.
auto* const g_env = ::testing::AddGlobalTestEnvironment(new qivtest::PluginEnv(
    {"QIV_IK_Hand", "QIV_IK_Elbow", "QIV_IK_Foot", "QIV_IK_Knee", "QIV_IK_Head", "QIV_IK_Chest", "QIV_IK_Hip"}));

// Each TEST_P below runs once for every entry of Controllers(), each time on the fresh document
// that DocTest provides.
class ControllerTest : public qivtest::DocTest, public ::testing::WithParamInterface<ControllerType> {
 protected:
  // Reaches the controller's own data object behind the host node, so that Init, Draw and Execute
  // can be called directly rather than through the host.
  ObjectData* DataOf(BaseObject* op) { return static_cast<ObjectData*>(op->GetNodeData()); }
};

// Names each instantiated case after its library.
std::string TypeName(const ::testing::TestParamInfo<ControllerType>& info) { return info.param.library; }

// Maps a container value type to the description type its parameter must declare; any other type
// gives DTYPE_NONE, which then fails the comparison in the description test.
Int32 DtypeOf(GeDataType type) {
  switch (type) {
    case DA_REAL: return DTYPE_REAL;
    case DA_BOOL: return DTYPE_BOOL;
    case DA_LONG: return DTYPE_LONG;
    case DA_VECTOR: return DTYPE_VECTOR;
    default: return DTYPE_NONE;
  }
}

// Besides the name, info, description and icon, the registration must come from the library's own
// file and be the only one from that file, so a library that registers a second type fails here.
TEST_P(ControllerTest, RegistersOneObjectTypeWithItsResources) {
  const ControllerType& c = GetParam();
  const hostlayer::Registration* reg = hostlayer::FindRegistration(c.id);
  ASSERT_NE(reg, nullptr);
  EXPECT_FALSE(reg->isTag);
  EXPECT_EQ(reg->name, c.name);
  EXPECT_EQ(reg->info, c.info);
  EXPECT_EQ(reg->description, c.description);
  EXPECT_TRUE(reg->iconFound);
  EXPECT_NE(reg->params, nullptr) << "description resource missing or malformed";
  EXPECT_EQ(reg->library, qivtest::PluginPath(c.library));
  Int32 fromLibrary = 0;
  // Counts the registrations whose library path matches; the bool adds as 0 or 1.
  for (const auto& r : hostlayer::Registrations()) fromLibrary += r.library == reg->library;
  EXPECT_EQ(fromLibrary, 1);
}

TEST_P(ControllerTest, DescriptionDeclaresExactlyItsParametersWithTheirTypes) {
  const ControllerType& c = GetParam();
  const hostlayer::Registration* reg = hostlayer::FindRegistration(c.id);
  ASSERT_TRUE(reg && reg->params);
  // Equal sizes, together with every listed parameter being found below, mean the description
  // declares nothing beyond the listed parameters.
  EXPECT_EQ(reg->params->All().size(), c.init.size());  // no switch of another type
  for (const auto& v : c.init) {
    SCOPED_TRACE(v.name);
    const hostlayer::ParamDecl* decl = reg->params->Find(v.id);
    ASSERT_NE(decl, nullptr);
    EXPECT_EQ(decl->name, v.name);
    EXPECT_EQ(decl->dtype, DtypeOf(v.type));
  }
}

TEST_P(ControllerTest, NewControllerHoldsExactlyItsDefaults) {
  const ControllerType& c = GetParam();
  BaseObject* op = Add(c.id);
  ASSERT_NE(op, nullptr);
  const BaseContainer* bc = op->GetDataInstance();
  ASSERT_NE(bc, nullptr);
  // Equal counts rule out extra entries, so the loop below checks the whole container.
  EXPECT_EQ(bc->GetCount(), static_cast<Int32>(c.init.size()));
  for (const auto& v : c.init) {
    SCOPED_TRACE(v.name);
    const GeData& d = bc->GetData(v.id);
    ASSERT_EQ(d.GetType(), v.type);
    switch (v.type) {
      case DA_REAL: EXPECT_EQ(d.GetFloat(), v.number); break;
      // Bool defaults are kept in v.number, with any nonzero value meaning true.
      case DA_BOOL: EXPECT_EQ(d.GetBool(), v.number != 0.0); break;
      case DA_LONG: EXPECT_EQ(d.GetInt32(), static_cast<Int32>(v.number)); break;
      case DA_VECTOR: EXPECT_EQ(d.GetVector(), v.vector); break;
      default: ADD_FAILURE() << "unexpected type";
    }
  }
}

// With the container hidden by the hook, Init must report failure.
TEST_P(ControllerTest, InitFailsWithoutContainer) {
  BaseObject* op = Add(GetParam().id);
  ASSERT_NE(op, nullptr);
  hostlayer::hooks::SetContainerMissing(op, true);
  EXPECT_FALSE(DataOf(op)->Init(op));
}

// A null object gives OK in every pass, the handles pass included; a real object gives OK and
// draws nothing outside the handles pass. With the container hidden, DrawObject must record ERROR
// for both of the passes it runs.
TEST_P(ControllerTest, DrawResultsFollowObjectContainerAndPass) {
  BaseObject* op = Add(GetParam().id);
  ASSERT_NE(op, nullptr);
  hostlayer::Viewport vp;
  hostlayer::ObjectDrawHelp help(op);
  for (DRAWPASS pass : {DRAWPASS_OBJECT, DRAWPASS_BOX, DRAWPASS_HANDLES, DRAWPASS_HIGHLIGHTS})
    EXPECT_EQ(DataOf(op)->Draw(nullptr, pass, &vp, &help), DRAWRESULT_OK) << "null object, pass " << pass;
  for (DRAWPASS pass : {DRAWPASS_OBJECT, DRAWPASS_BOX, DRAWPASS_HIGHLIGHTS})
    EXPECT_EQ(DataOf(op)->Draw(op, pass, &vp, &help), DRAWRESULT_OK) << "pass " << pass;
  EXPECT_TRUE(vp.Calls().empty()) << "drawn outside the handles pass";

  hostlayer::hooks::SetContainerMissing(op, true);
  vp.DrawObject(op);
  EXPECT_TRUE(vp.Calls().empty());
  // DrawObject records one result per pass it runs, and it runs two, as ExpectGizmo also expects.
  ASSERT_EQ(vp.Results().size(), 2u);
  for (const auto& r : vp.Results()) EXPECT_EQ(r.result, DRAWRESULT_ERROR) << "pass " << r.pass;
}

// Execute reports OK whether or not the object has a container.
TEST_P(ControllerTest, ExecuteReturnsOkWithOrWithoutContainer) {
  BaseObject* op = Add(GetParam().id);
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(DataOf(op)->Execute(op, doc, nullptr, 0, EXECUTIONFLAGS_0), EXECUTIONRESULT_OK);
  hostlayer::hooks::SetContainerMissing(op, true);
  EXPECT_EQ(DataOf(op)->Execute(op, doc, nullptr, 0, EXECUTIONFLAGS_0), EXECUTIONRESULT_OK);
}

// A description message, a command, an id no handler knows, and a post-set message after the
// container is gone must all be answered true.
TEST_P(ControllerTest, MessageReturnsTrueForEveryMessage) {
  BaseObject* op = Add(GetParam().id);
  ASSERT_NE(op, nullptr);
  DescID weight(5000);
  DescriptionPostSetValue set;
  set.descid = &weight;
  DescriptionCommand press;
  press.id = weight;
  EXPECT_TRUE(op->Message(MSG_UPDATE));
  EXPECT_TRUE(op->Message(MSG_DESCRIPTION_POSTSETPARAMETER, &set));
  EXPECT_TRUE(op->Message(MSG_DESCRIPTION_COMMAND, &press));
  EXPECT_TRUE(op->Message(123456));
  hostlayer::hooks::SetContainerMissing(op, true);
  EXPECT_TRUE(op->Message(MSG_DESCRIPTION_POSTSETPARAMETER, &set));
}

// Calls the library's entry point directly. RTLD_NOLOAD only returns a handle for a library that
// is already loaded, which here means one the environment loaded; the dlclose at the end drops the
// extra reference that this dlopen took.
TEST_P(ControllerTest, PluginMessageLoadsStringsOnlyOnTheFirstSystemMessage) {
  void* lib = dlopen(qivtest::PluginPath(GetParam().library).c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(lib, nullptr);
  auto main = reinterpret_cast<Int32 (*)(Int32, void*, void*, void*)>(dlsym(lib, "c4d_main"));
  ASSERT_NE(main, nullptr);
  // The message id travels in the second argument as a pointer-sized integer.
  auto message = [&](intptr_t id) { return main(PLUGINCALL_MESSAGE, reinterpret_cast<void*>(id), nullptr, nullptr); };
  // The resource message is accepted with 1, and every other id listed is declined with 0.
  EXPECT_EQ(message(HOSTMSG_INIT_RESOURCES), 1);
  for (intptr_t id : {0, 2, 17, 18, 1000})
    EXPECT_EQ(message(id), 0) << "message " << id;
  dlclose(lib);
}

// Instantiates the suite once per controller, named by TypeName.
INSTANTIATE_TEST_SUITE_P(AllControllers, ControllerTest, ::testing::ValuesIn(Controllers()), TypeName);

using SchedulingTest = qivtest::DocTest;

// With all seven types in one document, the execution list holds a single entry, for the object of
// id 1037038, at priority 2000 with no flags; none of the other types adds itself.
TEST_F(SchedulingTest, OnlyTheChestIsScheduledAtPriority2000) {
  BaseObject* chest = nullptr;
  for (const ControllerType& c : Controllers()) {
    BaseObject* op = Add(c.id);
    ASSERT_NE(op, nullptr);
    // Remembers the one node the execution list must hold.
    if (c.id == 1037038) chest = op;
  }
  const auto list = hostlayer::BuildExecutionList(doc);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].node, chest);
  EXPECT_FALSE(list[0].isTag);
  EXPECT_EQ(list[0].priority, 2000);
  EXPECT_EQ(list[0].flags, EXECUTIONFLAGS_0);
}

}  // namespace
