// The staircase as a plug-in: registration, the parameters of a new staircase, the panel's
// enabling by mode, its slot after the rigs and the results of its node methods.
#include "staircase_support.h"

namespace {

using namespace stairtest;

using StaircaseFrameTest = StaircaseTest;

// The registration record: an object rather than a tag, called into the execution pipeline, with
// its description resource found and 21 declared parameters.
TEST_F(StaircaseFrameTest, RegistersOneObjectTypeCalledIntoTheExpressionPipeline) {
  const hostlayer::Registration* reg = hostlayer::FindRegistration(kStaircaseType);
  ASSERT_NE(reg, nullptr);
  EXPECT_FALSE(reg->isTag);
  EXPECT_EQ(reg->name, "Staircase");
  EXPECT_EQ(reg->info, OBJECT_CALL_ADDEXECUTION);
  EXPECT_EQ(reg->description, "Oqivstaircase");
  EXPECT_TRUE(reg->iconFound);
  ASSERT_NE(reg->params, nullptr) << "description resource missing or malformed";
  const hostlayer::ParamDecl* list = reg->params->Find(MOTION_RIG_LIST);
  ASSERT_NE(list, nullptr);
  // The rig list parameter takes the in/exclude list type.
  EXPECT_EQ(list->dtype, CUSTOMDATATYPE_INEXCLUDE_LIST);
  EXPECT_EQ(reg->params->All().size(), 21u);
}

struct Default {
  Int32 id;
  GeDataType type;
  Float number;
};

TEST_F(StaircaseFrameTest, NewStaircaseHoldsItsDefaultsButNoListAndNoLiftOption) {
  // Nineteen stored defaults; bools and the mode read back through GetFloat, and both links must
  // hold no reference.
  const Default defaults[] = {
      {STAIRCASE_ENABLED, DA_BOOL, 1},      {STAIRCASE_WIDTH, DA_REAL, 250},       {STAIRCASE_HEIGHT, DA_REAL, 300},
      {STAIRCASE_LENGTH, DA_REAL, 600},     {STAIRCASE_STEP_COUNT, DA_REAL, 10},   {STAIRCASE_LANE, DA_REAL, 0.5},
      {STAIRCASE_APPROACH, DA_REAL, 500},   {STAIRCASE_LANDING, DA_REAL, 100},     {STAIRCASE_LIFT_POSITION, DA_REAL, 0.5},
      {STAIRCASE_STEP_DEPTH, DA_REAL, 25},  {STAIRCASE_STEP_HEIGHT, DA_REAL, 20},  {STAIRCASE_MODE, DA_LONG, 0},
      {STAIRCASE_SPEED, DA_REAL, 1},        {STAIRCASE_SEED, DA_REAL, 12345},      {STAIRCASE_RANDOM_LANE, DA_BOOL, 1},
      {MOTION_SHARED_LIST, DA_ALIASLINK, 0}, {STAIRCASE_LIFT_PLATFORM, DA_ALIASLINK, 0},
      {STAIRCASE_LIFT_TARGET, DA_REAL, 0},  {STAIRCASE_LIFT_LEVEL, DA_REAL, 0},
  };
  // The exact count proves nothing else is stored in a new staircase.
  EXPECT_EQ(sc->GetCount(), static_cast<Int32>(std::size(defaults)));
  for (const Default& d : defaults) {
    SCOPED_TRACE(d.id);
    const GeData& v = sc->GetData(d.id);
    ASSERT_EQ(v.GetType(), d.type);
    if (d.type == DA_ALIASLINK)
      EXPECT_EQ(v.GetLinkRef(), 0u);
    else
      EXPECT_EQ(v.GetFloat(), d.number);
  }
  // Declared in the description but left out of a new staircase's container.
  EXPECT_EQ(sc->GetDataPointer(MOTION_RIG_LIST), nullptr);
  EXPECT_EQ(sc->GetDataPointer(STAIRCASE_LIFT_OPTION), nullptr);
}

TEST_F(StaircaseFrameTest, PanelEnablesTheRowsOfTheChosenMode) {
  // Enabled in modes 0, 1, 2 and 3 (no such mode), per row.
  struct Row {
    Int32 id;
    bool enabled[4];
  };
  // Mode 3 enables the lift rows and shuts the stairs and moving-staircase rows; width, lift level
  // and the rig list stay enabled in every mode.
  const Row rows[] = {
      {STAIRCASE_STEP_COUNT, {true, false, false, false}},   {STAIRCASE_SPEED, {false, true, false, false}},
      {STAIRCASE_LANDING, {false, true, false, false}},      {STAIRCASE_LANE, {true, true, false, false}},
      {STAIRCASE_RANDOM_LANE, {true, true, false, false}},   {STAIRCASE_SEED, {true, true, false, false}},
      {STAIRCASE_LIFT_OPTION, {false, false, true, true}},   {STAIRCASE_LIFT_POSITION, {false, false, true, true}},
      {STAIRCASE_LIFT_PLATFORM, {false, false, true, true}}, {STAIRCASE_LIFT_TARGET, {false, false, true, true}},
      {STAIRCASE_WIDTH, {true, true, true, true}},           {STAIRCASE_LIFT_LEVEL, {true, true, true, true}},
      {MOTION_RIG_LIST, {true, true, true, true}},
  };
  for (Int32 mode = 0; mode < 4; ++mode) {
    sc->SetInt32(STAIRCASE_MODE, mode);
    for (const Row& row : rows) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", id " << row.id);
      EXPECT_EQ(Plugin(stair)->GetDEnabling(stair, DescID(row.id), GeData(), DESCFLAGS_ENABLE_0, nullptr),
                row.enabled[mode]);
    }
  }
  // The panel refuses a disabled row.
  sc->SetInt32(STAIRCASE_MODE, 2);
  // In lift mode the lane row is disabled, so the panel refuses it, while the lift target is
  // accepted.
  EXPECT_EQ(hostlayer::PanelSetParameter(stair, STAIRCASE_LANE, GeData(0.2)), hostlayer::PanelResult::Refused);
  EXPECT_EQ(hostlayer::PanelSetParameter(stair, STAIRCASE_LIFT_TARGET, GeData(1.0)), hostlayer::PanelResult::Done);
}

