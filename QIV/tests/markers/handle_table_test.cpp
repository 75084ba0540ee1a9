// The rig's 49 handles: where each stands at the default figure and in turned frames,
// which can be picked in which mode, and what GetHandle leaves alone.
#include <climits>
#include <set>
#include <string>

#include "marker_rig_support.h"

namespace {

using markertest::ExpectNear;

constexpr double kTol = 1e-9;

class HandleTableTest : public markertest::MarkerRigTest {
 protected:
  HandleInfo Handle(Int32 i) {
    HandleInfo info;
    rig.GetHandle(op, i, info);
    return info;
  }
  std::set<Int32> Pickable() {
    std::set<Int32> out;
    for (Int32 i = 0; i < rig.GetHandleCount(op); ++i)
      if (Handle(i).type == HANDLECONSTRAINTTYPE_FREE) out.insert(i);
    return out;
  }
};

// Handle positions at the default figure; the foot and chest frames have the rig's axes.
const Vector kDefaultPositions[49] = {
    {0, 100, 2.5},    {8.6, 95, -5},     {0, 100, -42.5},  {45, 100, 2.5},   {9, 53, -13},     // 0-4
    {-9, 53, -13},    {8, 0, -5},        {-8, 0, -5},      {8, 0, 25},       {-8, 0, 25},      // 5-9
    {8, 10, -3.2},    {-8, 10, -3.2},    {8, 2.5, -18},    {-8, 2.5, -18},   {8, 2.5, -25},    // 10-14
    {-8, 2.5, -25},   {8, 0, 10},        {-8, 0, 10},      {14.5, 2.5, -18}, {2, 2.5, -18},    // 15-19
    {-14.5, 2.5, -18}, {-2, 2.5, -18},   {23, 2.5, -18},   {-23, 2.5, -18},  {0, 125, 4},      // 20-24
    {45, 125, 4},     {0, 125, -41},     {18, 146, 0},     {0, 153, -2.5},   {3.5, 149, 0},    // 25-29
    {18, 146, 0},     {-18, 146, 0},     {44, 148, 2.4},   {69, 148, -0.7},  {71, 148, 14.2},  // 30-34
    {84, 150, -2.5},  {-44, 148, 2.4},   {-69, 148, -0.7}, {-71, 148, 14.2}, {-84, 150, -2.5}, // 35-39
    {44, 148, 17.4},  {-44, 148, 17.4},  {9, 53, -28},     {-9, 53, -28},    {0, 160, 0},      // 40-44
    {0, 175, 0},      {0, 165, -10},     {0, 104.9, 2.7},  {0, 113.5, 2.8},                    // 45-48
};

// Positions are filled in every mode, also for handles that cannot be picked there.
TEST_F(HandleTableTest, FortyNineHandlesAtTheDefaultFigureInEveryMode) {
  for (Int32 mode : {0, 1, 3, 4}) {
    SCOPED_TRACE(mode);
    SetMode(mode);
    ASSERT_EQ(rig.GetHandleCount(op), 49);
    for (Int32 i = 0; i < 49; ++i) {
      SCOPED_TRACE(i);
      ExpectNear(Handle(i).position, kDefaultPositions[i], kTol);
    }
  }
}

struct PickCase {
  const char* name;
  Int32 mode;
  std::set<Int32> notPickable;  // every other handle is free
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

std::set<Int32> AllBut(const std::set<Int32>& keep) {
  std::set<Int32> out;
  for (Int32 i = 0; i < 49; ++i)
    if (!keep.count(i)) out.insert(i);
  return out;
}

const std::set<Int32> kNever = {16, 17, 22, 23, 30, 31};
const std::set<Int32> kNeverAndRight = {16, 17, 22, 23, 30, 31, 5, 7, 9, 11, 13, 15, 20, 21, 36, 37, 38, 39, 41, 43};

class HandlePickTest : public HandleTableTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(HandlePickTest, PickableHandlesAreFreeTheOthersInvalid) {
  SetMode(GetParam().mode);
  const std::set<Int32> free = Pickable();
  EXPECT_EQ(free, AllBut(GetParam().notPickable));
  for (Int32 i : GetParam().notPickable) EXPECT_EQ(Handle(i).type, HANDLECONSTRAINTTYPE_INVALID) << i;
}

INSTANTIATE_TEST_SUITE_P(Modes, HandlePickTest,
                         ::testing::Values(PickCase{"mode_0_all_but_six", 0, kNever},
                                           PickCase{"mode_1_drops_the_right_side", 1, kNeverAndRight},
                                           PickCase{"mode_2_only_the_hip", 2, AllBut({0})},
                                           PickCase{"mode_3_only_the_hip", 3, AllBut({0})},
                                           PickCase{"mode_4_only_the_hip", 4, AllBut({0})}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandleTableTest, PickableCountsPerMode) {
  const std::pair<Int32, size_t> counts[] = {{0, 43}, {1, 29}, {3, 1}, {4, 1}};
  for (const auto& [mode, count] : counts) {
    SetMode(mode);
    EXPECT_EQ(Pickable().size(), count) << mode;
  }
  bc->RemoveData(HIPHANDLE_MODE);  // reads as mode 0
  EXPECT_EQ(Pickable().size(), 43u);
}

// Turned frames: the foot frames and the bone table's chest frame, rebuilt on every call.
struct FramedCase {
  const char* name;
  Int32 marker;
  Vector value;
  Int32 index;
  Vector position;
};

void PrintTo(const FramedCase& c, std::ostream* os) { *os << c.name; }

class HandleFrameTest : public HandleTableTest, public ::testing::WithParamInterface<FramedCase> {};

TEST_P(HandleFrameTest, FramePointsFollowTheirFrame) {
  const FramedCase& c = GetParam();
  bc->SetVector(c.marker, c.value);
  ExpectNear(Handle(c.index).position, c.position, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, HandleFrameTest,
    ::testing::Values(
        // Left foot turned to face +x: x = (0, 0, -1), y up, z = (1, 0, 0).
        FramedCase{"turned_foot_ankle", HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION, {38, 0, -5}, 10, {9.8, 10, -5}},
        FramedCase{"turned_foot_bank_pivot", HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION, {38, 0, -5}, 18, {-5, 2.5, -11.5}},
        // Right foot direction straight below the ground point: only the z axis is left.
        FramedCase{"vertical_right_foot_toe", HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION, {-8, -30, -5}, 15, {-8, 20, -5}},
        // The chest side off the square: the bone table's chest frame keeps z = (0, 0, 1)
        // from the chest front point and x = (0.954857, 0, -0.297067) along the side, so the
        // collar tip (18, 21, -4) from the chest lands off the square too.
        FramedCase{"tilted_chest_collar_tip", HIPHANDLE_MARKER_CHEST_SIDE, {45, 125, -10}, 30,
                   {17.187422, 146, -5.347198}}),
    [](const auto& info) { return std::string(info.param.name); });

// Outside 0..48, and without a container, the description stays as the caller made it.
TEST_F(HandleTableTest, WritesNothingOutsideTheTableOrWithoutContainer) {
  HandleInfo marked;
  marked.position = Vector(1, 2, 3);
  marked.direction = Vector(4, 5, 6);
  marked.center = Vector(7, 8, 9);
  marked.radius = 10;
  marked.type = 77;
  auto expectMarked = [&](const HandleInfo& info) {
    EXPECT_EQ(info.position, marked.position);
    EXPECT_EQ(info.direction, marked.direction);
    EXPECT_EQ(info.center, marked.center);
    EXPECT_EQ(info.radius, marked.radius);
    EXPECT_EQ(info.type, marked.type);
  };
  SetMode(0);
  for (Int32 i : {49, 50, 1000, -1, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(i);
    HandleInfo info = marked;
    rig.GetHandle(op, i, info);
    expectMarked(info);
  }

  // A valid index writes the position and type only.
  HandleInfo info = marked;
  rig.GetHandle(op, 4, info);
  EXPECT_EQ(info.position, Vector(9, 53, -13));
  EXPECT_EQ(info.type, HANDLECONSTRAINTTYPE_FREE);
  EXPECT_EQ(info.direction, marked.direction);
  EXPECT_EQ(info.center, marked.center);
  EXPECT_EQ(info.radius, marked.radius);

  hostlayer::hooks::NextNodesWithoutContainer(1);
  BaseObject* bare = hostlayer::AllocBareObject(markertest::kRigType);
  ASSERT_EQ(bare->GetDataInstance(), nullptr);
  info = marked;
  rig.GetHandle(bare, 0, info);
  expectMarked(info);
  EXPECT_EQ(rig.GetHandleCount(bare), 49);
  BaseObject::Free(bare);
}

}  // namespace
