// Finger curls: the open and closed values, the grip of the run and the arm actions, and
// the rig's thumb-first order of curls.
#include <string>
#include <utility>

#include "object/hiphandle/hiphandle_defaults.h"
#include "walk/finger_curls.h"
#include "walk_stage_fixture.h"

namespace walktest {
namespace {

using FingerCurlTest = WalkStageTest;

// The table lists ten curls, thumb first and in consecutive ids starting at the left thumb's first
// curl. Each right curl id is its left id plus kRightCurlOffset. WriteDefaults must store each
// entry's open value on both hands, so a fresh rig starts with open hands.
TEST(FingerCurlTable, RunsThumbFirstWithTheInitDefaultsOpen) {
  EXPECT_EQ(kFingerCurls[0].leftId, HIPHANDLE_LEFT_THUMB_CURL_1);
  EXPECT_EQ(kFingerCurls[2].leftId, HIPHANDLE_LEFT_INDEX_CURL_1);
  EXPECT_EQ(kFingerCurls[9].leftId, HIPHANDLE_LEFT_PINKY_CURL_2);
  EXPECT_EQ(kFingerCurls[0].leftId + kRightCurlOffset, HIPHANDLE_RIGHT_THUMB_CURL_1);
  BaseContainer defaults;
  hiphandle::WriteDefaults(defaults, Matrix());
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(kFingerCurls[i].leftId, HIPHANDLE_LEFT_THUMB_CURL_1 + i);
    EXPECT_EQ(defaults.GetFloat(kFingerCurls[i].leftId), kFingerCurls[i].open) << i;
    EXPECT_EQ(defaults.GetFloat(kFingerCurls[i].leftId + kRightCurlOffset), kFingerCurls[i].open) << i;
  }
  // The thumb's first joint is the one that opens as the hand closes.
  EXPECT_LT(kFingerCurls[0].closed, kFingerCurls[0].open);
}

// Each case pairs a run weight, an action amount and an action timing with the exact grip HandGrip
// must return.
struct GripCase {
  const char* name;
  Float run, amount, timing, grip;
};

void PrintTo(const GripCase& c, std::ostream* os) { *os << c.name; }

class HandGripTest : public ::testing::TestWithParam<GripCase> {};

TEST_P(HandGripTest, Grip) {
  // The comparison is exact, so each expected grip is a value HandGrip must hit exactly.
  EXPECT_EQ(HandGrip(GetParam().run, GetParam().amount, GetParam().timing), GetParam().grip);
}

INSTANTIATE_TEST_SUITE_P(WalkFingers, HandGripTest,
                         ::testing::Values(GripCase{"walking", 0, 0, 0, 0}, GripCase{"running", 1, 0, 0, 1},
                                           GripCase{"action_start_closes", 0, 1, 0, 1},
                                           GripCase{"action_opens_the_run", 1, 1, 0.5, 0},
                                           GripCase{"quarter_belongs_to_the_start", 0.5, 1, 0.25, 0},
                                           GripCase{"half_amount_late", 0.5, 0.5, 0.8, 0.25}),
                         [](const auto& info) { return std::string(info.param.name); });

// Walking (run weight 0) gives the open values, running (1) the closed ones, both hands.
TEST_F(FingerCurlTest, RunWeightClosesBothHands) {
  // Only the two end weights are tried, so each expected curl is exactly the open or the closed
  // value.
  for (Float run : {0.0, 1.0}) {
    w.run_weight = run;
    FingerCurls(w);
    for (const FingerCurl& c : kFingerCurls) {
      const Float expected = c.open + (c.closed - c.open) * run;
      EXPECT_EQ(bc->GetFloat(c.leftId), expected);
      EXPECT_EQ(bc->GetFloat(c.leftId + kRightCurlOffset), expected);
    }
  }
  // The loop ends on run weight 1, so this pins the index finger's first closed value at 0.7.
  EXPECT_EQ(bc->GetFloat(HIPHANDLE_LEFT_INDEX_CURL_1), 0.7);
}

// Each hand takes the grip of its own arm's selected action.
struct HandSwitchCase {
  const char* name;
  // Unfilled pairs value-initialize to id 0, and the loop below skips them.
  std::pair<Int32, Float> settings[3];  // id 0: unused
  Float leftGrip, rightGrip;
};

void PrintTo(const HandSwitchCase& c, std::ostream* os) { *os << c.name; }

class HandSwitchTest : public WalkStageTest, public ::testing::WithParamInterface<HandSwitchCase> {};

TEST_P(HandSwitchTest, EachHandFollowsItsArm) {
  // With no run weight, each hand's grip comes only from its arm's action settings.
  w.run_weight = 0.0;
  for (const auto& [id, v] : GetParam().settings) {
    if (id == 0) continue;
    // These two ids are switches and are written as Bool, true for any nonzero value. Every other
    // id is written as a Float.
    if (id == HIPHANDLE_ARM_13012 || id == HIPHANDLE_ARM_13008) bc->SetBool(id, v != 0);
    else bc->SetFloat(id, v);
  }
  FingerCurls(w);
  // The index finger's first curl serves as the probe. Its value is open plus (closed − open)
  // times the expected grip of that hand.
  const FingerCurl& index = kFingerCurls[2];
  EXPECT_EQ(bc->GetFloat(index.leftId), index.open + (index.closed - index.open) * GetParam().leftGrip);
  EXPECT_EQ(bc->GetFloat(index.leftId + kRightCurlOffset),
            index.open + (index.closed - index.open) * GetParam().rightGrip);
}

// The left switch picks the alternative action, so the default's amount no longer closes the hand.
// The right hand's grip of 0.25 comes from its own arm's amount and timing.
INSTANTIATE_TEST_SUITE_P(
    WalkFingers, HandSwitchTest,
    ::testing::Values(
        HandSwitchCase{"left_default", {{HIPHANDLE_ARM_13013, 1}, {HIPHANDLE_ARM_13015, 0}}, 1, 0},
        HandSwitchCase{"left_alternative", {{HIPHANDLE_ARM_13012, 1}, {HIPHANDLE_ARM_13014, 1}, {HIPHANDLE_ARM_13013, 0}}, 1, 0},
        HandSwitchCase{"left_switch_ignores_default", {{HIPHANDLE_ARM_13012, 1}, {HIPHANDLE_ARM_13013, 1}}, 0, 0},
        HandSwitchCase{"right_default", {{HIPHANDLE_ARM_13006, 0.5}, {HIPHANDLE_ARM_13009, 0.125}}, 0, 0.25},
        HandSwitchCase{"right_alternative", {{HIPHANDLE_ARM_13008, 1}, {HIPHANDLE_ARM_13007, 1}}, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace walktest