TEST_F(StaircaseFrameTest, RunsAfterTheRigs) {
  // An extra plain object adds no entry: the list holds only the staircase, at priority 4000, as
  // an expression.
  BaseObject* rig = Add(Onull);
  (void)rig;
  const auto list = hostlayer::BuildExecutionList(doc);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].node, stair);
  EXPECT_EQ(list[0].priority, 4000);
  EXPECT_EQ(list[0].flags, EXECUTIONFLAGS_EXPRESSION);
}

TEST_F(StaircaseFrameTest, WithoutContainerNothingIsDoneAndTheResultsSaySo) {
  ObjectData* plugin = Plugin(stair);
  // The message is answered true both before and after the container goes.
  EXPECT_TRUE(plugin->Message(stair, MSG_DESCRIPTION_POSTSETPARAMETER, nullptr));
  EXPECT_EQ(Run(), EXECUTIONRESULT_OK);
  // With no container, Init and enabling fail, execution reports out of memory, and Draw returns
  // an error without a single call.
  hostlayer::hooks::SetContainerMissing(stair, true);
  EXPECT_FALSE(plugin->Init(stair));
  EXPECT_FALSE(plugin->GetDEnabling(stair, DescID(STAIRCASE_WIDTH), GeData(), DESCFLAGS_ENABLE_0, nullptr));
  EXPECT_EQ(Run(), EXECUTIONRESULT_OUTOFMEMORY);
  hostlayer::Viewport vp;
  hostlayer::ObjectDrawHelp help(stair);
  EXPECT_EQ(plugin->Draw(stair, DRAWPASS_OBJECT, &vp, &help), DRAWRESULT_ERROR);
  EXPECT_TRUE(vp.Calls().empty());
  EXPECT_TRUE(plugin->Message(stair, MSG_DESCRIPTION_POSTSETPARAMETER, nullptr));
}

}  // namespace
