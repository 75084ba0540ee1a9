// The IK chest controller: the points it derives when its data changed, its place in the
// evaluation before the rig objects, and its gizmo.
#include <utility>

#include "ik_test_support.h"
#include "oqivikchest.h"
#include "plugin_env.h"

namespace {

using namespace iktest;

auto* const g_env = ::testing::AddGlobalTestEnvironment(new qivtest::PluginEnv({"QIV_IK_Chest"}));

constexpr Int32 kChest = 1037038;
constexpr Float kHalfPi = 1.5707963267948966;
constexpr double kTol = 1e-9;

// Derived from the defaults.
const Vector kLeftTip(17.99990903164167, 21.000018821039653, -4.0);
const Vector kRightTip(-17.99990903164167, 21.000018821039653, -4.0);

class ChestTest : public qivtest::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    chest = Add(kChest);
    ASSERT_NE(chest, nullptr);
    bc = chest->GetDataInstance();
  }
  void Set(Int32 id, const GeData& value) {
    ASSERT_EQ(hostlayer::PanelSetParameter(chest, id, value), hostlayer::PanelResult::Done);
  }
  BaseObject* chest = nullptr;
  BaseContainer* bc = nullptr;
};

// ---------------------------------------------------------------------------------------
// Derived points: panel sets, one evaluation, the expected outputs.

struct ChestCase {
  const char* name;
  std::vector<std::pair<Int32, GeData>> sets;
  std::vector<std::pair<Int32, Vector>> outputs;
};

void PrintTo(const ChestCase& c, std::ostream* os) { *os << c.name; }

class ChestEvaluationTest : public ChestTest, public ::testing::WithParamInterface<ChestCase> {};

