// The rig library as the host sees it: its registration, a new rig's defaults, its place
// in the expression pipeline, the pose-tag gate and time reset through a document
// evaluation, and the enabling of the bind and unbind buttons.
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "ohiphandle.h"
#include "plugin_env.h"

namespace {

// Registers a gtest environment, which gtest then owns, built with the library name QIV. Nothing
// in this file loads the library itself, so the registration lookups and the dlopen with
// RTLD_NOLOAD below depend on the library already being loaded.
auto* const g_env = ::testing::AddGlobalTestEnvironment(new qivtest::PluginEnv({"QIV"}));

// These ids must match those the rig library registers. The same two values are also declared in
// rig_plugin_support.h.
constexpr Int32 kRigType = 1036581;
constexpr Int32 kPoseTagType = 1036700;
constexpr Int32 kPoseTagEnabled = 1005;

using RigTest = qivtest::DocTest;

TEST(RigRegistration, ListedAsAnObjectWithItsNameFlagsAndDescription) {
  const hostlayer::Registration* reg = hostlayer::FindRegistration(kRigType);
  ASSERT_NE(reg, nullptr);
  EXPECT_FALSE(reg->isTag);
  EXPECT_EQ(reg->name, "QIV Rig");
  EXPECT_EQ(reg->info, 32772);
  EXPECT_EQ(reg->description, "Ohiphandle");
  EXPECT_TRUE(reg->iconFound);
  EXPECT_NE(reg->params, nullptr);
  EXPECT_NE(reg->alloc, nullptr);
  EXPECT_EQ(reg->library, qivtest::PluginPath("QIV"));
  // Exactly one registration may name the QIV library path, so the rig is the only node type this
  // library adds.
  const auto& all = hostlayer::Registrations();
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const auto& r) { return r.library == qivtest::PluginPath("QIV"); }),
            1);
}

// Messages are answered false, the resource message included; a second start fails
// because the rig's id is taken.
TEST(RigRegistration, EntryPointsAnswers) {
  // RTLD_NOLOAD returns a handle only if the library is already in the process; it never loads it.
  // The dlclose at the end drops the reference this call added.
  void* handle = dlopen(qivtest::PluginPath("QIV").c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr);
  using MainFn = Int32 (*)(Int32, void*, void*, void*);
  auto main = reinterpret_cast<MainFn>(dlsym(handle, "c4d_main"));
  ASSERT_NE(main, nullptr);
  // Every message id tried, the resource-init message included, must return 0.
  for (intptr_t id : {intptr_t(HOSTMSG_INIT_RESOURCES), intptr_t(2), intptr_t(17)})
    EXPECT_EQ(main(PLUGINCALL_MESSAGE, reinterpret_cast<void*>(id), nullptr, nullptr), 0) << id;
  // A second init must return 0, and the rig registered by the first start must still be found
  // under its name.
  EXPECT_EQ(main(PLUGINCALL_INIT, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(hostlayer::FindRegistration(kRigType)->name, "QIV Rig");
  dlclose(handle);
}

// The container count pins the whole default set, so adding or removing any parameter changes this
// number. The base matrix default must equal the rig's global matrix when it is created.
TEST_F(RigTest, NewRigCarriesEveryDefault) {
  BaseObject* rig = Add(kRigType);
  ASSERT_NE(rig, nullptr);
  const BaseContainer* bc = rig->GetDataInstance();
  EXPECT_EQ(bc->GetCount(), 503);
  EXPECT_EQ(bc->GetInt32(HIPHANDLE_MODE), 1);
  EXPECT_EQ(bc->GetInt32(HIPHANDLE_CHARACTER_TYPE), 9);
  EXPECT_FALSE(bc->GetBool(HIPHANDLE_BOUND));
  EXPECT_EQ(bc->GetFloat(HIPHANDLE_CONTROLLER_INFLUENCE), 1.0);
  EXPECT_EQ(bc->GetFloat(HIPHANDLE_CYCLE_RATE), 1.0);
  EXPECT_EQ(bc->GetFloat(HIPHANDLE_SPEED), 0.0);
  EXPECT_EQ(bc->GetMatrix(HIPHANDLE_BASE_MATRIX), rig->GetMg());
  EXPECT_EQ(bc->GetVector(HIPHANDLE_STEP_TARGET), bc->GetVector(HIPHANDLE_STRIDE));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_HEAD_TARGET), bc->GetVector(HIPHANDLE_CHESTLOCAL_HEAD_DIRECTION));
}

