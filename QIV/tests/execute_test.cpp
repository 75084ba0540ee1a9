// The rig's evaluation entry: the pose-tag gate, the time state and its reset at document
// time 0, change detection and the dispatch by mode. A recording rig stands in for the
// evaluation methods so that every dispatch can be seen.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "object/hiphandle/hiphandle.h"
#include "ohiphandle.h"
#include "bare_rig_fixture.h"
#include "finite.h"
#include "plugin_env.h"

namespace {

using rigtest::kRigType;
constexpr Int32 kPoseTagType = 1036700;
constexpr Int32 kPoseTagEnabled = 1005;

enum class Call { Walk, Read, Pose, Fit };

struct Record {
  Call call;
  Float elapsed;       // HIPHANDLE_TIME - HIPHANDLE_LAST_TIME as the method sees them
  Float cyclePosition;
  Matrix baseMatrix;
  Matrix mg;           // the matrix PoseBonesFromMarkers was given
};

class RecordingRig : public HipHandle {
 public:
  void EvaluateWalkCycle(BaseObject*, BaseContainer* bc, BaseDocument*) override { Note(Call::Walk, bc, Matrix()); }
  void FitMarkersToBones(BaseObject*, BaseContainer* bc, BaseDocument*) override { Note(Call::Fit, bc, Matrix()); }
  void ReadMarkersFromBones(BaseObject*, BaseContainer* bc, BaseDocument*) override { Note(Call::Read, bc, Matrix()); }
  void PoseBonesFromMarkers(const Matrix& mg, BaseContainer* bc, BaseDocument*) override { Note(Call::Pose, bc, mg); }

  std::vector<Record> calls;

 private:
  void Note(Call c, const BaseContainer* bc, const Matrix& mg) {
    calls.push_back({c, bc->GetFloat(HIPHANDLE_TIME) - bc->GetFloat(HIPHANDLE_LAST_TIME),
                     bc->GetFloat(HIPHANDLE_CYCLE_POSITION), bc->GetMatrix(HIPHANDLE_BASE_MATRIX), mg});
  }
};

std::vector<Call> CallsOf(const RecordingRig& rig) {
  std::vector<Call> out;
  for (const Record& r : rig.calls) out.push_back(r.call);
  return out;
}

// Equal entries, compared by type and value (curves by type only).
void ExpectSameContainer(const BaseContainer& a, const BaseContainer& b) {
  ASSERT_EQ(a.GetCount(), b.GetCount());
  for (Int32 i = 0; i < a.GetCount(); ++i) {
    SCOPED_TRACE(a.GetIndexId(i));
    ASSERT_EQ(a.GetIndexId(i), b.GetIndexId(i));
    const GeData& x = a.GetIndexData(i);
    const GeData& y = b.GetIndexData(i);
    ASSERT_EQ(x.GetType(), y.GetType());
    EXPECT_EQ(x.GetFloat(), y.GetFloat());
    EXPECT_EQ(x.GetVector(), y.GetVector());
    EXPECT_EQ(x.GetMatrix(), y.GetMatrix());
    EXPECT_EQ(x.GetLinkRef(), y.GetLinkRef());
  }
}

// A bare rig carrying a bare pose tag, its defaults written by Init.
class ExecuteTest : public rigtest::BareRigTest<RecordingRig> {
 protected:
  void SetUp() override {
    BareRigTest::SetUp();
    // Init must succeed before any test writes to bc, so each test starts from the rig's default
    // values; the pose tag is then attached so that the gate is open unless a case changes that.
    ASSERT_TRUE(plugin.Init(rig));
    tag = hostlayer::AllocBareTag(kPoseTagType);
    rig->InsertTag(tag);
  }

