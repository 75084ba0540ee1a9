// The expression pipeline's order and the parameter panel.
#include <gtest/gtest.h>

#include "plugin_env.h"
#include "test_plugins.h"

namespace {
using namespace testplugins;

class PipelineTest : public qivtest::DocTest {
 protected:
  // Builds a priority value with only its mode set and stores it under EXPRESSION_PRIORITY; mode 3
  // gives 4000.
  static void SetTagMode(BaseTag* tag, Int32 mode) {
    GeData d(CUSTOMDATATYPE_PRIORITY, DEFAULTVALUE);
    SetPriorityValue(static_cast<PriorityData*>(d.GetCustomDataType(CUSTOMDATATYPE_PRIORITY)),
                     PriorityData::PRIORITYVALUE_MODE, GeData(mode));
    tag->GetDataInstance()->SetData(EXPRESSION_PRIORITY, d);
  }
  // Stamp of the node's last run, counted per library (all nodes here come from library A).
  static Int32 Order(BaseList2D* n) { return n->GetDataInstance()->GetInt32(TEST_ORDER); }
};

TEST_F(PipelineTest, RunsByPriorityObjectsBeforeTagsThenDocumentOrder) {
  BaseObject* first = Add(kObjectA);
  BaseObject* early = Add(kObjectA, first);  // child, but at priority 2000
  early->GetDataInstance()->SetInt32(TEST_PRIORITY, 2000);
  BaseTag* late = BaseTag::Alloc(kTagA);     // priority mode 3: 4000
  SetTagMode(late, 3);
  first->InsertTag(late);
  BaseTag* plain = BaseTag::Alloc(kTagA);    // no priority data: 3000
  first->InsertTag(plain);
  BaseObject* second = Add(kObjectA);
  BaseObject* bare = hostlayer::AllocBareObject(kObjectA);  // no plug-in: never scheduled
  doc->InsertObject(bare, nullptr, second);

  // Each scheduled entry carries its node, its priority and whether it is a tag.
  auto list = hostlayer::BuildExecutionList(doc);
  std::vector<BaseList2D*> order;
  for (const auto& s : list) order.push_back(s.node);
  // early at 2000 runs first, although it is a child. Then come the objects at 3000 in document
  // order, then plain, a tag at 3000, and then late at 4000; bare has no plug-in and is left out.
  std::vector<BaseList2D*> expected = {early, first, second, plain, late};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(list[0].priority, 2000);
  EXPECT_EQ(list[3].priority, 3000);
  EXPECT_TRUE(list[3].isTag);
  EXPECT_EQ(list[4].priority, 4000);

  hostlayer::EvaluateDocument(doc);
  // The stamps rise in run order, so the evaluation follows the built list.
  EXPECT_LT(Order(early), Order(first));
  EXPECT_LT(Order(first), Order(second));
  EXPECT_LT(Order(second), Order(plain));
  EXPECT_LT(Order(plain), Order(late));
  // bare never ran, so it has no TEST_RUNS entry at all.
  EXPECT_EQ(bare->GetDataInstance()->GetDataPointer(TEST_RUNS), nullptr);

  hostlayer::EvaluateDocument(doc);  // every evaluation runs the list, the time standing still
  // Two evaluations without a change of time still run each node twice.
  EXPECT_EQ(first->GetDataInstance()->GetInt32(TEST_RUNS), 2);
  EXPECT_EQ(late->GetDataInstance()->GetInt32(TEST_RUNS), 2);
}

TEST_F(PipelineTest, ExecuteSeesDataChangesSinceThePreviousEvaluation) {
  BaseObject* op = Add(kObjectA);
  const BaseContainer* bc = op->GetDataInstance();
  hostlayer::EvaluateDocument(doc);
  // TEST_DIRTY_DATA records whether the data was marked dirty when Execute ran.
  EXPECT_TRUE(bc->GetBool(TEST_DIRTY_DATA));  // new
  hostlayer::EvaluateDocument(doc);
  EXPECT_FALSE(bc->GetBool(TEST_DIRTY_DATA));  // its own writes marked nothing
  // A panel write marks the data dirty, and the next evaluation sees it.
  hostlayer::PanelSetParameter(op, TEST_UNLOCKED, GeData(true));
  hostlayer::EvaluateDocument(doc);
  EXPECT_TRUE(bc->GetBool(TEST_DIRTY_DATA));
}

class PanelTest : public qivtest::DocTest {};

TEST_F(PanelTest, SetIsRefusedWhileDisabledElseWritesMarksAndSendsMessage17) {
  BaseObject* op = Add(kObjectA);
  BaseContainer* bc = op->GetDataInstance();
  hostlayer::EvaluateDocument(doc);

  // While TEST_UNLOCKED is false the set is refused: the value stays at 0.5, nothing is marked and
  // no message is counted.
  EXPECT_EQ(hostlayer::PanelSetParameter(op, TEST_VALUE, GeData(2.0)), hostlayer::PanelResult::Refused);
  EXPECT_EQ(bc->GetFloat(TEST_VALUE), 0.5);
  EXPECT_FALSE(op->IsDirty(DIRTYFLAGS_DATA));
  EXPECT_EQ(bc->GetDataPointer(TEST_MESSAGES), nullptr);

  EXPECT_EQ(hostlayer::PanelSetParameter(op, TEST_UNLOCKED, GeData(true)), hostlayer::PanelResult::Done);
  EXPECT_EQ(hostlayer::PanelSetParameter(op, TEST_VALUE, GeData(2.0)), hostlayer::PanelResult::Done);
  EXPECT_EQ(bc->GetFloat(TEST_VALUE), 2.0);
  EXPECT_TRUE(op->IsDirty(DIRTYFLAGS_DATA));
  // Two messages: one for the unlocking set and one for the value.
  EXPECT_EQ(bc->GetInt32(TEST_MESSAGES), 2);
  EXPECT_EQ(bc->GetInt32(TEST_LAST_MESSAGE), MSG_DESCRIPTION_POSTSETPARAMETER);
  EXPECT_EQ(bc->GetInt32(TEST_LAST_PARAM), TEST_VALUE);
  EXPECT_EQ(bc->GetInt32(TEST_LAST_DTYPE), DTYPE_REAL);  // the declared type travels with the id
  EXPECT_TRUE(doc->GetMessageLog().empty());  // the host's own messages are not plug-in messages
}

TEST_F(PanelTest, AValueThePlugInDoesNotTakeIsNeitherStoredNorAnnounced) {
  BaseObject* op = Add(kObjectA);
  BaseContainer* bc = op->GetDataInstance();
  // Unlocked directly in the container, so no message is counted for it.
  bc->SetBool(TEST_UNLOCKED, true);
  hostlayer::EvaluateDocument(doc);

  // The plug-in does not take -2.0, so the panel reports Refused, stores nothing and sends
  // nothing.
  EXPECT_EQ(hostlayer::PanelSetParameter(op, TEST_VALUE, GeData(-2.0)), hostlayer::PanelResult::Refused);
  EXPECT_EQ(bc->GetFloat(TEST_VALUE), 0.5);
  EXPECT_FALSE(op->IsDirty(DIRTYFLAGS_DATA));
  EXPECT_EQ(bc->GetDataPointer(TEST_MESSAGES), nullptr);

  EXPECT_EQ(hostlayer::PanelSetParameter(op, TEST_VALUE, GeData(2.0)), hostlayer::PanelResult::Done);
  EXPECT_EQ(bc->GetFloat(TEST_VALUE), 2.0);
  EXPECT_EQ(bc->GetInt32(TEST_MESSAGES), 1);
}

TEST_F(PanelTest, PressIsRefusedWhileDisabledElseSendsMessage18) {
  BaseObject* op = Add(kObjectA);
  BaseContainer* bc = op->GetDataInstance();
  // A press while locked is refused and sends no message.
  EXPECT_EQ(hostlayer::PanelPressButton(op, TEST_BUTTON), hostlayer::PanelResult::Refused);
  EXPECT_EQ(bc->GetDataPointer(TEST_MESSAGES), nullptr);
  bc->SetBool(TEST_UNLOCKED, true);
  EXPECT_EQ(hostlayer::PanelPressButton(op, TEST_BUTTON), hostlayer::PanelResult::Done);
  // After unlocking, the press arrives as MSG_DESCRIPTION_COMMAND with the button's id and its
  // declared DTYPE_BUTTON.
  EXPECT_EQ(bc->GetInt32(TEST_LAST_MESSAGE), MSG_DESCRIPTION_COMMAND);
  EXPECT_EQ(bc->GetInt32(TEST_LAST_PARAM), TEST_BUTTON);
  EXPECT_EQ(bc->GetInt32(TEST_LAST_DTYPE), DTYPE_BUTTON);
}

TEST_F(PanelTest, BareNodesAreAlwaysEnabled) {
  BaseObject* bare = hostlayer::AllocBareObject(1037199);
  doc->InsertObject(bare, nullptr, nullptr);
  // A node without a plug-in has nothing to refuse with, so the set is stored.
  EXPECT_EQ(hostlayer::PanelSetParameter(bare, 5000, GeData(0.5)), hostlayer::PanelResult::Done);
  EXPECT_EQ(bare->GetDataInstance()->GetFloat(5000), 0.5);
  // With the container made missing by the hook, the same set is refused.
  hostlayer::hooks::SetContainerMissing(bare, true);
  EXPECT_EQ(hostlayer::PanelSetParameter(bare, 5000, GeData(0.7)), hostlayer::PanelResult::Refused);
}

}  // namespace