// Each rig owns its own NodeData and container. Writing a's hip marker must leave b's marker at
// its default of (0, 100, 2.5).
TEST_F(RigTest, TwoRigsAreTwoInstancesWithTwoContainers) {
  BaseObject* a = Add(kRigType);
  BaseObject* b = Add(kRigType);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a->GetNodeData(), b->GetNodeData());
  a->GetDataInstance()->SetVector(HIPHANDLE_MARKER_HIP, Vector(1, 2, 3));
  EXPECT_EQ(b->GetDataInstance()->GetVector(HIPHANDLE_MARKER_HIP), Vector(0, 100, 2.5));
}

// With the rig as the only object, the execution list holds just its object entry at expression
// priority 3000.
TEST_F(RigTest, RunsAmongTheExpressions) {
  BaseObject* rig = Add(kRigType);
  const auto list = hostlayer::BuildExecutionList(doc);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].node, rig);
  EXPECT_FALSE(list[0].isTag);
  EXPECT_EQ(list[0].priority, 3000);
  EXPECT_EQ(list[0].flags, EXECUTIONFLAGS_EXPRESSION);
}

// Through the host's evaluation: without an enabled pose tag the rig stays as it is; with
// one, time 0 resets it and a later frame advances its evaluated time.
struct PipelineCase {
  // The name is what PrintTo prints and what the instantiation uses as the test's suffix.
  const char* name;
  bool tag;
  int enabled;  // -1: switch never written
  bool evaluated;
};

void PrintTo(const PipelineCase& c, std::ostream* os) { *os << c.name; }

class PipelineTest : public RigTest, public ::testing::WithParamInterface<PipelineCase> {};

