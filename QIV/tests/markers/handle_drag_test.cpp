// Handle drags: the refresh of the hip- and chest-frame points on every call, the mode
// gate, and the rules of the trunk, the legs and the arms with their worked numbers.
#include <set>
#include <string>
#include <vector>

#include "marker_rig_support.h"

namespace {

using markertest::ExpectNear;

// Rounding a value to six decimals moves it by at most 5e-7, so a result that matches a listed
// number stays inside this bound on each component.
constexpr double kTol = 1e-6;  // the worked numbers carry six decimals

// The points that every call in modes 0 and 1 rewrites from the markers at entry.
const std::set<Int32> kDerived = {
    HIPHANDLE_CHESTLOCAL_LEFT_COLLAR,      HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR,    HIPHANDLE_CHESTLOCAL_NECK,
    HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_BONE, HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR_BONE, HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_TIP,
    HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR_TIP, HIPHANDLE_HIPLOCAL_LEFT_THIGH,        HIPHANDLE_HIPLOCAL_RIGHT_THIGH,
};

// One container entry: the vector id and the value to write there in a setup, or to find there
// after a drag.
struct Value {
  Int32 id;
  Vector v;
};

// Builds on MarkerRigTest, so each test starts from a fresh bare rig whose container holds the
// defaults written at the identity base matrix. The helpers below write vectors, call SetHandle
// and diff the container against a copy.
class HandleDragTest : public markertest::MarkerRigTest {
 protected:
  // Entries are written in list order, so a repeated id keeps its last value. Tests call this
  // before taking the `before` copy, so setup writes never count as changes.
  void Setup(const std::vector<Value>& values) {
    for (const Value& w : values) bc->SetVector(w.id, w.v);
  }
  // Every case passes the same default-constructed HandleInfo, so cases differ only in the
  // container, the handle index and the target point.
  void Drag(Int32 index, const Vector& p) { rig.SetHandle(op, index, p, HandleInfo()); }
  void ExpectValues(const std::vector<Value>& values) {
    for (const Value& w : values) {
      // A failure names the id that was off, since the loop itself gives no other clue.
      SCOPED_TRACE(w.id);
      // Each component is compared within kTol rather than exactly, because the listed numbers are
      // rounded.
      ExpectNear(bc->GetVector(w.id), w.v, kTol);
    }
  }
  // Vector ids whose values differ from `before` (entries only in one side included).
  std::set<Int32> Changed(const BaseContainer& before) const {
    // A sorted set lets the result be compared whole against a set literal, as the first test
    // does.
    std::set<Int32> ids;
    // Walks the current container by index and looks each id up in the copy taken before the drag.
    for (Int32 i = 0; i < bc->GetCount(); ++i) {
      const Int32 id = bc->GetIndexId(i);
      const GeData& now = bc->GetIndexData(i);
      const GeData* was = before.GetDataPointer(id);
      // An id counts as changed when the copy lacks it, when its type differs, or when it is a
      // vector with another value. Entries of other types that keep their type are not compared by
      // value, so a changed mode, float or link does not show here.
      if (!was || was->GetType() != now.GetType() ||
          (now.GetType() == DA_VECTOR && was->GetVector() != now.GetVector()))
        ids.insert(id);
    }
    return ids;
  }
};

// ---------------------------------------------------------------------------------------
// Derived points and the mode gate.

TEST_F(HandleDragTest, AtTheDefaultFigureEveryCallWritesTheStoredDerivedPoints) {
  // Both editing modes are used, with indexes that reach no rule. Indexes 49 and 16 are among the
  // never-pickable handles of the last test, and -1 lies below every index a case uses, so the
  // refresh of the derived points is the only writer.
  for (Int32 mode : {0, 1}) {
    for (Int32 index : {49, -1, 16}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " index " << index);
      // The defaults are rewritten each round so that what one round wrote cannot carry into the
      // next; the base stays the identity, as in SetUp.
      hiphandle::WriteDefaults(*bc, Matrix());
      SetMode(mode);
      bc->SetVector(HIPHANDLE_CHESTLOCAL_NECK, Vector());  // shows that the refresh writes
      const BaseContainer before = *bc;
      Drag(index, Vector(5, 5, 5));
      // Only the zeroed neck point may differ. At the default figure every other derived point is
      // rewritten with the value it already held and no marker moves, so any other id in the set
      // means a drag rule ran.
      EXPECT_EQ(Changed(before), std::set<Int32>{HIPHANDLE_CHESTLOCAL_NECK});
      // At the default figure both frames are axis-aligned, so each local point is the marker
      // minus the frame's origin. The left collar (3.5, 149, 0) minus the chest (0, 125, 4) gives
      // (3.5, 24, -4). The left thigh (8.6, 95, -5) minus the hip (0, 100, 2.5) gives (8.6, -5,
      // -7.5). The collar bone is the shoulder (18, 146, 0) minus the collar: (14.5, -3, 0).
      const std::vector<Value> defaults = {
          {HIPHANDLE_CHESTLOCAL_LEFT_COLLAR, {3.5, 24, -4}},      {HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR, {-3.5, 24, -4}},
          {HIPHANDLE_CHESTLOCAL_NECK, {0, 28, -6.5}},             {HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_BONE, {14.5, -3, 0}},
          {HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_TIP, {14.5, -3, 0}},  {HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR_BONE, {-14.5, -3, 0}},
          {HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR_TIP, {-14.5, -3, 0}}, {HIPHANDLE_HIPLOCAL_LEFT_THIGH, {8.6, -5, -7.5}},
          {HIPHANDLE_HIPLOCAL_RIGHT_THIGH, {-8.6, -5, -7.5}}};
      // These are compared exactly, not within kTol, so at the default figure the refresh has to
      // reproduce these values to the last bit.
      for (const Value& w : defaults) EXPECT_EQ(bc->GetVector(w.id), w.v) << w.id;
    }
  }
}

