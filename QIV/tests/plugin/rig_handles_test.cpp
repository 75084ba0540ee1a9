// The rig's markers through the host: drawn in the handles pass, picked and dragged with the
// host's default handle detection and dragging, and a drag making the rig's data changed
// for the next evaluation.
#include <string>

#include "ohiphandle.h"
#include "rig_plugin_support.h"

namespace {

constexpr Int32 kPoseTagType = 1036700;

class RigHandlesTest : public rigtest::RigTest {
 protected:
  // Screen position of a rig-local point in the host's front view.
  Vector Screen(const Vector& local) const { return vp.WS(rig->GetMg() * local); }
  Int32 PickAt(const Vector& local) {
    const Vector s = Screen(local);
    return hostlayer::PickHandle(rig, vp, static_cast<Int32>(s.x), static_cast<Int32>(s.y));
  }
  hostlayer::Viewport vp;
};

// A new rig stands in mode 1: the stick figure without the right side's dots.
TEST_F(RigHandlesTest, TheHostDrawsANewRigInTheHandlesPass) {
  rig->SetMg(Matrix(Vector(50, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  vp.DrawObject(rig);
  ASSERT_EQ(vp.Results().size(), 2u);
  EXPECT_EQ(vp.Results()[0].result, DRAWRESULT_SKIP);  // object pass
  EXPECT_EQ(vp.Results()[1].result, DRAWRESULT_OK);    // handles pass
  size_t dots = 0;
  for (const hostlayer::DrawCall& c : vp.Calls()) {
    EXPECT_EQ(c.pass, DRAWPASS_HANDLES);
    if (c.kind == hostlayer::DrawCall::Handle) ++dots;
  }
  EXPECT_EQ(dots, 29u);
  EXPECT_EQ(vp.Calls().front().matrix, rig->GetMg());
}

struct PickCase {
  const char* name;
  Int32 mode;
  Vector at;
  Int32 picked;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class RigPickTest : public RigHandlesTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(RigPickTest, TheHostPicksOnlyHandlesOfferedInTheMode) {
  bc->SetInt32(HIPHANDLE_MODE, GetParam().mode);
  EXPECT_EQ(PickAt(GetParam().at), GetParam().picked);
}

INSTANTIATE_TEST_SUITE_P(Modes, RigPickTest,
                         ::testing::Values(PickCase{"left_knee_mode_1", 1, {9, 53, -13}, 4},
                                           PickCase{"right_knee_mode_1", 1, {-9, 53, -13}, -1},
                                           PickCase{"right_knee_mode_0", 0, {-9, 53, -13}, 5},
                                           PickCase{"hip_mode_3", 3, {0, 100, 2.5}, 0},
                                           PickCase{"left_knee_mode_4", 4, {9, 53, -13}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

class RigDragTest : public RigHandlesTest, public ::testing::WithParamInterface<Int32> {};

// The next evaluation sees the drag as a change of the rig's data, so that in the editing
// modes with bone posing on it places the bones from the moved markers.
TEST_P(RigDragTest, ADragMakesTheRigsDataChangedForTheNextEvaluation) {
  const Int32 mode = GetParam();
  bc->SetInt32(HIPHANDLE_MODE, mode);
  bc->SetBool(HIPHANDLE_POSE_BONES, true);
  rig->InsertTag(hostlayer::AllocBareTag(kPoseTagType));
  rig->SetMg(Matrix(Vector(100, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  hostlayer::EvaluateDocument(doc);
  ASSERT_FALSE(rig->IsDirty(DIRTYFLAGS_DATA));

  ASSERT_TRUE(hostlayer::DragHandleTo(rig, 4, Vector(112, 50, -10)));  // left knee, world point
  EXPECT_TRUE(rig->IsDirty(DIRTYFLAGS_DATA));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_LEFT_KNEE), Vector(12, 50, -10));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_RIGHT_KNEE), mode == 1 ? Vector(-12, 50, -10) : Vector(-9, 53, -13));

  hostlayer::EvaluateDocument(doc);
  EXPECT_FALSE(rig->IsDirty(DIRTYFLAGS_DATA));
}

INSTANTIATE_TEST_SUITE_P(EditingModes, RigDragTest, ::testing::Values(0, 1));

// In the walk cycle and bone-following modes the hip handle can still be grabbed, but the
// drag changes no marker; the other handles are refused.
TEST_F(RigHandlesTest, OutsideTheEditingModesADragChangesNoMarker) {
  for (Int32 mode : {3, 4}) {
    SCOPED_TRACE(mode);
    bc->SetInt32(HIPHANDLE_MODE, mode);
    const BaseContainer before = *bc;
    EXPECT_TRUE(hostlayer::DragHandleTo(rig, 0, Vector(5, 120, 0)));
    EXPECT_FALSE(hostlayer::DragHandleTo(rig, 4, Vector(12, 50, -10)));
    EXPECT_TRUE(rigtest::ChangedIds(before, *bc).empty());
  }
}

// Mode 1 offers no right-side handle: the host refuses to drag one.
TEST_F(RigHandlesTest, Mode1RefusesRightSideDrags) {
  bc->SetInt32(HIPHANDLE_MODE, 1);
  const BaseContainer before = *bc;
  for (Int32 index : {5, 7, 9, 11, 13, 15, 20, 21, 36, 37, 38, 39, 41, 43, 16, 30})
    EXPECT_FALSE(hostlayer::DragHandleTo(rig, index, Vector(1, 2, 3))) << index;
  EXPECT_TRUE(rigtest::ChangedIds(before, *bc).empty());
}

}  // namespace