TEST_P(PipelineTest, PoseTagGatesTheTimeState) {
  const PipelineCase& c = GetParam();
  BaseObject* rig = Add(kRigType);
  // The expected START_POSITION after an evaluated frame is this offset, (3, 0, -7).
  rig->SetMl(Matrix(Vector(3, 0, -7), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  BaseContainer* bc = rig->GetDataInstance();
  bc->SetFloat(HIPHANDLE_TIME_OFFSET, 2.0);
  bc->SetFloat(HIPHANDLE_CYCLE_POSITION, 5.0);
  if (c.tag) {
    BaseTag* tag = hostlayer::AllocBareTag(kPoseTagType);
    // An enabled value below zero leaves the switch unwritten. The switch_never_written case still
    // expects evaluation, the same as switched_on.
    if (c.enabled >= 0) tag->GetDataInstance()->SetBool(kPoseTagEnabled, c.enabled != 0);
    rig->InsertTag(tag);
  }

  hostlayer::EvaluateDocument(doc);
  if (c.evaluated) {
    EXPECT_DOUBLE_EQ(bc->GetFloat(HIPHANDLE_TIME), 1.96);
    EXPECT_EQ(bc->GetFloat(HIPHANDLE_LAST_TIME), 2.0);
    EXPECT_EQ(bc->GetFloat(HIPHANDLE_CYCLE_POSITION), 0.0);
    EXPECT_EQ(bc->GetMatrix(HIPHANDLE_BASE_MATRIX), rig->GetMg());
    EXPECT_EQ(bc->GetVector(HIPHANDLE_START_POSITION), Vector(3, 0, -7));
  } else {
    EXPECT_EQ(bc->GetFloat(HIPHANDLE_TIME), 0.0);
    EXPECT_EQ(bc->GetFloat(HIPHANDLE_LAST_TIME), 0.0);
    EXPECT_EQ(bc->GetFloat(HIPHANDLE_CYCLE_POSITION), 5.0);
    EXPECT_EQ(bc->GetMatrix(HIPHANDLE_BASE_MATRIX), Matrix());
  }

  // Frame 3 at 25 per second is 0.12 s, so an evaluated rig reads 2.12, which is the offset 2.0
  // plus 0.12. An unevaluated rig stays at 0 for both times.
  doc->SetTime(BaseTime(3, 25));
  hostlayer::EvaluateDocument(doc);
  const Float expected = c.evaluated ? 2.12 : 0.0;
  EXPECT_DOUBLE_EQ(bc->GetFloat(HIPHANDLE_TIME), expected);
  EXPECT_DOUBLE_EQ(bc->GetFloat(HIPHANDLE_LAST_TIME), expected);
}

// The lambda uses each case's name as the test name, so every name in the list must be unique and
// a valid identifier.
INSTANTIATE_TEST_SUITE_P(Rig, PipelineTest,
                         ::testing::Values(PipelineCase{"no_tag", false, -1, false},
                                           PipelineCase{"switched_off", true, 0, false},
                                           PipelineCase{"switched_on", true, 1, true},
                                           PipelineCase{"switch_never_written", true, -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Bind and unbind buttons.

enum class Character { None, Object, Tag };

struct EnablingCase {
  const char* name;
  bool bound;
  Character character;
  Int32 mode;
  bool bind, unbind;
};

void PrintTo(const EnablingCase& c, std::ostream* os) { *os << c.name; }

class EnablingTest : public RigTest, public ::testing::WithParamInterface<EnablingCase> {};

TEST_P(EnablingTest, BindAndUnbindFollowBoundStateCharacterAndMode) {
  const EnablingCase& c = GetParam();
  BaseObject* rig = Add(kRigType);
  BaseContainer* bc = rig->GetDataInstance();
  BaseObject* hip = Add(Ojoint);
  // The tag on the hip exists only so the Tag cases have a tag to link as the character. Its type
  // is the pose tag id plus one.
  BaseTag* tag = hostlayer::AllocBareTag(kPoseTagType + 1);
  hip->InsertTag(tag);
  bc->SetBool(HIPHANDLE_BOUND, c.bound);
  bc->SetInt32(HIPHANDLE_MODE, c.mode);
  if (c.character == Character::Object) bc->SetLink(HIPHANDLE_CHARACTER, hip);
  if (c.character == Character::Tag) bc->SetLink(HIPHANDLE_CHARACTER, tag);

  using hostlayer::PanelResult;
  // An enabled button returns Done and a greyed-out one returns Refused.
  auto expected = [](bool enabled) { return enabled ? PanelResult::Done : PanelResult::Refused; };
  EXPECT_EQ(hostlayer::PanelPressButton(rig, HIPHANDLE_BIND), expected(c.bind));
  bc->SetBool(HIPHANDLE_BOUND, c.bound);  // a done bind binds: the unbind row asks the case's state
  EXPECT_EQ(hostlayer::PanelPressButton(rig, HIPHANDLE_UNBIND), expected(c.unbind));
  // Setting the speed must succeed whatever the bind and unbind buttons show.
  EXPECT_EQ(hostlayer::PanelSetParameter(rig, HIPHANDLE_SPEED, GeData(0.25)), PanelResult::Done);
}

// These rows fix the enabling rules. Unbound without a character, bind is enabled in modes 0 and 1
// but not in mode 3. A tag linked as the character disables both buttons. Bound with a character
// in mode 1, bind stays enabled next to unbind.
const EnablingCase kEnablingCases[] = {
    {"unbound_with_character_mode_3", false, Character::Object, 3, true, false},
    {"unbound_without_character_mode_3", false, Character::None, 3, false, false},
    {"unbound_without_character_mode_0", false, Character::None, 0, true, false},
    {"unbound_without_character_mode_1", false, Character::None, 1, true, false},
    {"unbound_with_a_tag_as_character_mode_4", false, Character::Tag, 4, false, false},
    {"bound_with_character_mode_3", true, Character::Object, 3, false, true},
    {"bound_with_character_mode_1", true, Character::Object, 1, true, true},
    {"bound_without_character_mode_4", true, Character::None, 4, false, false},
    {"bound_with_a_tag_as_character_mode_3", true, Character::Tag, 3, false, false},
};

INSTANTIATE_TEST_SUITE_P(Rig, EnablingTest, ::testing::ValuesIn(kEnablingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a container the whole panel is greyed out.
TEST_F(RigTest, NoContainerNothingEnabled) {
  BaseObject* rig = Add(kRigType);
  // Mode 0 with no character and unbound would enable bind. Setting it first means the Refused
  // result can only come from the missing container.
  rig->GetDataInstance()->SetInt32(HIPHANDLE_MODE, 0);
  hostlayer::hooks::SetContainerMissing(rig, true);
  EXPECT_EQ(hostlayer::PanelPressButton(rig, HIPHANDLE_BIND), hostlayer::PanelResult::Refused);
  EXPECT_EQ(hostlayer::PanelPressButton(rig, HIPHANDLE_CREATE_CONTROLLERS), hostlayer::PanelResult::Refused);
  // Restores the container so the fixture's teardown sees the rig whole.
  hostlayer::hooks::SetContainerMissing(rig, false);
}

}  // namespace