// A refresh case: the name that labels the test, the vectors written over the defaults, and the
// derived points expected after one call.
struct DerivedCase {
  const char* name;
  std::vector<Value> setup;
  std::vector<Value> expected;
};

// Lets gtest print a failing parameter by its name rather than as raw bytes.
void PrintTo(const DerivedCase& c, std::ostream* os) { *os << c.name; }

// The parameter is added on top of HandleDragTest, so every case gets its own freshly defaulted
// rig.
class DerivedPointsTest : public HandleDragTest, public ::testing::WithParamInterface<DerivedCase> {};

TEST_P(DerivedPointsTest, RefreshedFromTheMarkersAtEntry) {
  Setup(GetParam().setup);
  // Mode 0 is one of the two modes in which the refresh runs.
  SetMode(0);
  const BaseContainer before = *bc;
  // Handle 49 reaches no rule, so after this call only the refresh can have written.
  Drag(49, Vector());
  ExpectValues(GetParam().expected);
  // Beyond matching the expected points, no id outside the nine derived points may change, so the
  // markers from the setup stay as written.
  for (Int32 id : Changed(before)) EXPECT_TRUE(kDerived.count(id)) << id;
}

INSTANTIATE_TEST_SUITE_P(
    Frames, DerivedPointsTest,
    ::testing::Values(
        // The hip frame's x and z axes are not perpendicular: the full inverse.
        DerivedCase{"hip_axes_not_perpendicular",
                    {{HIPHANDLE_MARKER_HIP_SIDE, {45, 100, -42.5}}},
                    {{HIPHANDLE_HIPLOCAL_LEFT_THIGH, {12.162237, -5, 1.1}},
                     {HIPHANDLE_HIPLOCAL_RIGHT_THIGH, {-12.162237, -5, 1.1}}}},
        // A chest side point on the line to the front point: the chest frame inverts to the
        // identity and the local points take the markers' rig coordinates.
        DerivedCase{"collapsed_chest_frame",
                    {{HIPHANDLE_MARKER_CHEST_SIDE, {0, 125, -41}}},
                    {{HIPHANDLE_CHESTLOCAL_LEFT_COLLAR, {3.5, 149, 0}},
                     {HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR, {-3.5, 149, 0}},
                     {HIPHANDLE_CHESTLOCAL_NECK, {0, 153, -2.5}},
                     {HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_BONE, {18, 146, 0}},
                     {HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_TIP, {18, 146, 0}},
                     {HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR_BONE, {-18, 146, 0}},
                     {HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR_TIP, {-18, 146, 0}}}},
        // The right thigh's point mirrors the left one's whatever the right marker holds.
        DerivedCase{"right_thigh_point_mirrors_the_left",
                    {{HIPHANDLE_MARKER_RIGHT_THIGH, {-20, 90, 0}}, {HIPHANDLE_MARKER_LEFT_THIGH, {10, 94, -4}}},
                    {{HIPHANDLE_HIPLOCAL_LEFT_THIGH, {10, -6, -6.5}},
                     {HIPHANDLE_HIPLOCAL_RIGHT_THIGH, {-10, -6, -6.5}}}},
        // The chest frame's y axis is taken across the side and front points.
        DerivedCase{"tilted_chest",
                    {{HIPHANDLE_MARKER_CHEST_SIDE, {40, 135, 4}}},
                    {{HIPHANDLE_CHESTLOCAL_LEFT_COLLAR, {9.216354, 22.434545, -4}},
                     {HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_BONE, {13.339459, -6.427194, 0}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The refresh reads the markers before the call's own move: it trails by one call.
TEST_F(HandleDragTest, DerivedPointsTrailTheDragByOneCall) {
  // Mode 0, where the refresh runs on every call.
  SetMode(0);
  // Handle 29 moves the left collar marker to (6, 150, 0), but the refresh already ran before that
  // move.
  Drag(29, Vector(6, 150, 0));
  // This is still the default, taken from the marker while it stood at (3.5, 149, 0).
  EXPECT_EQ(bc->GetVector(HIPHANDLE_CHESTLOCAL_LEFT_COLLAR), Vector(3.5, 24, -4));
  // This call reaches no rule, so only the refresh acts, and it now reads the moved marker.
  Drag(49, Vector());
  // (6, 150, 0) minus the chest at (0, 125, 4) gives (6, 25, -4).
  ExpectNear(bc->GetVector(HIPHANDLE_CHESTLOCAL_LEFT_COLLAR), Vector(6, 25, -4), kTol);
}

// With the hip side point skewed, any refresh would change the hip-local thigh points, so an empty
// diff shows the refresh did not run either.
TEST_F(HandleDragTest, OutsideTheEditingModesNothingIsWritten) {
  bc->SetVector(HIPHANDLE_MARKER_HIP_SIDE, Vector(45, 100, -42.5));  // a refresh would show
  // Modes 2, 3 and 4 and a negative mode all lie outside the two editing modes.
  for (Int32 mode : {2, 3, 4, -1}) {
    SCOPED_TRACE(mode);
    SetMode(mode);
    const BaseContainer before = *bc;
    // Handles 0 and 4 have rules in the editing modes (the hip and the left knee), and 49 has
    // none. All three drags in a row must leave every vector as it was.
    for (Int32 index : {0, 4, 49}) Drag(index, Vector(5, 102, 2.5));
    EXPECT_TRUE(Changed(before).empty());
  }
}

TEST_F(HandleDragTest, AMissingModeDragsAsMode0) {
  // With the mode entry gone, the drag follows mode 0: the hip keeps x 5, where mode 1 would put
  // it at x 0, as in the trunk cases.
  bc->RemoveData(HIPHANDLE_MODE);
  Drag(0, Vector(5, 102, 2.5));
  EXPECT_EQ(bc->GetVector(HIPHANDLE_MARKER_HIP), Vector(5, 102, 2.5));
}

TEST(HandleDragWithoutContainer, DoesNothing) {
  // The hook makes the next allocated node come without a container, which the assert below
  // confirms.
  hostlayer::hooks::NextNodesWithoutContainer(1);
  BaseObject* op = hostlayer::AllocBareObject(markertest::kRigType);
  ASSERT_EQ(op->GetDataInstance(), nullptr);
  HipHandle rig;
  // SetHandle must return without creating a container or writing anything.
  rig.SetHandle(op, 0, Vector(1, 2, 3), HandleInfo());
  EXPECT_EQ(op->GetDataInstance(), nullptr);
  BaseObject::Free(op);
  // This test runs outside the fixture, so it resets the hooks itself, as MarkerRigTest's TearDown
  // would.
  hostlayer::hooks::Reset();
}

// ---------------------------------------------------------------------------------------
// The handle rules.

struct DragCase {
  // Labels the instantiated test.
  const char* name;
  // Written after the setup, so a setup entry cannot decide the mode.
  Int32 mode;
  std::vector<Value> setup;
  // The handle index passed to SetHandle. Among the cases, 0 is the hip, 4 and 5 are the knees, 42
  // and 43 the knee poles, and 32 and 36 the elbows.
  Int32 index;
  // The target point in the rig's coordinates; the rule may move it before storing it.
  Vector p;
  std::vector<Value> expected;  // every marker the drag writes, unless othersKept is false
  bool othersKept = true;       // no marker but the expected and the derived points changes
};

// Lets gtest print a failing parameter by its name.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class DragRuleTest : public HandleDragTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragRuleTest, WritesTheRulesMarkers) {
  const DragCase& c = GetParam();
  Setup(c.setup);
  SetMode(c.mode);
  const BaseContainer before = *bc;
  // One drag: in the editing modes the refresh of the derived points reads the markers first, and
  // then the rule for c.index runs.
  Drag(c.index, c.p);
  ExpectValues(c.expected);
  // Cases with othersKept false, such as the straightened tilted chest, check only their listed
  // values and leave unlisted markers unchecked.
  if (!c.othersKept) return;
  // The allowed ids are the nine derived points, which the refresh may rewrite, plus each listed
  // marker.
  std::set<Int32> allowed = kDerived;
  for (const Value& w : c.expected) allowed.insert(w.id);
  for (Int32 id : Changed(before)) EXPECT_TRUE(allowed.count(id)) << "also changed: " << id;
}

// Markers of the default figure, for the cases that write them back unchanged.
const std::vector<Value> kDefaultHip = {{HIPHANDLE_MARKER_HIP_SIDE, {45, 100, 2.5}},
                                        {HIPHANDLE_MARKER_HIP_DOWN, {0, 85, 2.5}},
                                        {HIPHANDLE_MARKER_HIP_FRONT, {0, 100, -42.5}},
                                        {HIPHANDLE_MARKER_LEFT_THIGH, {8.6, 95, -5}},
                                        {HIPHANDLE_MARKER_RIGHT_THIGH, {-8.6, 95, -5}}};
// In mode 1 a chest side drag is held along x at its distance of 45 from the chest, so (10, 140,
// -30) comes back as (45, 125, 4). A chest front drag loses its x. Both cases therefore expect
// every chest marker unchanged.
const std::vector<Value> kDefaultChest = {{HIPHANDLE_MARKER_CHEST_SIDE, {45, 125, 4}},
                                          {HIPHANDLE_MARKER_CHEST_FRONT, {0, 125, -41}},
                                          {HIPHANDLE_MARKER_LEFT_SHOULDER, {18, 146, 0}},
                                          {HIPHANDLE_MARKER_RIGHT_SHOULDER, {-18, 146, 0}},
                                          {HIPHANDLE_MARKER_LEFT_COLLAR, {3.5, 149, 0}},
                                          {HIPHANDLE_MARKER_RIGHT_COLLAR, {-3.5, 149, 0}},
                                          {HIPHANDLE_MARKER_NECK, {0, 153, -2.5}}};

// An arm laid along +x with its hand direction point straight behind the wrist.
const std::vector<Value> kArmAlongX = {{HIPHANDLE_MARKER_LEFT_ELBOW, {44, 148, 0}},
                                       {HIPHANDLE_MARKER_LEFT_WRIST, {69, 148, 0}},
                                       {HIPHANDLE_MARKER_LEFT_HAND_TIP, {84, 148, 0}},
                                       {HIPHANDLE_MARKER_LEFT_HAND_DIRECTION, {69, 148, 15}}};

// In mode 0 a hip drag carries the thighs and the side, down and front points by the same step:
// moving the hip from (0, 100, 2.5) to (5, 102, 2.5) takes the left thigh from (8.6, 95, -5) to
// (13.6, 97, -5). A hip front drag keeps the front point 45 from the hip along the dragged
// direction. Toward (0, 110, -40), the offset (0, 10, -42.5) scaled by 45/43.661 lands at (0,
// 110.30677, -41.303773). Chest side drags keep 45 likewise: (45, 10, 0) scaled by 45/46.098 gives
// (43.928418, 134.761871, 4).
INSTANTIATE_TEST_SUITE_P(
    Trunk, DragRuleTest,
    ::testing::Values(
        DragCase{"mode1_hip_stays_on_the_centre_line", 1, {}, 0, {5, 102, 2.5},
                 {{HIPHANDLE_MARKER_HIP, {0, 102, 2.5}},
                  {HIPHANDLE_MARKER_LEFT_THIGH, {8.6, 97, -5}},
                  {HIPHANDLE_MARKER_RIGHT_THIGH, {-8.6, 97, -5}},
                  {HIPHANDLE_MARKER_HIP_SIDE, {45, 102, 2.5}},
                  {HIPHANDLE_MARKER_HIP_DOWN, {0, 87, 2.5}},
                  {HIPHANDLE_MARKER_HIP_FRONT, {0, 102, -42.5}}}},
        DragCase{"mode0_hip_keeps_its_x", 0, {}, 0, {5, 102, 2.5},
                 {{HIPHANDLE_MARKER_HIP, {5, 102, 2.5}},
                  {HIPHANDLE_MARKER_LEFT_THIGH, {13.6, 97, -5}},
                  {HIPHANDLE_MARKER_RIGHT_THIGH, {-3.6, 97, -5}},
                  {HIPHANDLE_MARKER_HIP_SIDE, {50, 102, 2.5}},
                  {HIPHANDLE_MARKER_HIP_DOWN, {5, 87, 2.5}},
                  {HIPHANDLE_MARKER_HIP_FRONT, {5, 102, -42.5}}}},
        // A hip off the centre line snaps back and brings what it carries by the same step.
        DragCase{"mode1_hip_off_centre_snaps_back", 1, {{HIPHANDLE_MARKER_HIP, {3, 100, 2.5}}}, 0, {7, 100, 2.5},
                 {{HIPHANDLE_MARKER_HIP, {0, 100, 2.5}},
                  {HIPHANDLE_MARKER_LEFT_THIGH, {5.6, 95, -5}},
                  {HIPHANDLE_MARKER_RIGHT_THIGH, {-11.6, 95, -5}},
                  {HIPHANDLE_MARKER_HIP_SIDE, {42, 100, 2.5}},
                  {HIPHANDLE_MARKER_HIP_DOWN, {-3, 85, 2.5}},
                  {HIPHANDLE_MARKER_HIP_FRONT, {-3, 100, -42.5}}}},
        DragCase{"mode0_left_thigh", 0, {}, 1, {10, 95, -5},
                 {{HIPHANDLE_MARKER_LEFT_THIGH, {10, 95, -5}}, {HIPHANDLE_MARKER_RIGHT_THIGH, {-10, 95, -5}}}},
        // The right thigh is the mirror image in the hip frame, here not square.
        DragCase{"left_thigh_mirrored_in_a_skewed_hip_frame", 1, {{HIPHANDLE_MARKER_HIP_SIDE, {45, 100, -42.5}}}, 1,
                 {10, 95, -5},
                 {{HIPHANDLE_MARKER_LEFT_THIGH, {10, 95, -5}}, {HIPHANDLE_MARKER_RIGHT_THIGH, {-10, 95, 15}}}},
        DragCase{"mode0_hip_front", 0, {}, 2, {0, 110, -40},
                 {{HIPHANDLE_MARKER_LEFT_THIGH, {8.6, 96.850709, -5.945825}},
                  {HIPHANDLE_MARKER_RIGHT_THIGH, {-8.6, 96.850709, -5.945825}},
                  {HIPHANDLE_MARKER_HIP_FRONT, {0, 110.30677, -41.303773}},
                  {HIPHANDLE_MARKER_HIP_DOWN, {0, 85.398742, -0.93559}}}},
        // Onto the side axis: the new y and z axes are zero.
        DragCase{"hip_front_onto_the_side_axis", 0, {}, 2, {20, 100, 2.5},
                 {{HIPHANDLE_MARKER_HIP_FRONT, {0, 100, 2.5}},
                  {HIPHANDLE_MARKER_HIP_DOWN, {0, 100, 2.5}},
                  {HIPHANDLE_MARKER_LEFT_THIGH, {8.6, 100, 2.5}},
                  {HIPHANDLE_MARKER_RIGHT_THIGH, {-8.6, 100, 2.5}}}},
        DragCase{"mode0_hip_side", 0, {}, 3, {40, 100, -20},
                 {{HIPHANDLE_MARKER_HIP_SIDE, {39.220899, 100, -19.561756}},
                  {HIPHANDLE_MARKER_HIP_DOWN, {0, 85, 2.5}},
                  {HIPHANDLE_MARKER_HIP_FRONT, {-22.061756, 100, -36.720899}},
                  {HIPHANDLE_MARKER_LEFT_THIGH, {3.81859, 95, -8.253063}},
                  {HIPHANDLE_MARKER_RIGHT_THIGH, {-11.172509, 95, 0.17943}}}},
        DragCase{"mode1_hip_side_is_held_along_x", 1, {}, 3, {30, 120, -20}, kDefaultHip},
        DragCase{"mode0_lower_spine", 0, {}, 47, {1, 105, 3}, {{HIPHANDLE_MARKER_LOWER_SPINE, {1, 105, 3}}}},
        DragCase{"mode1_upper_spine", 1, {}, 48, {1, 114, 3}, {{HIPHANDLE_MARKER_UPPER_SPINE, {0, 114, 3}}}},
        DragCase{"mode1_chest_stays_on_the_centre_line", 1, {}, 24, {3, 130, 4},
                 {{HIPHANDLE_MARKER_CHEST, {0, 130, 4}},
                  {HIPHANDLE_MARKER_LEFT_SHOULDER, {18, 151, 0}},
                  {HIPHANDLE_MARKER_RIGHT_SHOULDER, {-18, 151, 0}},
                  {HIPHANDLE_MARKER_LEFT_COLLAR, {3.5, 154, 0}},
                  {HIPHANDLE_MARKER_RIGHT_COLLAR, {-3.5, 154, 0}},
                  {HIPHANDLE_MARKER_CHEST_SIDE, {45, 130, 4}},
                  {HIPHANDLE_MARKER_CHEST_FRONT, {0, 130, -41}},
                  {HIPHANDLE_MARKER_NECK, {0, 158, -2.5}}}},
        DragCase{"mode1_chest_side_is_held_along_x", 1, {}, 25, {10, 140, -30}, kDefaultChest},
        DragCase{"mode1_chest_side_straightens_a_tilted_chest", 1, {{HIPHANDLE_MARKER_CHEST_SIDE, {40, 135, 4}}}, 25,
                 {10, 140, -30},
                 {{HIPHANDLE_MARKER_CHEST_SIDE, {45, 125, 4}},
                  {HIPHANDLE_MARKER_LEFT_SHOULDER, {22.555813, 141.007351, 0}},
                  {HIPHANDLE_MARKER_RIGHT_SHOULDER, {-12.369317, 149.738634, 0}}},
                 false},
        DragCase{"mode0_chest_side", 0, {}, 25, {45, 135, 4},
                 {{HIPHANDLE_MARKER_CHEST_SIDE, {43.928418, 134.761871, 4}},
                  {HIPHANDLE_MARKER_CHEST_FRONT, {0, 125, -41}},
                  {HIPHANDLE_MARKER_LEFT_SHOULDER, {13.015827, 149.404677, 0}},
                  {HIPHANDLE_MARKER_RIGHT_SHOULDER, {-22.126907, 141.59518, 0}},
                  {HIPHANDLE_MARKER_LEFT_COLLAR, {-1.789676, 149.187746, 0}},
                  {HIPHANDLE_MARKER_RIGHT_COLLAR, {-8.622986, 147.669233, 0}},
                  {HIPHANDLE_MARKER_NECK, {-6.074053, 152.333238, -2.5}}}},
        // The chest turns about its side axis; the side point stays.
        DragCase{"mode0_chest_front", 0, {}, 26, {0, 135, -41},
                 {{HIPHANDLE_MARKER_CHEST_FRONT, {0, 134.761871, -39.928418}},
                  {HIPHANDLE_MARKER_LEFT_SHOULDER, {18, 146.36765, 4.650791}},
                  {HIPHANDLE_MARKER_RIGHT_SHOULDER, {-18, 146.36765, 4.650791}},
                  {HIPHANDLE_MARKER_LEFT_COLLAR, {3.5, 149.296211, 5.301583}},
                  {HIPHANDLE_MARKER_RIGHT_COLLAR, {-3.5, 149.296211, 5.301583}},
                  {HIPHANDLE_MARKER_NECK, {0, 153.743286, 3.728837}}}},
        DragCase{"mode1_chest_front_loses_its_x", 1, {}, 26, {30, 125, -41}, kDefaultChest},
        DragCase{"mode0_left_shoulder", 0, {}, 27, {20, 146, 0},
                 {{HIPHANDLE_MARKER_LEFT_SHOULDER, {20, 146, 0}},
                  {HIPHANDLE_MARKER_RIGHT_SHOULDER, {-20, 146, 0}},
                  {HIPHANDLE_CHESTLOCAL_LEFT_SHOULDER, {20, 21, -4}},
                  {HIPHANDLE_CHESTLOCAL_RIGHT_SHOULDER, {-20, 21, -4}}}},
        DragCase{"mode1_neck", 1, {}, 28, {3, 150, -2}, {{HIPHANDLE_MARKER_NECK, {0, 150, -2}}}},
        DragCase{"mode0_left_collar", 0, {}, 29, {6, 150, 0},
                 {{HIPHANDLE_MARKER_LEFT_COLLAR, {6, 150, 0}}, {HIPHANDLE_MARKER_RIGHT_COLLAR, {-6, 150, 0}}}},
        DragCase{"mode1_head", 1, {}, 44, {4, 162, 1},
                 {{HIPHANDLE_MARKER_HEAD, {0, 162, 1}},
                  {HIPHANDLE_MARKER_HEAD_TOP, {0, 177, 1}},
                  {HIPHANDLE_MARKER_HEAD_DIRECTION, {0, 167, -9}}}},
        DragCase{"mode1_head_top", 1, {}, 45, {2, 180, 1}, {{HIPHANDLE_MARKER_HEAD_TOP, {0, 180, 1}}}},
        DragCase{"mode0_head_direction", 0, {}, 46, {-2, 166, -12},
                 {{HIPHANDLE_MARKER_HEAD_DIRECTION, {-2, 166, -12}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Poles and foot direction points keep their length from their anchor along the dragged direction.
// With the left knee at (9, 53, -13), a pole dragged to (9, 60, -13) lands 15 above it at (9, 68,
// -13). With the foot at (8, 0, -5), a direction point dragged to (8, 30, 25) keeps 30 and lands
// at (8, 21.213203, 16.213203). Foot points are stored with x 0 and y not below 0: the ankle
// dragged to (12, -3, -2) has offset (4, -3, 3) and is stored as (0, 0, 3).
INSTANTIATE_TEST_SUITE_P(
    Legs, DragRuleTest,
    ::testing::Values(
        DragCase{"mode1_left_knee", 1, {}, 4, {12, 50, -10},
                 {{HIPHANDLE_MARKER_LEFT_KNEE, {12, 50, -10}},
                  {HIPHANDLE_MARKER_LEFT_KNEE_POLE, {12, 50, -25}},
                  {HIPHANDLE_MARKER_RIGHT_KNEE, {-12, 50, -10}},
                  {HIPHANDLE_MARKER_RIGHT_KNEE_POLE, {-12, 50, -25}}}},
        DragCase{"mode0_left_knee", 0, {}, 4, {12, 50, -10},
                 {{HIPHANDLE_MARKER_LEFT_KNEE, {12, 50, -10}}, {HIPHANDLE_MARKER_LEFT_KNEE_POLE, {12, 50, -25}}}},
        DragCase{"mode0_right_knee", 0, {}, 5, {-12, 50, -10},
                 {{HIPHANDLE_MARKER_RIGHT_KNEE, {-12, 50, -10}}, {HIPHANDLE_MARKER_RIGHT_KNEE_POLE, {-12, 50, -25}}}},
        DragCase{"mode1_left_knee_pole_above_the_knee", 1, {}, 42, {9, 60, -13},
                 {{HIPHANDLE_MARKER_LEFT_KNEE_POLE, {9, 68, -13}},
                  {HIPHANDLE_MARKER_RIGHT_KNEE, {-9, 53, -13}},
                  {HIPHANDLE_MARKER_RIGHT_KNEE_POLE, {-9, 68, -13}}}},
        DragCase{"mode1_left_knee_pole_remirrors_the_right_knee", 1, {{HIPHANDLE_MARKER_RIGHT_KNEE, {-11, 50, -13}}},
                 42, {9, 53, -40},
                 {{HIPHANDLE_MARKER_LEFT_KNEE_POLE, {9, 53, -28}},
                  {HIPHANDLE_MARKER_RIGHT_KNEE, {-9, 53, -13}},
                  {HIPHANDLE_MARKER_RIGHT_KNEE_POLE, {-9, 53, -28}}}},
        // A pole dragged onto its knee collapses there.
        DragCase{"mode0_right_knee_pole_onto_the_knee", 0, {}, 43, {-9, 53, -13},
                 {{HIPHANDLE_MARKER_RIGHT_KNEE_POLE, {-9, 53, -13}}}},
        DragCase{"mode1_left_foot", 1, {}, 6, {10, 0, -5},
                 {{HIPHANDLE_MARKER_LEFT_FOOT, {10, 0, -5}},
                  {HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION, {10, 0, 25}},
                  {HIPHANDLE_MARKER_RIGHT_FOOT, {-10, 0, -5}},
                  {HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION, {-10, 0, 25}}}},
        DragCase{"mode0_right_foot", 0, {}, 7, {-10, 2, -5},
                 {{HIPHANDLE_MARKER_RIGHT_FOOT, {-10, 2, -5}}, {HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION, {-10, 2, 25}}}},
        DragCase{"mode0_left_foot_direction", 0, {}, 8, {38, 0, -5},
                 {{HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION, {38, 0, -5}}}},
        DragCase{"left_foot_direction_onto_the_foot", 0, {}, 8, {8, 0, -5},
                 {{HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION, {8, 0, -5}}}},
        // Tilted, not held level; mode 1 mirrors the direction point only.
        DragCase{"mode1_left_foot_direction_tilts", 1, {}, 8, {8, 30, 25},
                 {{HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION, {8, 21.213203, 16.213203}},
                  {HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION, {-8, 21.213203, 16.213203}}}},
        // Unlike a knee pole, the foot direction point does not re-mirror its anchor.
        DragCase{"mode1_left_foot_direction_leaves_the_right_foot", 1, {{HIPHANDLE_MARKER_RIGHT_FOOT, {-10, 0, -5}}}, 8,
                 {38, 0, -5},
                 {{HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION, {38, 0, -5}},
                  {HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION, {-38, 0, -5}}}},
        DragCase{"mode0_right_foot_direction", 0, {}, 9, {-8, 0, 0},
                 {{HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION, {-8, 0, 25}}}},
        DragCase{"mode1_left_ankle_held_in_the_foot", 1, {}, 10, {12, -3, -2},
                 {{HIPHANDLE_FOOT_LEFT_ANKLE, {0, 0, 3}}, {HIPHANDLE_FOOT_RIGHT_ANKLE, {0, 0, 3}}}},
        DragCase{"mode0_left_toe", 0, {}, 14, {8, 4, -30}, {{HIPHANDLE_FOOT_LEFT_TOE, {0, 4, -25}}}},
        DragCase{"mode1_left_ball", 1, {}, 12, {9, 3, -20},
                 {{HIPHANDLE_FOOT_LEFT_BALL, {0, 3, -15}}, {HIPHANDLE_FOOT_RIGHT_BALL, {0, 3, -15}}}},
        DragCase{"mode0_right_ball", 0, {}, 13, {-8, -1, -20}, {{HIPHANDLE_FOOT_RIGHT_BALL, {0, 0, -15}}}},
        DragCase{"mode0_right_ankle", 0, {}, 11, {-7, 8, -4}, {{HIPHANDLE_FOOT_RIGHT_ANKLE, {0, 8, 1}}}},
        DragCase{"mode0_right_toe", 0, {}, 15, {-8, 3, -30}, {{HIPHANDLE_FOOT_RIGHT_TOE, {0, 3, -25}}}},
        DragCase{"left_ankle_in_a_foot_facing_x", 0, {{HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION, {38, 0, -5}}}, 10,
                 {12, 5, 0}, {{HIPHANDLE_FOOT_LEFT_ANKLE, {0, 5, 4}}}},
        // A vertical foot direction: the foot frame inverts to the identity.
        DragCase{"left_ankle_in_a_vertical_foot", 0, {{HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION, {8, 30, -5}}}, 10,
                 {12, -3, -2}, {{HIPHANDLE_FOOT_LEFT_ANKLE, {0, 0, -2}}}},
        DragCase{"mode1_left_positive_bank", 1, {}, 18, {20, 5, -10},
                 {{HIPHANDLE_FOOT_LEFT_BANK_POS, {12, 0, 0}}, {HIPHANDLE_FOOT_RIGHT_BANK_POS, {-12, 0, 0}}}},
        DragCase{"mode1_left_negative_bank", 1, {}, 19, {0, 0, -18},
                 {{HIPHANDLE_FOOT_LEFT_BANK_NEG, {-8, 0, 0}}, {HIPHANDLE_FOOT_RIGHT_BANK_NEG, {8, 0, 0}}}},
        DragCase{"mode0_right_positive_bank", 0, {}, 20, {-20, 0, -18},
                 {{HIPHANDLE_FOOT_RIGHT_BANK_POS, {-12, 0, 0}}}},
        DragCase{"mode0_right_negative_bank", 0, {}, 21, {-2, 0, -18}, {{HIPHANDLE_FOOT_RIGHT_BANK_NEG, {6, 0, 0}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Elbow poles keep 15 from the elbow (44, 148, 2.4) along the drag, so (44, 148, 40) gives (44,
// 148, 17.4), and a drag onto the elbow collapses the pole there. A hand tip drag keeps only the
// part square to the hand direction, at the tip's old length. With kArmAlongX, (69, 160, 0) lands
// 15 above the wrist at (69, 163, 0), while a drag along the hand direction leaves nothing and the
// tip falls on the wrist.
INSTANTIATE_TEST_SUITE_P(
    Arms, DragRuleTest,
    ::testing::Values(
        DragCase{"mode1_left_elbow", 1, {}, 32, {46, 150, 0},
                 {{HIPHANDLE_MARKER_LEFT_ELBOW, {46, 150, 0}},
                  {HIPHANDLE_MARKER_LEFT_ELBOW_POLE, {46, 150, 15}},
                  {HIPHANDLE_MARKER_RIGHT_ELBOW, {-46, 150, 0}},
                  {HIPHANDLE_MARKER_RIGHT_ELBOW_POLE, {-46, 150, 15}}}},
        DragCase{"mode0_right_elbow", 0, {}, 36, {-46, 150, 0},
                 {{HIPHANDLE_MARKER_RIGHT_ELBOW, {-46, 150, 0}}, {HIPHANDLE_MARKER_RIGHT_ELBOW_POLE, {-46, 150, 15}}}},
        DragCase{"mode1_left_elbow_pole", 1, {}, 40, {44, 148, 40},
                 {{HIPHANDLE_MARKER_LEFT_ELBOW_POLE, {44, 148, 17.4}},
                  {HIPHANDLE_MARKER_RIGHT_ELBOW, {-44, 148, 2.4}},
                  {HIPHANDLE_MARKER_RIGHT_ELBOW_POLE, {-44, 148, 17.4}}}},
        DragCase{"mode1_left_elbow_pole_onto_the_elbow", 1, {}, 40, {44, 148, 2.4},
                 {{HIPHANDLE_MARKER_LEFT_ELBOW_POLE, {44, 148, 2.4}},
                  {HIPHANDLE_MARKER_RIGHT_ELBOW, {-44, 148, 2.4}},
                  {HIPHANDLE_MARKER_RIGHT_ELBOW_POLE, {-44, 148, 2.4}}}},
        DragCase{"mode0_right_elbow_pole", 0, {}, 41, {-44, 160, 2.4},
                 {{HIPHANDLE_MARKER_RIGHT_ELBOW_POLE, {-44, 163, 2.4}}}},
        DragCase{"mode1_left_wrist", 1, {}, 33, {70, 150, 0},
                 {{HIPHANDLE_MARKER_LEFT_WRIST, {70, 150, 0}},
                  {HIPHANDLE_MARKER_LEFT_HAND_DIRECTION, {72, 150, 14.9}},
                  {HIPHANDLE_MARKER_LEFT_HAND_TIP, {85, 152, -1.8}},
                  {HIPHANDLE_MARKER_RIGHT_WRIST, {-70, 150, 0}},
                  {HIPHANDLE_MARKER_RIGHT_HAND_DIRECTION, {-72, 150, 14.9}},
                  {HIPHANDLE_MARKER_RIGHT_HAND_TIP, {-85, 152, -1.8}}}},
        // The right hand moves by the mirrored step from where it stood.
        DragCase{"mode1_left_wrist_keeps_the_right_hands_own_shape", 1,
                 {{HIPHANDLE_MARKER_RIGHT_HAND_DIRECTION, {-71, 148, 20}}}, 33, {70, 150, 0},
                 {{HIPHANDLE_MARKER_LEFT_WRIST, {70, 150, 0}},
                  {HIPHANDLE_MARKER_LEFT_HAND_DIRECTION, {72, 150, 14.9}},
                  {HIPHANDLE_MARKER_LEFT_HAND_TIP, {85, 152, -1.8}},
                  {HIPHANDLE_MARKER_RIGHT_WRIST, {-70, 150, 0}},
                  {HIPHANDLE_MARKER_RIGHT_HAND_DIRECTION, {-72, 150, 20.7}},
                  {HIPHANDLE_MARKER_RIGHT_HAND_TIP, {-85, 152, -1.8}}}},
        DragCase{"mode0_right_wrist", 0, {}, 37, {-70, 150, 0},
                 {{HIPHANDLE_MARKER_RIGHT_WRIST, {-70, 150, 0}},
                  {HIPHANDLE_MARKER_RIGHT_HAND_DIRECTION, {-72, 150, 14.9}},
                  {HIPHANDLE_MARKER_RIGHT_HAND_TIP, {-85, 152, -1.8}}}},
        DragCase{"mode1_left_hand_direction", 1, {}, 34, {69, 148, 19.3},
                 {{HIPHANDLE_MARKER_LEFT_HAND_DIRECTION, {70.819352, 148.090968, 14.188979}},
                  {HIPHANDLE_MARKER_RIGHT_HAND_DIRECTION, {-70.819352, 148.090968, 14.188979}}}},
        DragCase{"mode0_right_hand_direction", 0, {}, 38, {-69, 148, 19.3},
                 {{HIPHANDLE_MARKER_RIGHT_HAND_DIRECTION, {-70.819352, 148.090968, 14.188979}}}},
        DragCase{"mode0_left_hand_tip_above_the_wrist", 0, {}, 35, {69, 160, -0.7},
                 {{HIPHANDLE_MARKER_LEFT_HAND_TIP, {69.001042, 162.999998, -0.691495}}}},
        DragCase{"mode1_left_hand_tip_mirrors", 1, {}, 35, {69, 160, -0.7},
                 {{HIPHANDLE_MARKER_LEFT_HAND_TIP, {69.001042, 162.999998, -0.691495}},
                  {HIPHANDLE_MARKER_RIGHT_HAND_TIP, {-69.001042, 162.999998, -0.691495}}}},
        DragCase{"mode0_right_hand_tip_above_the_wrist", 0, {}, 39, {-69, 160, -0.7},
                 {{HIPHANDLE_MARKER_RIGHT_HAND_TIP, {-69.001042, 162.999998, -0.691495}}}},
        // Onto the arm line the hand direction point has no side to go to: the wrist.
        DragCase{"hand_direction_onto_the_arm_line", 0, kArmAlongX, 34, {79, 148, 0},
                 {{HIPHANDLE_MARKER_LEFT_HAND_DIRECTION, {69, 148, 0}}}},
        DragCase{"hand_tip_along_the_hand_direction", 0, kArmAlongX, 35, {69, 148, 30},
                 {{HIPHANDLE_MARKER_LEFT_HAND_TIP, {69, 148, 0}}}},
        DragCase{"hand_tip_square_to_the_hand_direction", 0, kArmAlongX, 35, {69, 160, 0},
                 {{HIPHANDLE_MARKER_LEFT_HAND_TIP, {69, 163, 0}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Never-pickable handles reach no rule: only the derived points are written.
TEST_F(HandleDragTest, HandlesThatCannotBePickedHaveNoRule) {
  // The skewed hip side point makes the refresh rewrite the hip-local thighs, so derived points do
  // change here while the markers must not.
  bc->SetVector(HIPHANDLE_MARKER_HIP_SIDE, Vector(45, 100, -42.5));
  SetMode(0);
  // Indexes 16, 17, 22, 23, 30 and 31 lie in the gaps between the handles that have cases, 49 is
  // past them, and -5 is negative.
  for (Int32 index : {16, 17, 22, 23, 30, 31, 49, -5}) {
    SCOPED_TRACE(index);
    // A fresh copy per index checks each drag on its own.
    const BaseContainer before = *bc;
    Drag(index, Vector(1, 2, 3));
    for (Int32 id : Changed(before)) EXPECT_TRUE(kDerived.count(id)) << id;
  }
}

}  // namespace
