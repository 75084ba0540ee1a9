// A character walking at speed 0.5, built through the host program's script runner as an
// artist builds one, while its IK Chest controller (rotation only) rolls the chest about the
// forward axis half a degree a frame, from upright to a half turn either way. Whatever the
// controller's weight, a hand tip may move far in one frame only where the chest joint itself
// turns far in it: where the chest turns a couple of degrees at most, neither hand tip moves
// more than about the walk's own largest step.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "hostlayer/host.h"
#include "ohiphandle.h"
#include "plugin_env.h"
#include "scene_script_fixture.h"

namespace {


// The walk's own largest hand tip step at speed 0.5 in world terms is just below 12 units
// (below 8 in the rig's, the rest is the walk carrying the rig forward).
constexpr Float kLargestHandStep = 12.5;
// A chest turning further than this in one frame may carry the hands with it.
constexpr Float kSlowChestTurn = 2.0;

// One frame of a sweep: the chest joint's turn since the frame before and how far each hand
// tip moved, in world terms.
struct SweepFrame {
  Int32 frame;
  Float roll;       // of the controller, degrees
  Float chestTurn;  // degrees
  Float tipStep[2];  // left, right
};

// The angle in degrees between the axes of two matrices.
Float TurnBetween(const Matrix& a, const Matrix& b) {
  const Float c = (Dot(Normalize(a.v1), Normalize(b.v1)) + Dot(Normalize(a.v2), Normalize(b.v2)) +
                   Dot(Normalize(a.v3), Normalize(b.v3)) - 1) / 2;
  return std::acos(std::clamp(c, -1.0, 1.0)) * 180 / PI;
}

class ChestRollHandsTest : public qivtest::SceneScriptTest {
 protected:
  static void SetUpTestSuite() {
    LoadCharacterLibraries();
  }
  void SetUp() override {
    DocTest::SetUp();
    SetUpScript("qiv_chest_roll_hands");
  }
  BaseObject* Find(const char* name) const { return script->Names().FindObject(name); }

  // A hand tip in world terms: the rig's solved point through its walking base frame.
  Vector Tip(Int32 side) const {
    const BaseContainer& rig = *Find("Rig")->GetDataInstance();
    return rig.GetMatrix(HIPHANDLE_BASE_MATRIX) * rig.GetVector(HIPHANDLE_POSE_LEFT_HAND + side);
  }

  // Walks from frame 0, gives the chest controller `weight` with its position switch off at
  // frame 21 and, from frame 40 on, rolls it by `degreesPerFrame` a frame about its parent's
  // forward axis, 360 times. At weight 0 the controller stays out: the walk's own steps.
  // `chestTurned`: the furthest the chest joint turned from where it stood at first.
  std::vector<SweepFrame> Sweep(Float weight, Float degreesPerFrame, Float& chestTurned) {
    RunLines({"fps 25", "object Rig QIV_Rig", "set Rig HIPHANDLE_MODE 0", "press Rig HIPHANDLE_SETUP",
              "press Rig HIPHANDLE_CREATE_CONTROLLERS", "press Rig HIPHANDLE_BIND", "set Rig HIPHANDLE_MODE 3",
              "set Rig HIPHANDLE_SPEED 0.5", "run 0 20", "set IK_Chest IKCTRL_WEIGHT " + std::to_string(weight),
              "set IK_Chest IKCTRL_USE_POSITION false"});
    BaseObject* controller = Find("IK_Chest");
    const Matrix upright = controller->GetMl();
    std::vector<SweepFrame> frames;
    Vector tips[2];
    Matrix chest, first;
    chestTurned = 0;
    for (Int32 frame = 21; frame <= 400; ++frame) {
      const Float roll = std::max(0, frame - 40) * degreesPerFrame;
      const Float a = roll * PI / 180, cs = std::cos(a), sn = std::sin(a);
      auto turn = [&](const Vector& v) { return Vector(v.x * cs - v.y * sn, v.x * sn + v.y * cs, v.z); };
      controller->SetMl(Matrix(upright.off, turn(upright.v1), turn(upright.v2), turn(upright.v3)));
      RunLines({"run " + std::to_string(frame) + " " + std::to_string(frame)});
      const Matrix joint = Find("Chest")->GetMg();
      if (frame == 21) first = joint;
      chestTurned = std::max(chestTurned, TurnBetween(joint, first));
      if (frame > 21) {
        frames.push_back({frame, roll, TurnBetween(joint, chest), {Len(Tip(0) - tips[0]), Len(Tip(1) - tips[1])}});
      }
      chest = joint;
      for (Int32 side = 0; side < 2; ++side) tips[side] = Tip(side);
    }
    return frames;
  }
};

// Before the hand stage placed the hands in both chest frames and blended the places, it
// blended the frames, and at half weight a hand tip moved some 35 units in a frame in which
// the chest turned half a degree; at full weight rolled down, 13.5.
struct RollCase {
  const char* name;
  Float weight;
  Float degreesPerFrame;
};
const RollCase kRolls[] = {
    {"WalkAlone", 0, 0.5},          {"FullWeightUp", 1, 0.5},       {"FullWeightDown", 1, -0.5},
    {"ThreeFifthsUp", 0.6, 0.5},    {"ThreeFifthsDown", 0.6, -0.5}, {"HalfWeightUp", 0.5, 0.5},
    {"HalfWeightDown", 0.5, -0.5},
};
void PrintTo(const RollCase& c, std::ostream* os) { *os << c.name; }

class ChestRollTest : public ChestRollHandsTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(ChestRollTest, HandsMoveFarOnlyWhereTheChestTurnsFar) {
  const RollCase& c = GetParam();
  Float chestTurned = 0;
  for (const SweepFrame& f : Sweep(c.weight, c.degreesPerFrame, chestTurned)) {
    if (f.chestTurn > kSlowChestTurn) continue;
    for (Int32 side = 0; side < 2; ++side) {
      EXPECT_LE(f.tipStep[side], kLargestHandStep)
          << (side == 0 ? "left" : "right") << " hand, frame " << f.frame << ", roll " << f.roll
          << ", chest turn " << f.chestTurn;
    }
  }
  // Through the band over which the hands go over to the arm stage's chest frame.
  if (c.weight > 0) {
    EXPECT_GT(chestTurned, 90) << chestTurned;
  }
}
INSTANTIATE_TEST_SUITE_P(Rolls, ChestRollTest, ::testing::ValuesIn(kRolls),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
