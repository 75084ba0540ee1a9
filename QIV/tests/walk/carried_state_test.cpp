// What the walk cycle carries from frame to frame (the cycle position and phase, the base
// frame and its last finite copy, the last step) stays finite whatever a frame is given: a
// frame of non-finite input keeps the last finite state, and the next frame goes on from it.

#include "finite.h"
#include "walk_fixture.h"

namespace {

using namespace walktest;

const Matrix kNaNMatrix(Vector(kNaN, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1));
const Vector kStep(0, 0, -4.32);  // one frame at 0.5 along the base frame's z

// A base frame found not finite: the walk goes on from the last one it stored, or, without
// a finite one, from the rig object's matrix (where document time 0 puts it), or else from
// the identity.
struct StartCase {
  const char* name;
  bool lastStored, lastFinite, rigFinite;
  enum From { Last, RigObject, Identity } from;
};
const StartCase kStartCases[] = {
    {"FromItsLastBase", true, true, true, StartCase::Last},
    {"FromTheRigObjectBeforeItStoredOne", false, false, true, StartCase::RigObject},
    {"FromTheRigObjectWhenItsLastBaseIsNotFinite", true, false, true, StartCase::RigObject},
    {"FromTheIdentityWhenTheRigObjectIsNotFiniteEither", false, false, false, StartCase::Identity},
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartTest : public WalkTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartTest, ANonFiniteBaseFrameIsNotWalkedFrom) {
  const StartCase& c = GetParam();
  StartAt(0.5);
  Frame(1);
  Frame(2);
  const Matrix last = bc->GetMatrix(HIPHANDLE_BASE_MATRIX);
  EXPECT_EQ(bc->GetMatrix(HIPHANDLE_LAST_BASE_MATRIX), last);
  // The rig object moved after time 0: it stands elsewhere than the base frame.
  const Matrix moved(Vector(100, 5, -30), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0));
  rig->SetMg(c.rigFinite ? moved : kNaNMatrix);
  if (!c.lastStored) bc->RemoveData(HIPHANDLE_LAST_BASE_MATRIX);
  if (!c.lastFinite && c.lastStored) bc->SetMatrix(HIPHANDLE_LAST_BASE_MATRIX, kNaNMatrix);
  bc->SetMatrix(HIPHANDLE_BASE_MATRIX, kNaNMatrix);
  Frame(3);
  const Matrix from = c.from == StartCase::Last ? last : c.from == StartCase::RigObject ? moved : Matrix();
  const Matrix base = bc->GetMatrix(HIPHANDLE_BASE_MATRIX);
  ExpectNear(base.off, from * kStep);
  EXPECT_EQ(base.v3, from.v3);
  EXPECT_EQ(bc->GetMatrix(HIPHANDLE_LAST_BASE_MATRIX), base);
  ExpectNear(V(HIPHANDLE_ROOT_STEP), kStep);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartTest, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A frame whose speed is not finite keeps the cycle and the base frame where they stood
// (instead of idling back to position 0); the next frame walks on from there.
TEST_F(WalkTest, ANonFiniteSpeedKeepsTheCycleAndTheBaseFrame) {
  StartAt(0.5);
  for (Int32 n = 1; n <= 4; ++n) Frame(n);
  const Float position = F(HIPHANDLE_CYCLE_POSITION), phase = F(HIPHANDLE_PHASE);
  const Matrix base = bc->GetMatrix(HIPHANDLE_BASE_MATRIX);
  bc->SetFloat(HIPHANDLE_SPEED, kNaN);
  Frame(5);
  Frame(6);
  EXPECT_EQ(F(HIPHANDLE_CYCLE_POSITION), position);
  EXPECT_EQ(F(HIPHANDLE_PHASE), phase);
  EXPECT_EQ(bc->GetMatrix(HIPHANDLE_BASE_MATRIX), base);
  bc->SetFloat(HIPHANDLE_SPEED, 0.5);
  Frame(7);
  EXPECT_NEAR(F(HIPHANDLE_CYCLE_POSITION), position + 0.04, 1e-12);
  ExpectNear(bc->GetMatrix(HIPHANDLE_BASE_MATRIX).off, base.off + kStep);
}

// A step that is not finite (a NaN climb or stair step) leaves the base frame and the last
// step as they were, while the cycle, which they do not drive, goes on.
TEST_F(WalkTest, ANonFiniteStepKeepsTheBaseFrameAndTheLastStep) {
  StartAt(0.5);
  Int32 n = 1;
  Frame(n++);
  for (const auto& [id, value] : {std::pair{HIPHANDLE_CLIMB, GeData(kNaN)},
                                  {HIPHANDLE_STAIR_STEP, GeData(Vector(0, kNaN, 37))}}) {
    SCOPED_TRACE(id);
    Frame(n++);
    const Matrix base = bc->GetMatrix(HIPHANDLE_BASE_MATRIX);
    const Vector step = V(HIPHANDLE_ROOT_STEP);
    const Float position = F(HIPHANDLE_CYCLE_POSITION);
    const GeData sound = bc->GetData(id);
    bc->SetData(id, value);
    Frame(n++);
    EXPECT_EQ(bc->GetMatrix(HIPHANDLE_BASE_MATRIX), base);
    EXPECT_EQ(V(HIPHANDLE_ROOT_STEP), step);
    EXPECT_NEAR(F(HIPHANDLE_CYCLE_POSITION), position + 0.04, 1e-12);
    bc->SetData(id, sound);
  }
}

// A cycle position that is not finite (written by anything) starts over from 0.
TEST_F(WalkTest, ANonFiniteCyclePositionStartsOverFromZero) {
  StartAt(0.5);
  Frame(1);
  bc->SetFloat(HIPHANDLE_CYCLE_POSITION, kInfinity);
  Frame(2);
  EXPECT_EQ(F(HIPHANDLE_CYCLE_POSITION), 0.0);
  EXPECT_EQ(F(HIPHANDLE_PHASE), 0.0);
  Frame(3);
  EXPECT_NEAR(F(HIPHANDLE_CYCLE_POSITION), 0.04, 1e-12);
}

}  // namespace
