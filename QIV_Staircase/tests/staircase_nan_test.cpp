// No lasting NaN: while a staircase parameter or a value of its rigs is not finite, the
// staircase stores nothing that is not finite into its rigs, its platform or its own
// container, so all of them are finite again as soon as that value is.
#include <cmath>
#include <string>
#include <vector>

#include "finite.h"
#include "staircase_support.h"

namespace {

using namespace stairtest;


// A rig somewhere in the staircase's zones: each one takes another branch of the steering.
struct Placed {
  Vector at, heading;
  Float phase, climb;
  bool onLift;
};
const Placed kPlaced[] = {
    {{0, 0, -400}, kTowardPlusZ, 0.6, 0, false},       // foot, outer half of the approach
    {{0, 0, -50}, kTowardPlusZ, 0.42, 0, false},       // foot, at the edge in a window: armed
    {{30, 0, -20}, kTowardPlusZ, 0.6, 0.5, false},     // foot, climbing on
    {{0, 8, -90}, kTowardMinusZ, 0.6, -0.5, false},    // foot, leaving: settling
    {{0, 3, 50}, kTowardPlusZ, 0.6, 1, false},         // flight (bottom landing), up
    {{0, 100, 300}, kTowardPlusZ, 0.6, 1, false},      // flight (incline, shaft), up
    {{0, 100, 300}, kTowardMinusZ, 0.6, -1, false},    // flight (incline, shaft), down
    {{0, 290, 590}, kTowardPlusZ, 0.6, 0.25, false},   // flight near the top: the climb ends
    {{0, 10, 280}, kTowardPlusZ, 0.6, 0, false},       // shaft, at the stop
    {{0, 10, 310}, Vector(1, 0, 0.2), 0.6, 0, false},  // shaft, turning around
    {{0, 300, 650}, kTowardMinusZ, 0.93, 0, false},    // head, approach
    {{0, 296, 690}, kTowardPlusZ, 0.2, 0.75, false},   // head, leaving: settling
    {{0, 300, 300}, kTowardPlusZ, 0.6, 0, true},       // leaving the lift
};

class StaircaseNaNTest : public StaircaseTest {
 protected:
  void SetUp() override {
    StaircaseTest::SetUp();
    platform = Add(Onull);
    sc->SetLink(STAIRCASE_LIFT_PLATFORM, platform);
  }
  // Fresh rigs in every place, alone in the list.
  void Populate() {
    sc->RemoveData(MOTION_RIG_LIST);
    rigs.clear();
    for (const Placed& p : kPlaced) {
      BaseContainer& rig = AddRig(p.at, p.heading);
      rig.SetFloat(HIPHANDLE_PHASE, p.phase);
      rig.SetFloat(HIPHANDLE_CLIMB, p.climb);
      rig.SetFloat(HIPHANDLE_SPEED_OVERRIDE, 0.5);
      rig.SetBool(HIPHANDLE_ON_LIFT, p.onLift);
      rigs.push_back(&rig);
    }
  }
  // A few evaluations and drawings; what of the rigs, the platform and the staircase (but
  // the entry `except` of each, the one set not finite) is not finite afterwards.
  std::string Frames(Int32 exceptOfStair, Int32 exceptOfRig) {
    std::string found;
    for (Int32 i = 0; i < 3; ++i) {
      Run();
      Draw();
      for (size_t r = 0; r < rigs.size(); ++r) {
        const std::string here = NonFiniteEntries(*rigs[r], exceptOfRig);
        if (!here.empty()) found += "rig " + std::to_string(r) + ": " + here;
      }
      if (!Finite(platform->GetMg())) found += "platform ";
      found += NonFiniteEntries(*sc, exceptOfStair);
    }
    return found;
  }

  BaseObject* platform = nullptr;
  std::vector<BaseContainer*> rigs;
};

TEST_F(StaircaseNaNTest, AStaircaseParameterNotFiniteForAWhileLeavesNothingNotFinite) {
  const Int32 ids[] = {STAIRCASE_WIDTH, STAIRCASE_HEIGHT,        STAIRCASE_STEP_COUNT,  STAIRCASE_LENGTH,
                       STAIRCASE_SPEED, STAIRCASE_APPROACH,      STAIRCASE_LANDING,     STAIRCASE_LANE,
                       STAIRCASE_SEED,  STAIRCASE_LIFT_POSITION, STAIRCASE_LIFT_TARGET, STAIRCASE_LIFT_LEVEL};
  for (Int32 mode : {0, 1, 2})
    for (Int32 id : ids)
      for (Float bad : {kNaN, kInfinity, -kInfinity}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << ", parameter " << id << " = " << bad);
        sc->SetInt32(STAIRCASE_MODE, mode);
        sc->SetBool(STAIRCASE_RANDOM_LANE, id != STAIRCASE_LANE);
        Populate();
        const Float sound = sc->GetFloat(id);
        sc->SetFloat(id, bad);
        EXPECT_EQ(Frames(id, 0), "");
        sc->SetFloat(id, sound);
        EXPECT_EQ(Frames(0, 0), "");
      }
}

TEST_F(StaircaseNaNTest, ARigValueNotFiniteForAWhileMakesTheStaircaseStoreNothingNotFinite) {
  struct Case {
    const char* what;
    Int32 id;
    void (*spoil)(BaseContainer& rig);
  };
  const Case cases[] = {
      {"position", HIPHANDLE_BASE_MATRIX,
       [](BaseContainer& rig) {
         Matrix m = rig.GetMatrix(HIPHANDLE_BASE_MATRIX);
         m.off.y = kNaN;
         rig.SetMatrix(HIPHANDLE_BASE_MATRIX, m);
       }},
      {"heading", HIPHANDLE_BASE_MATRIX,
       [](BaseContainer& rig) {
         Matrix m = rig.GetMatrix(HIPHANDLE_BASE_MATRIX);
         m.v3.x = kNaN;
         rig.SetMatrix(HIPHANDLE_BASE_MATRIX, m);
       }},
      {"hip height", HIPHANDLE_POSE_HIP_POINT,
       [](BaseContainer& rig) { rig.SetVector(HIPHANDLE_POSE_HIP_POINT, Vector(0, kNaN, 0)); }},
      {"stride", HIPHANDLE_STRIDE, [](BaseContainer& rig) { rig.SetVector(HIPHANDLE_STRIDE, Vector(kNaN, 18, kInfinity)); }},
      {"speed", HIPHANDLE_SPEED, [](BaseContainer& rig) { rig.SetFloat(HIPHANDLE_SPEED, kNaN); }},
      {"speed override", HIPHANDLE_SPEED_OVERRIDE,
       [](BaseContainer& rig) { rig.SetFloat(HIPHANDLE_SPEED_OVERRIDE, kNaN); }},
      {"phase", HIPHANDLE_PHASE, [](BaseContainer& rig) { rig.SetFloat(HIPHANDLE_PHASE, kNaN); }},
      {"climb", HIPHANDLE_CLIMB, [](BaseContainer& rig) { rig.SetFloat(HIPHANDLE_CLIMB, kNaN); }},
  };
  for (Int32 mode : {0, 1, 2})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << c.what);
      sc->SetInt32(STAIRCASE_MODE, mode);
      Populate();
      for (BaseContainer* rig : rigs) c.spoil(*rig);
      EXPECT_EQ(Frames(0, c.id), "");
    }
}

}  // namespace
