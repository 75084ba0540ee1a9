// The frame shared by the motion objects: the passes over the own and the lent rig list,
// the drawing frame and the slot in the expression pipeline.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "hostlayer/host.h"
#include "motion_frame.h"
#include "motionlists.h"
#include "plugin_env.h"

namespace {

using qivmotion::ListPass;

constexpr Int32 kAnyType = 1999500;  // listed nodes are not type-tested

class RigListTest : public qivtest::DocTest {
 protected:
  // Appends a bare object at the end of the top level, so document order follows creation order;
  // Visits finds rigs by scanning that level.
  BaseObject* Bare(const char* name) {
    BaseObject* op = hostlayer::AllocBareObject(kAnyType);
    op->SetName(name);
    BaseObject* last = doc->GetFirstObject();
    while (last && last->GetNext()) last = last->GetNext();
    doc->InsertObject(op, nullptr, last);
    return op;
  }
  // Replaces the owner's rig list with a fresh one holding `rigs` in order; a rig given twice
  // becomes two entries.
  static void List(BaseObject* owner, std::initializer_list<BaseObject*> rigs) {
    BaseContainer* bc = owner->GetDataInstance();
    bc->SetData(MOTION_RIG_LIST, GeData(CUSTOMDATATYPE_INEXCLUDE_LIST, DEFAULTVALUE));
    auto* list = static_cast<InExcludeData*>(bc->GetCustomDataTypeWritable(MOTION_RIG_LIST, CUSTOMDATATYPE_INEXCLUDE_LIST));
    for (BaseObject* rig : rigs) list->InsertObject(rig);
  }
  // (name, index, pass) of every visit, in order; each visit bumps a counter in the rig.
  using Visit = std::tuple<std::string, Int32, ListPass>;
  // Each visit increments the int at id 1 of the rig container, then records the name of the
  // top-level object that owns that container, so a rig below the top level would go unrecorded.
  std::vector<Visit> Visits(BaseObject* object) {
    std::vector<Visit> visits;
    qivmotion::ForEachRig(*object->GetDataInstance(), doc, [&](BaseContainer& rig, Int32 i, ListPass pass) {
      rig.SetInt32(1, rig.GetInt32(1) + 1);
      for (BaseObject* op = doc->GetFirstObject(); op; op = op->GetNext())
        if (op->GetDataInstance() == &rig) visits.emplace_back(op->GetName().c_str(), i, pass);
    });
    return visits;
  }
};

// Own list [a, b] and lent list [c, a] give a0, b1, c0, a1; a is visited twice, so its counter
// reaches 2.
TEST_F(RigListTest, VisitsTheOwnListThenTheLentOneWithTheIndexRestarting) {
  BaseObject *object = Bare("object"), *lender = Bare("lender");
  BaseObject *a = Bare("a"), *b = Bare("b"), *c = Bare("c");
  List(object, {a, b});
  List(lender, {c, a});
  object->GetDataInstance()->SetLink(MOTION_SHARED_LIST, lender);
  const std::vector<Visit> expected = {
      {"a", 0, ListPass::kOwn}, {"b", 1, ListPass::kOwn}, {"c", 0, ListPass::kShared}, {"a", 1, ListPass::kShared}};
  EXPECT_EQ(Visits(object), expected);
  EXPECT_EQ(a->GetDataInstance()->GetInt32(1), 2);  // the second visit saw the first one's write
}

// List [a, b, c, a]: b no longer resolves once freed, and c has no container, so only a remains,
// at indices 0 and 3. Skipped entries are not renumbered.
TEST_F(RigListTest, SkipsEntriesThatDoNotResolveOrHaveNoContainer) {
  BaseObject *object = Bare("object"), *a = Bare("a"), *b = Bare("b"), *c = Bare("c");
  List(object, {a, b, c, a});
  BaseObject::Free(b);  // gone from the document
  hostlayer::hooks::SetContainerMissing(c, true);
  const std::vector<Visit> expected = {{"a", 0, ListPass::kOwn}, {"a", 3, ListPass::kOwn}};
  EXPECT_EQ(Visits(object), expected);
}

// First the lender has no list, then it has one but no container; both times only the own pass
// runs.
TEST_F(RigListTest, ALenderWithoutListOrContainerLendsNothing) {
  BaseObject *object = Bare("object"), *lender = Bare("lender"), *a = Bare("a");
  List(object, {a});
  object->GetDataInstance()->SetLink(MOTION_SHARED_LIST, lender);
  const std::vector<Visit> ownOnly = {{"a", 0, ListPass::kOwn}};
  EXPECT_EQ(Visits(object), ownOnly);
  List(lender, {a});
  hostlayer::hooks::SetContainerMissing(lender, true);
  EXPECT_EQ(Visits(object), ownOnly);
}

// The object has no list of its own, yet the lent one is walked. The lender is freed at the end
// because Remove took it out of the document.
TEST_F(RigListTest, AnObjectWithoutOwnListStillDrivesTheLentOne) {
  BaseObject *object = Bare("object"), *lender = Bare("lender"), *a = Bare("a");
  List(lender, {a});
  object->GetDataInstance()->SetLink(MOTION_SHARED_LIST, lender);
  const std::vector<Visit> expected = {{"a", 0, ListPass::kShared}};
  EXPECT_EQ(Visits(object), expected);
  lender->Remove();  // a link that no longer resolves in the document
  EXPECT_TRUE(Visits(object).empty());
  BaseObject::Free(lender);
}

// Draws a single line at the origin, so that the test sees whether the outline ran.
void OneLine(BaseDraw* bd, const BaseContainer&) { bd->DrawLine(Vector(), Vector(1, 0, 0), 2); }

constexpr Int32 kSwitch = 1008;

// The matrix has offset (5, 0, 0) and v1 = (0, 0, 1), so OneLine's end (1, 0, 0) lands at worldB =
// (5, 0, 0) + (0, 0, 1) = (5, 0, 1). The two expected calls are SetMatrix and the line.
TEST_F(RigListTest, DrawsTheOutlineInTheObjectsSpaceOnlyInTheObjectPassWhileEnabled) {
  BaseObject* op = Bare("object");
  op->SetMl(Matrix(Vector(5, 0, 0), Vector(0, 0, 1), Vector(0, 1, 0), Vector(-1, 0, 0)));
  hostlayer::ObjectDrawHelp help(op);
  struct Case {
    const char* what;
    bool enabled;
    DRAWPASS pass;
    size_t calls;
  };
  const Case cases[] = {{"enabled, object pass", true, DRAWPASS_OBJECT, 2},
                        {"enabled, handles pass", true, DRAWPASS_HANDLES, 0},
                        {"disabled", false, DRAWPASS_OBJECT, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    op->GetDataInstance()->SetBool(kSwitch, c.enabled);
    hostlayer::Viewport vp;
    EXPECT_EQ(qivmotion::DrawMotionObject(op, c.pass, &vp, &help, kSwitch, OneLine), DRAWRESULT_OK);
    ASSERT_EQ(vp.Calls().size(), c.calls);
    if (c.calls) {
      EXPECT_EQ(vp.Calls()[0].kind, hostlayer::DrawCall::SetMatrix);
      EXPECT_EQ(vp.Calls()[0].matrix, op->GetMg());
      EXPECT_EQ(vp.Calls()[1].worldB, Vector(5, 0, 1));
    }
  }
}

// Both a hidden container and a null object return ERROR before any drawing call.
TEST_F(RigListTest, DrawWithoutObjectOrContainerIsAnError) {
  BaseObject* op = Bare("object");
  op->GetDataInstance()->SetBool(kSwitch, true);
  hostlayer::hooks::SetContainerMissing(op, true);
  hostlayer::ObjectDrawHelp help(op);
  hostlayer::Viewport vp;
  EXPECT_EQ(qivmotion::DrawMotionObject(op, DRAWPASS_OBJECT, &vp, &help, kSwitch, OneLine), DRAWRESULT_ERROR);
  EXPECT_EQ(qivmotion::DrawMotionObject(nullptr, DRAWPASS_OBJECT, &vp, &help, kSwitch, OneLine), DRAWRESULT_ERROR);
  EXPECT_TRUE(vp.Calls().empty());
}

// Records each Add instead of scheduling, so the test can inspect node, priority and flags.
class RecordingList : public PriorityList {
 public:
  Bool Add(GeListNode* node, Int32 priority, EXECUTIONFLAGS flags) override {
    added.emplace_back(node, priority, flags);
    return true;
  }
  std::vector<std::tuple<GeListNode*, Int32, EXECUTIONFLAGS>> added;
};

// Both priorities produce a single expression entry, and the two constants are pinned to 3000 and
// 4000.
TEST_F(RigListTest, AddsItselfOnceAsAnExpressionAtItsPriority) {
  BaseObject* op = Bare("object");
  for (Int32 priority : {qivmotion::kPriorityWithRigs, qivmotion::kPriorityAfterRigs}) {
    RecordingList list;
    EXPECT_TRUE(qivmotion::AddAtPriority(op, &list, priority));
    ASSERT_EQ(list.added.size(), 1u);
    EXPECT_EQ(list.added[0], std::make_tuple(static_cast<GeListNode*>(op), priority, EXECUTIONFLAGS_EXPRESSION));
  }
  EXPECT_EQ(qivmotion::kPriorityWithRigs, 3000);
  EXPECT_EQ(qivmotion::kPriorityAfterRigs, 4000);
}

}  // namespace