TEST_P(ChestEvaluationTest, DerivesThePoints) {
  for (const auto& [id, value] : GetParam().sets) Set(id, value);
  hostlayer::EvaluateDocument(doc);
  for (const auto& [id, want] : GetParam().outputs) {
    SCOPED_TRACE("parameter " + std::to_string(id));
    ExpectVectorNear(bc->GetVector(id), want, kTol);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChestEvaluationTest,
    ::testing::Values(
        // A new chest counts as changed: its first evaluation replaces the initial tips.
        ChestCase{"FirstEvaluation",
                  {},
                  {{IKCHEST_LEFT_COLLAR_TIP, kLeftTip},
                   {IKCHEST_RIGHT_COLLAR_TIP, kRightTip},
                   {IKCHEST_LEFT_COLLAR_TIP_OFFSET, kLeftTip - Vector(18, 21, -4)},
                   {IKCHEST_RIGHT_COLLAR_TIP_OFFSET, kRightTip - Vector(-18, 21, -4)},
                   {IKCHEST_HIP, {0, -15, 0}},
                   {IKCHEST_HIP_OFFSET, {0, 0, 0}},
                   {IKCHEST_HIP_DIRECTION, {0, -15, -25}}}},
        ChestCase{"LeftRaise",
                  {{IKCHEST_LEFT_COLLAR_RAISE, kHalfPi}},
                  {{IKCHEST_LEFT_COLLAR_TIP, {6.49998117896, 38.499909031642, -4}},
                   {IKCHEST_RIGHT_COLLAR_TIP, kRightTip}}},
        ChestCase{"LeftSwing",
                  {{IKCHEST_LEFT_COLLAR_SWING, kHalfPi}},
                  {{IKCHEST_LEFT_COLLAR_TIP, {3.5, 24, 10.807}}, {IKCHEST_RIGHT_COLLAR_TIP, kRightTip}}},
        ChestCase{"RightRaise",
                  {{IKCHEST_RIGHT_COLLAR_RAISE, kHalfPi}},
                  {{IKCHEST_RIGHT_COLLAR_TIP, {-6.49998117896, 38.499909031642, -4}},
                   {IKCHEST_LEFT_COLLAR_TIP, kLeftTip}}},
        // The right swing enters negated: a positive swing moves both tips toward +z.
        ChestCase{"RightSwing",
                  {{IKCHEST_RIGHT_COLLAR_SWING, kHalfPi}},
                  {{IKCHEST_RIGHT_COLLAR_TIP, {-3.5, 24, 10.807}}, {IKCHEST_LEFT_COLLAR_TIP, kLeftTip}}},
        ChestCase{"SpineBend",
                  {{IKCHEST_SPINE_BEND, kHalfPi}},
                  {{IKCHEST_HIP, {0, 0, 15}}, {IKCHEST_HIP_OFFSET, {0, 15, 15}}, {IKCHEST_HIP_DIRECTION, {0, -25, 15}}}},
        ChestCase{"SpineSide",
                  {{IKCHEST_SPINE_SIDE, PI / 6}},
                  {{IKCHEST_HIP, {7.5, -12.99038105676658, 0}},
                   {IKCHEST_HIP_DIRECTION, {7.5, -12.99038105676658, -25}}}},
        ChestCase{"HipTwist",
                  {{IKCHEST_HIP_TWIST, kHalfPi}},
                  {{IKCHEST_HIP, {0, -15, 0}}, {IKCHEST_HIP_DIRECTION, {25, -15, 0}}}},
        // The direction point keeps its distance from the hip point for any spine length.
        ChestCase{"ShortSpine",
                  {{IKCHEST_SPINE_LENGTH, 4.0}, {IKCHEST_HIP_TWIST, kHalfPi}},
                  {{IKCHEST_HIP, {0, -4, 0}}, {IKCHEST_HIP_DIRECTION, {25, -4, 0}}}},
        ChestCase{"NoSpine",
                  {{IKCHEST_SPINE_LENGTH, 0.0}},
                  {{IKCHEST_HIP, {0, 0, 0}}, {IKCHEST_HIP_OFFSET, {0, 15, 0}}, {IKCHEST_HIP_DIRECTION, {0, 0, 0}}}},
        // A bone along y has no raise or swing axes: the tip lies along the bone.
        ChestCase{"CollarBoneUp",
                  {{IKCHEST_LEFT_COLLAR_BONE, Vector(0, 10, 0)}},
                  {{IKCHEST_LEFT_COLLAR_TIP, {3.5, 38.807, -4}}}},
        ChestCase{"CollarBoneZero",
                  {{IKCHEST_LEFT_COLLAR_BONE, Vector(0, 0, 0)}},
                  {{IKCHEST_LEFT_COLLAR_TIP, {3.5, 24, -4}}, {IKCHEST_LEFT_COLLAR_TIP_OFFSET, {0, 0, 0}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChestTest, WithoutADataChangeNothingIsWritten) {
  hostlayer::EvaluateDocument(doc);
  const Vector stale(1, 2, 3);
  for (Int32 id : {IKCHEST_LEFT_COLLAR_TIP, IKCHEST_RIGHT_COLLAR_TIP, IKCHEST_HIP, IKCHEST_HIP_DIRECTION,
                   IKCHEST_LEFT_COLLAR_TIP_OFFSET, IKCHEST_RIGHT_COLLAR_TIP_OFFSET, IKCHEST_HIP_OFFSET})
    bc->SetVector(id, stale);
  hostlayer::EvaluateDocument(doc);
  // Moving the chest is no data change either: the points do not depend on its matrix.
  chest->SetMl(Matrix(Vector(0, 100, 0), Vector(0, 1, 0), Vector(-1, 0, 0), Vector(0, 0, 1)));
  hostlayer::EvaluateDocument(doc);
  for (Int32 id : {IKCHEST_LEFT_COLLAR_TIP, IKCHEST_RIGHT_COLLAR_TIP, IKCHEST_HIP, IKCHEST_HIP_DIRECTION,
                   IKCHEST_LEFT_COLLAR_TIP_OFFSET, IKCHEST_RIGHT_COLLAR_TIP_OFFSET, IKCHEST_HIP_OFFSET})
    EXPECT_EQ(bc->GetVector(id), stale) << "parameter " << id;

  Set(IKCTRL_WEIGHT, 0.5);
  hostlayer::EvaluateDocument(doc);
  ExpectVectorNear(bc->GetVector(IKCHEST_LEFT_COLLAR_TIP), kLeftTip, kTol);
  ExpectVectorNear(bc->GetVector(IKCHEST_HIP_DIRECTION), Vector(0, -15, -25), kTol);
}

// ---------------------------------------------------------------------------------------
// Scheduling: a node at the rig objects' priority 3000 that records the chest's left tip
// when it runs.

constexpr Int32 kProbeType = 1098765;
enum : Int32 { PROBE_CHEST = 1, PROBE_SEEN_TIP = 2 };

class Probe : public ObjectData {
 public:
  static NodeData* Alloc() { return NewObjClear<Probe>(); }
  Bool AddToExecution(BaseObject* op, PriorityList* list) override {
    list->Add(op, 3000, EXECUTIONFLAGS_EXPRESSION);
    return true;
  }
  EXECUTIONRESULT Execute(BaseObject* op, BaseDocument* doc, BaseThread*, Int32, EXECUTIONFLAGS) override {
    BaseContainer* bc = op->GetDataInstance();
    BaseObject* chest = bc->GetObjectLink(PROBE_CHEST, doc);
    if (chest) bc->SetVector(PROBE_SEEN_TIP, chest->GetDataInstance()->GetVector(IKCHEST_LEFT_COLLAR_TIP));
    return EXECUTIONRESULT_OK;
  }
};

using ChestSchedulingTest = qivtest::DocTest;

TEST_F(ChestSchedulingTest, RunsAt2000BeforeTheNodesAt3000) {
  static const bool registered = RegisterObjectPlugin(kProbeType, "Probe", OBJECT_CALL_ADDEXECUTION, Probe::Alloc,
                                                      "", nullptr, 0);
  ASSERT_TRUE(registered);
  // The probe comes first in the document, the chest after it.
  BaseObject* probe = Add(kProbeType);
  BaseObject* chest = Add(kChest);
  ASSERT_TRUE(probe && chest);
  probe->GetDataInstance()->SetLink(PROBE_CHEST, chest);

  const auto list = hostlayer::BuildExecutionList(doc);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].node, chest);
  EXPECT_EQ(list[0].priority, 2000);
  EXPECT_EQ(list[0].flags, EXECUTIONFLAGS_0);
  EXPECT_EQ(list[1].node, probe);

  // The node at 3000 sees the points that the chest derived in the same evaluation.
  hostlayer::EvaluateDocument(doc);
  ExpectVectorNear(probe->GetDataInstance()->GetVector(PROBE_SEEN_TIP), kLeftTip, kTol);
}

// ---------------------------------------------------------------------------------------
// Gizmo.

TEST_F(ChestTest, GizmoDrawsCollarsAndSpine) {
  chest->SetMl(Matrix(Vector(0, 120, 0), Vector(2, 0, 0), Vector(0, 2, 0), Vector(0, 0, 2)));
  // A rest hip point apart from the hip point, so that each shows where it is drawn.
  bc->SetVector(IKCHEST_HIP_REST, Vector(0, -14, 1));
  const Vector lj(3.5, 24, -4), rj(-3.5, 24, -4), lt(17.5, 21, -4), rt(-17.5, 21, -4);
  const Vector lr(18, 21, -4), rr(-18, 21, -4), hip(0, -15, 0), dir(0, -15, -25), hipRest(0, -14, 1);
  const Vector cx(3, 0, 0), cy(0, 3, 0);
  hostlayer::Viewport vp;
  vp.DrawObject(chest);
  ExpectGizmo(vp, chest,
              {Pen(kWhite), Line({}, lj), Line({}, rj),                                 //
               Line(lj, lt), Dot(lt), Dot(lj), Dot(lr), Circle(lr, cx, cy),             //
               Line(rj, rt), Dot(rt), Dot(rj), Dot(rr), Circle(rr, cx, cy),             //
               Line({}, hip), Dot(hip), Line(hip, dir), Dot(dir), Dot(hipRest), Circle(hipRest, cx, cy)});
}

}  // namespace