  // The document time is set to the frame at the document's own frame rate (frame 3 at 25 fps is
  // 0.12 s), and the rig is then executed once as an expression.
  EXECUTIONRESULT ExecuteAt(Int32 frame) {
    doc->SetTime(BaseTime(frame, doc->GetFps()));
    return plugin.Execute(rig, doc, nullptr, EXECUTIONPRIORITY_EXPRESSION, EXECUTIONFLAGS_EXPRESSION);
  }
  // Ends an evaluation of the document: nothing counts as changed any more.
  void Checkpoint() { hostlayer::EvaluateDocument(doc); }

  BaseTag* tag = nullptr;
};

// ---------------------------------------------------------------------------------------
// Gate.

TEST_F(ExecuteTest, WithoutContainerReturnsTwo) {
  // With the rig's container missing, Execute returns the out-of-memory result and reaches no
  // evaluation method.
  hostlayer::hooks::SetContainerMissing(rig, true);
  EXPECT_EQ(ExecuteAt(3), EXECUTIONRESULT_OUTOFMEMORY);
  EXPECT_TRUE(plugin.calls.empty());
}

struct GateCase {
  const char* name;
  void (*arrange)(BaseObject* rig, BaseTag* poseTag);
  bool evaluated;
};

void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

// Each case prepares the rig and the tag that SetUp inserted, then says whether the rig should be
// evaluated. A tag of the pose type whose switch is missing, or whose container is missing, still
// counts as enabled. A tag of any other type does not count, whether alone or next to a pose tag.
const GateCase kGateCases[] = {
    {"no tag", [](BaseObject*, BaseTag* t) { t->Remove(); delete t; }, false},
    {"only a tag of another type",
     [](BaseObject* rig, BaseTag* t) {
       t->Remove();
       delete t;
       rig->InsertTag(hostlayer::AllocBareTag(kPoseTagType + 1));
     },
     false},
    {"switch off", [](BaseObject*, BaseTag* t) { t->GetDataInstance()->SetBool(kPoseTagEnabled, false); }, false},
    {"switch on", [](BaseObject*, BaseTag* t) { t->GetDataInstance()->SetBool(kPoseTagEnabled, true); }, true},
    {"switch never written", [](BaseObject*, BaseTag*) {}, true},
    {"tag without container", [](BaseObject*, BaseTag* t) { hostlayer::hooks::SetContainerMissing(t, true); }, true},
    {"behind a tag of another type",
     [](BaseObject* rig, BaseTag*) { rig->InsertTag(hostlayer::AllocBareTag(kPoseTagType + 1)); }, true},
};

class GateTest : public ExecuteTest, public ::testing::WithParamInterface<GateCase> {};

// Mode 3 with the rig bound dispatches to the walk cycle. Frame 0 triggers the time reset and
// frame 3 moves time, so an open gate gives exactly two walks, with LAST_TIME left at 3/25 = 0.12.
// A closed gate leaves the container unchanged even at frame 0, so the reset is also behind the
// gate.
TEST_P(GateTest, EvaluatesOnlyWithAnEnabledPoseTag) {
  bc->SetBool(HIPHANDLE_BOUND, true);
  bc->SetInt32(HIPHANDLE_MODE, 3);
  bc->SetFloat(HIPHANDLE_CYCLE_POSITION, 5.0);
  bc->SetBool(HIPHANDLE_STEP_TARGET_ON, true);
  GetParam().arrange(rig, tag);
  // A copy taken after arrange, so only what Execute itself writes is compared.
  const BaseContainer before = *bc;

  for (Int32 frame : {0, 3}) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(ExecuteAt(frame), EXECUTIONRESULT_OK);
    if (!GetParam().evaluated) ExpectSameContainer(*bc, before);
  }
  if (GetParam().evaluated) {
    EXPECT_EQ(CallsOf(plugin), (std::vector<Call>{Call::Walk, Call::Walk}));
    EXPECT_DOUBLE_EQ(bc->GetFloat(HIPHANDLE_LAST_TIME), 0.12);
  } else {
    EXPECT_TRUE(plugin.calls.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Rig, GateTest, ::testing::ValuesIn(kGateCases));

// ---------------------------------------------------------------------------------------
// Time state.

struct ResetCase {
  Float offset;
  Int32 fps;
  Float time;  // HIPHANDLE_TIME after the reset: one frame before the offset
};

void PrintTo(const ResetCase& c, std::ostream* os) { *os << "offset " << c.offset << " at " << c.fps << " fps"; }

class ResetTest : public ExecuteTest, public ::testing::WithParamInterface<ResetCase> {};

// The rig is unbound, so only the reset is seen. LAST_TIME becomes the offset and TIME becomes one
// frame earlier (offset 2 at 25 fps gives 2 - 0.04 = 1.96). The walking state goes back to a cycle
// position of 0 and to the rig's global matrix and position, and the speed override, step target
// and climb are cleared.
TEST_P(ResetTest, TimeZeroResetsTheWalkingState) {
  const ResetCase& c = GetParam();
  doc->SetFps(c.fps);
  bc->SetFloat(HIPHANDLE_TIME_OFFSET, c.offset);
  bc->SetFloat(HIPHANDLE_TIME, 9.0);
  bc->SetFloat(HIPHANDLE_LAST_TIME, 8.0);
  bc->SetFloat(HIPHANDLE_CYCLE_POSITION, 7.5);
  bc->SetMatrix(HIPHANDLE_BASE_MATRIX, Matrix(Vector(5, 5, 5), Vector(2, 0, 0), Vector(0, 2, 0), Vector(0, 0, 2)));
  bc->SetVector(HIPHANDLE_START_POSITION, Vector(9, 9, 9));
  bc->SetBool(HIPHANDLE_SPEED_OVERRIDE_ON, true);
  bc->SetBool(HIPHANDLE_STEP_TARGET_ON, true);
  bc->SetFloat(HIPHANDLE_CLIMB, 0.75);

  EXPECT_EQ(ExecuteAt(0), EXECUTIONRESULT_OK);

  const Matrix mg = rig->GetMg();
  // Global and local matrices must differ here, or the checks below could not tell which of the
  // two the reset stores.
  ASSERT_NE(mg, rig->GetMl());
  EXPECT_DOUBLE_EQ(bc->GetFloat(HIPHANDLE_TIME), c.time);
  EXPECT_EQ(bc->GetFloat(HIPHANDLE_LAST_TIME), c.offset);
  EXPECT_EQ(bc->GetFloat(HIPHANDLE_CYCLE_POSITION), 0.0);
  EXPECT_EQ(bc->GetMatrix(HIPHANDLE_BASE_MATRIX), mg);
  EXPECT_EQ(bc->GetVector(HIPHANDLE_START_POSITION), mg.off);
  EXPECT_FALSE(bc->GetBool(HIPHANDLE_SPEED_OVERRIDE_ON));
  EXPECT_FALSE(bc->GetBool(HIPHANDLE_STEP_TARGET_ON));
  EXPECT_EQ(bc->GetFloat(HIPHANDLE_CLIMB), 0.0);
  EXPECT_TRUE(plugin.calls.empty());  // unbound
}

// The last case shows that at 1 fps the frame step is a whole second.
INSTANTIATE_TEST_SUITE_P(Rig, ResetTest,
                         ::testing::Values(ResetCase{0.0, 25, -0.04}, ResetCase{2.0, 25, 1.96},
                                           ResetCase{-1.5, 30, -1.5 - 1.0 / 30.0}, ResetCase{0.0, 1, -1.0}));

// An evaluation in the reset call already starts from the reset state.
TEST_F(ExecuteTest, WalkAtTimeZeroSeesTheResetState) {
  // The cycle position is set to 7.5 so that a walk called in the same execution would record 7.5
  // if it ran before the reset.
  bc->SetBool(HIPHANDLE_BOUND, true);
  bc->SetInt32(HIPHANDLE_MODE, 3);
  bc->SetFloat(HIPHANDLE_CYCLE_POSITION, 7.5);
  ExecuteAt(0);
  ASSERT_EQ(CallsOf(plugin), std::vector<Call>{Call::Walk});
  EXPECT_EQ(plugin.calls[0].cyclePosition, 0.0);
  EXPECT_EQ(plugin.calls[0].baseMatrix, rig->GetMg());
}

// Elapsed evaluated time seen by the walk cycle over a run of frames at 25 fps.
struct ElapsedCase {
  const char* name;
  Float offset;
  std::vector<Int32> frames;
  std::vector<Float> elapsed;
};

void PrintTo(const ElapsedCase& c, std::ostream* os) { *os << c.name; }

class ElapsedTest : public ExecuteTest, public ::testing::WithParamInterface<ElapsedCase> {};

// The evaluated time is document time plus offset, and each walk sees TIME minus LAST_TIME. A
// Checkpoint after every frame keeps each execution separate. The offset cancels out of each
// difference, so a step of one frame always gives 0.04 at 25 fps.
TEST_P(ElapsedTest, OneFrameAtATimeWhateverTheOffset) {
  const ElapsedCase& c = GetParam();
  bc->SetBool(HIPHANDLE_BOUND, true);
  bc->SetInt32(HIPHANDLE_MODE, 3);
  bc->SetFloat(HIPHANDLE_TIME_OFFSET, c.offset);
  for (Int32 frame : c.frames) {
    ExecuteAt(frame);
    Checkpoint();
  }
  ASSERT_EQ(plugin.calls.size(), c.elapsed.size());
  for (size_t i = 0; i < c.elapsed.size(); ++i) {
    EXPECT_EQ(plugin.calls[i].call, Call::Walk) << i;
    EXPECT_NEAR(plugin.calls[i].elapsed, c.elapsed[i], 1e-12) << i;
  }
}

// "backwards" uses offset 2 and frames 0, 3, 2, 0. Frame 0 resets (-0.04). Frame 3 gives 0.12 - 0.
// Frame 2 gives 0.08 - 0.12 = -0.04. Going back to 0 resets again (-0.04). In "no reset yet",
// LAST_TIME is still 0 at frame 1, so the first step is 2.04 - 0.
INSTANTIATE_TEST_SUITE_P(
    Rig, ElapsedTest,
    ::testing::Values(ElapsedCase{"offset 0", 0.0, {0, 1, 2}, {-0.04, 0.04, 0.04}},
                      ElapsedCase{"offset 2", 2.0, {0, 1, 2}, {-0.04, 0.04, 0.04}},
                      ElapsedCase{"negative offset", -1.5, {0, 1, 2}, {-0.04, 0.04, 0.04}},
                      ElapsedCase{"backwards", 2.0, {0, 3, 2, 0}, {-0.04, 0.12, -0.04, -0.04}},
                      // A rig that never saw time 0 counts from an evaluated time of 0.
                      ElapsedCase{"no reset yet", 2.0, {1, 2}, {2.04, 0.04}}),
    [](const auto& info) {
      // The case names contain spaces, which a gtest parameter name may not, so they are turned
      // into underscores.
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

// A time offset that is not finite holds the clock: the time state keeps its last finite
// values, no time passes (so nothing is evaluated without a change) and time 0 resets
// nothing; with the offset finite again the walk catches up in one step.
TEST_F(ExecuteTest, ATimeOffsetThatIsNotFiniteHoldsTheClock) {
  bc->SetBool(HIPHANDLE_BOUND, true);
  bc->SetInt32(HIPHANDLE_MODE, 3);
  // Three walks with offset 0 leave TIME and LAST_TIME at 0.08 after frame 2.
  for (Int32 frame : {0, 1, 2}) {
    ExecuteAt(frame);
    Checkpoint();
  }
  bc->SetFloat(HIPHANDLE_TIME_OFFSET, kNaN);
  bc->SetFloat(HIPHANDLE_CYCLE_POSITION, 7.5);
  // With a NaN offset, frames 3, 0 and 4 all keep 0.08. The 7.5 survives frame 0, which shows that
  // no reset happens. No walk is added, so the count stays at the three from before.
  for (Int32 frame : {3, 0, 4}) {
    SCOPED_TRACE(frame);
    ExecuteAt(frame);
    Checkpoint();
    EXPECT_EQ(bc->GetFloat(HIPHANDLE_TIME), 0.08);
    EXPECT_EQ(bc->GetFloat(HIPHANDLE_LAST_TIME), 0.08);
    EXPECT_EQ(bc->GetFloat(HIPHANDLE_CYCLE_POSITION), 7.5);
  }
  EXPECT_EQ(plugin.calls.size(), 3u);
  bc->SetFloat(HIPHANDLE_TIME_OFFSET, 0.0);
  // Frame 5 is 0.2, and LAST_TIME is still 0.08, so the single walk sees 0.12.
  ExecuteAt(5);
  ASSERT_EQ(plugin.calls.size(), 4u);
  EXPECT_NEAR(plugin.calls[3].elapsed, 0.12, 1e-12);
}

// ---------------------------------------------------------------------------------------
// Dispatch.

constexpr Int32 kNoMode = -1;  // HIPHANDLE_MODE removed: reads as mode 0

struct DispatchCase {
  const char* name;
  bool bound;
  Int32 mode;
  bool timeMoves;
  bool poseBones;
  bool dataChanged;
  Float influence;
  std::vector<Call> expected;
};

void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }

class DispatchTest : public ExecuteTest, public ::testing::WithParamInterface<DispatchCase> {};

// A first execution at frame 1 and a Checkpoint set a baseline, and its calls are discarded. The
// second execution at frame 2 or 1 then checks only the dispatch caused by moving time or by the
// rig's data flag. Every pose call must be given the rig's global matrix.
TEST_P(DispatchTest, CallsTheEvaluationOfTheMode) {
  const DispatchCase& c = GetParam();
  bc->SetBool(HIPHANDLE_BOUND, c.bound);
  if (c.mode == kNoMode)
    bc->RemoveData(HIPHANDLE_MODE);
  else
    bc->SetInt32(HIPHANDLE_MODE, c.mode);
  bc->SetBool(HIPHANDLE_POSE_BONES, c.poseBones);
  bc->SetFloat(HIPHANDLE_CONTROLLER_INFLUENCE, c.influence);
  ExecuteAt(1);
  Checkpoint();
  plugin.calls.clear();

  if (c.dataChanged) rig->SetDirty(DIRTYFLAGS_DATA);
  EXPECT_EQ(ExecuteAt(c.timeMoves ? 2 : 1), EXECUTIONRESULT_OK);

  EXPECT_EQ(CallsOf(plugin), c.expected);
  for (const Record& r : plugin.calls) {
    if (r.call == Call::Pose) {
      EXPECT_EQ(r.mg, rig->GetMg());
    }
  }
}

// Columns: bound, mode, timeMoves, poseBones, dataChanged, influence, expected calls. When bound,
// mode 3 walks on moved time or changed data, and mode 4 reads the markers on moved time. Mode 1
// poses the bones from a data change only at influence 0. When unbound, only a pose call occurs,
// and it needs pose bones on and the data changed.
const DispatchCase kDispatchCases[] = {
    {"bound mode 3, time moved: walk", true, 3, true, false, false, 1, {Call::Walk}},
    {"bound mode 4, time moved: markers follow the bones", true, 4, true, false, false, 1, {Call::Read}},
    {"bound mode 2, time moved: nothing", true, 2, true, true, true, 1, {}},
    {"bound mode 0, time moved: bones stay", true, 0, true, true, true, 1, {}},
    {"bound mode 1, time still, data changed, no influence: bones follow", true, 1, false, true, true, 0,
     {Call::Pose}},
    {"bound mode 1, time still, data changed counts as a change: bones stay", true, 1, false, true, true, 1, {}},
    {"bound mode 3, nothing moved or changed: nothing", true, 3, false, false, false, 1, {}},
    {"bound mode 3, time still, data changed: walk", true, 3, false, false, true, 1, {Call::Walk}},
    {"bound mode 4, time still, data changed, no influence: nothing", true, 4, false, false, true, 0, {}},
    {"unbound mode 3, time moved: nothing", false, 3, true, true, true, 1, {}},
    {"unbound mode 4, time moved: nothing", false, 4, true, true, true, 1, {}},
    {"unbound mode 0, time moved, data changed: bones follow", false, 0, true, true, true, 1, {Call::Pose}},
    {"unbound mode 1, time still, data changed: bones follow", false, 1, false, true, true, 1, {Call::Pose}},
    {"unbound mode 1, pose bones off: nothing", false, 1, true, false, true, 1, {}},
    {"unbound mode 0, data unchanged: nothing", false, 0, true, true, false, 1, {}},
    {"unbound, mode missing, data changed: bones follow", false, kNoMode, true, true, true, 1, {Call::Pose}},
};

// The case names contain commas and colons, which gtest names cannot hold, so the index is used
// instead.
INSTANTIATE_TEST_SUITE_P(Rig, DispatchTest, ::testing::ValuesIn(kDispatchCases), [](const auto& info) {
  return "case_" + std::to_string(info.index);
});

// ---------------------------------------------------------------------------------------
// Change detection: a bound mode-3 rig whose time stands still is evaluated again only for
// a change found while the controller strength is above 0.

enum class Change { Move, Data };

// The link id in the rig container and the object type the controller is created with.
struct ControllerCase {
  Int32 link;
  Int32 type;
};

const ControllerCase kControllers[] = {
    {HIPHANDLE_IK_HIP, 1037033},        {HIPHANDLE_IK_LEFT_KNEE, 1037150},  {HIPHANDLE_IK_RIGHT_KNEE, 1037150},
    {HIPHANDLE_IK_LEFT_FOOT, 1037114},  {HIPHANDLE_IK_RIGHT_FOOT, 1037114}, {HIPHANDLE_IK_CHEST, 1037038},
    {HIPHANDLE_IK_HEAD, 1037152},       {HIPHANDLE_IK_LEFT_ELBOW, 1037191}, {HIPHANDLE_IK_RIGHT_ELBOW, 1037191},
    {HIPHANDLE_IK_LEFT_HAND, 1037199},  {HIPHANDLE_IK_RIGHT_HAND, 1037199},
};

void PrintTo(const ControllerCase& c, std::ostream* os) { *os << "link " << c.link; }
void PrintTo(Change c, std::ostream* os) { *os << (c == Change::Move ? "moved" : "data changed"); }

class ChangeTest : public ExecuteTest {
 protected:
  // Every controller link is filled with an object of its listed type, inserted into the document.
  // The baseline execution and Checkpoint then make a later execution at frame 1 depend only on
  // changes made in the test.
  void SetUp() override {
    ExecuteTest::SetUp();
    bc->SetBool(HIPHANDLE_BOUND, true);
    bc->SetInt32(HIPHANDLE_MODE, 3);
    for (const ControllerCase& c : kControllers) {
      BaseObject* ctrl = hostlayer::AllocBareObject(c.type);
      doc->InsertObject(ctrl, nullptr, nullptr);
      bc->SetLink(c.link, ctrl);
    }
    ExecuteAt(1);
    Checkpoint();
    plugin.calls.clear();
  }
  BaseObject* Controller(Int32 link) { return bc->GetObjectLink(link, doc); }
  // Evaluates again at the same time.
  bool EvaluatedAgain() {
    // No Checkpoint follows here, so any change made before this call is still pending for a later
    // call.
    ExecuteAt(1);
    return !plugin.calls.empty();
  }
};

TEST_F(ChangeTest, NothingChangedNothingEvaluated) { EXPECT_FALSE(EvaluatedAgain()); }

class ControllerChangeTest : public ChangeTest,
                             public ::testing::WithParamInterface<std::tuple<ControllerCase, Change>> {};

// A change to the local matrix counts for every controller. A data flag counts for every
// controller except the hip, which only a move makes evaluate again.
TEST_P(ControllerChangeTest, HipCountsOnlyAMoveTheOthersAlsoData) {
  const auto& [c, change] = GetParam();
  BaseObject* ctrl = Controller(c.link);
  ASSERT_NE(ctrl, nullptr);
  if (change == Change::Move)
    ctrl->SetMl(Matrix(Vector(0, 1, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  else
    ctrl->SetDirty(DIRTYFLAGS_DATA);
  const bool expected = change == Change::Move || c.link != HIPHANDLE_IK_HIP;
  EXPECT_EQ(EvaluatedAgain(), expected);
}

std::string ControllerCaseName(const ::testing::TestParamInfo<std::tuple<ControllerCase, Change>>& info) {
  const ControllerCase& c = std::get<0>(info.param);
  // The link id as a number, plus the kind of change, keeps each of the 22 combinations uniquely
  // named.
  return std::to_string(c.link) + (std::get<1>(info.param) == Change::Move ? "_moved" : "_data");
}

INSTANTIATE_TEST_SUITE_P(Rig, ControllerChangeTest,
                         ::testing::Combine(::testing::ValuesIn(kControllers),
                                            ::testing::Values(Change::Move, Change::Data)),
                         ControllerCaseName);

// At influence 0 neither the moved hand nor the rig's own data flag brings a walk. Both changes
// are still pending, so raising the influence to 0.25 makes the next execution at the same time
// evaluate.
TEST_F(ChangeTest, NoStrengthNoChangeDetection) {
  bc->SetFloat(HIPHANDLE_CONTROLLER_INFLUENCE, 0.0);
  Controller(HIPHANDLE_IK_LEFT_HAND)->SetMl(Matrix(Vector(0, 5, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  rig->SetDirty(DIRTYFLAGS_DATA);
  EXPECT_FALSE(EvaluatedAgain());
  bc->SetFloat(HIPHANDLE_CONTROLLER_INFLUENCE, 0.25);
  EXPECT_TRUE(EvaluatedAgain());
}

TEST_F(ChangeTest, RigDataChangeCounts) {
  rig->SetDirty(DIRTYFLAGS_DATA);
  EXPECT_TRUE(EvaluatedAgain());
}

// A link to something that is not an object, or to an object outside the document, is no
// controller.
TEST_F(ChangeTest, LinksToNonObjectsAreSkipped) {
  // A tag on an object in the document goes into one controller link, and an object that is never
  // inserted goes into another.
  BaseObject* holder = hostlayer::AllocBareObject(Onull);
  doc->InsertObject(holder, nullptr, nullptr);
  BaseTag* other = hostlayer::AllocBareTag(kPoseTagType + 1);
  holder->InsertTag(other);
  BaseObject* outside = hostlayer::AllocBareObject(1037114);
  bc->SetLink(HIPHANDLE_IK_CHEST, other);
  bc->SetLink(HIPHANDLE_IK_LEFT_FOOT, outside);
  // Writing the links itself marks the rig's data, so this Checkpoint clears that before the
  // linked items are changed.
  Checkpoint();
  other->SetDirty(DIRTYFLAGS_DATA);
  outside->SetMl(Matrix(Vector(0, 5, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  EXPECT_FALSE(EvaluatedAgain());
  // outside was never inserted into the document, so the test frees it itself.
  BaseObject::Free(outside);
}

}  // namespace
