// A walking frame of a crowd makes no heap allocation once its first frames have filled
// every entry the rigs and tags write: walking, running and climbing, with every
// controller linked and the pose tag posing the fingers, and when the speed changes.
#include <gtest/gtest.h>

#include "alloc_count.h"
#include "crowd.h"
#include "ohiphandle.h"

namespace {

class WalkNoAllocationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(crowd::LoadSuite(&error)) << error;
  }
};

struct Gait {
  const char* name;
  Float speed;
  Float climb;
};
constexpr Gait kGaits[] = {{"walk", 0.5, 0.0}, {"run", 1.0, 0.0}, {"climb", 0.5, 1.0}, {"stand", 0.0, 0.0}};

TEST_F(WalkNoAllocationTest, SteadyWalkingFramesAllocateNothing) {
  crowd::Crowd c;
  const long atStart = qivtest::AllocationCount();
  c.Populate(3, 0.5);
  ASSERT_GT(qivtest::AllocationCount(), atStart);  // the counter sees the building
  for (const crowd::Character& ch : c.characters) {
    ASSERT_NE(ch.rig, nullptr);
    ASSERT_NE(ch.poseTag, nullptr);
  }
  Int32 frame = 0;
  for (const Gait& g : kGaits) {
    SCOPED_TRACE(g.name);
    for (const crowd::Character& ch : c.characters) {
      ch.rig->GetDataInstance()->SetFloat(HIPHANDLE_SPEED, g.speed);
      ch.rig->GetDataInstance()->SetFloat(HIPHANDLE_CLIMB, g.climb);
    }
    for (Int32 k = 0; k < 3; ++k) c.Frame(frame++);  // the first frames may fill entries
    const long before = qivtest::AllocationCount();
    for (Int32 k = 0; k < 20; ++k) c.Frame(frame++);
    EXPECT_EQ(qivtest::AllocationCount() - before, 0);
  }
  // The frames did walk: the hip joint left the place where the rig was built.
  BaseObject* hip = c.characters[0].rig->GetDataInstance()->GetObjectLink(HIPHANDLE_CHARACTER, c.doc);
  ASSERT_NE(hip, nullptr);
  EXPECT_GT(Len(hip->GetMg().off), 1.0);
}

}  // namespace
